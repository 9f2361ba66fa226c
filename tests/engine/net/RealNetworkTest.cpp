// The real backend against a server on the loopback interface: a GET's
// answer reaches the main thread through the queue, the body cap and the
// redirect policy hold on real sockets, and shutting down with a request
// under way cuts it short and joins the worker.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "engine/Engine.h"
#include "engine/MainThreadQueue.h"
#include "engine/net/Net.h"
#include "engine/net/RealNetwork.h"
#include "support/EngineFixture.h"

namespace {

using engine::net::HttpError;
using engine::net::HttpRequest;
using engine::net::HttpResponse;
using engine::net::RealNetwork;

// Runs an HTTP server on its own thread beside the test's engine. The handlers run on the server's
// threads, so the two flags of the held request are read and written only under `holdMutex_`.
class RealNetworkTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        server_.Get("/hello", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content("hello " + req.get_header_value("X-Probe"), "text/plain");
        });
        // The body is exactly 5000 bytes, so caps of 4999 and 5000 fall on either side of the
        // limit.
        server_.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(5000, 'x'), "text/plain");
        });
        server_.Get("/moved", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });
        // Captures `this` because the port is not known yet: `port_` is set further down, before
        // the server starts to listen, and read when a request arrives.
        server_.Get("/away", [this](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("http://localhost:" + std::to_string(port_) + "/hello");
        });
        // Tells the test that a request is under way, then keeps it open until TearDown sets
        // `released_`. The wait gives up the mutex, so the test can take it meanwhile, and ends
        // after 10 s in any case, so a handler cannot block forever.
        server_.Get("/hold", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(holdMutex_);
            holding_ = true;
            holdChanged_.notify_all();
            holdChanged_.wait_for(lock, std::chrono::seconds(10), [this] { return released_; });
            res.set_content("late", "text/plain");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port_, 0);
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // Waits at most 500 x 10 ms = 5 s for the listening thread to come up.
        for (int i = 0; i < 500 && !server_.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_TRUE(server_.is_running());
    }
    // The held handler is let go first, because joining the server thread would otherwise have to
    // wait for it. The engine goes while the server is still up.
    void TearDown() override {
        {
            std::lock_guard lock(holdMutex_);
            released_ = true;
        }
        holdChanged_.notify_all();
        EngineTest::TearDown();
        server_.stop();
        // No thread exists if SetUp stopped at the port check, as googletest still calls TearDown
        // then.
        if (thread_.joinable()) thread_.join();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    HttpRequest Request(const std::string& path) const {
        HttpRequest r;
        r.url = Url(path);
        r.timeLimitSeconds = 5;
        return r;
    }
    // Frames until `done` (bounded in wall-clock time).
    template <class Pred>
    bool FramesUntil(Pred done) {
        // Each step counts as 1/60 s for the engine but takes little more than 1 ms of real time,
        // so the bound is on the steady clock and not on a number of frames. The final `done()`
        // also counts an answer that came in the last step.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < end) {
            eng().step(1.0f / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }

    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex holdMutex_;
    std::condition_variable holdChanged_;
    bool holding_ = false;
    bool released_ = false;
};

TEST_F(RealNetworkTest, AnAnswerReachesTheMainThreadAtTheQueuePoint) {
    engine::net::Net::UseReal();
    std::optional<HttpResponse> heard;
    std::optional<std::thread::id> thread;
    HttpRequest r = Request("/moved");
    r.headers = {{"X-Probe", "42"}};
    engine::net::Net::Current().Get(r, [&](const HttpResponse& response) {
        heard = response;
        thread = std::this_thread::get_id();
    });
    EXPECT_FALSE(heard) << "never inside the call";
    // Only the steps taken here let the callback run, which puts it on this thread.
    ASSERT_TRUE(FramesUntil([&] { return heard.has_value(); }));
    EXPECT_EQ(thread, std::this_thread::get_id());
    EXPECT_TRUE(heard->ok()) << heard->errorText;
    // "/hello" echoes the header, so 42 shows that it was sent again after the redirect from
    // "/moved".
    EXPECT_EQ(heard->body, "hello 42");
    EXPECT_EQ(heard->redirectsFollowed, 1);
}

TEST_F(RealNetworkTest, TheRulesHoldOnRealSockets) {
    RealNetwork net;  // blocking calls need no queue
    HttpRequest big = Request("/big");
    big.maxBodyBytes = 4999;
    EXPECT_EQ(net.GetNow(big).error, HttpError::TooLarge);
    big.maxBodyBytes = 5000;
    EXPECT_EQ(net.GetNow(big).body.size(), 5000u);
    // Both names lead to the same server and port, yet the policy goes by the host as written.
    EXPECT_EQ(net.GetNow(Request("/away")).error, HttpError::RedirectRefused) << "localhost is another host name";
    HttpRequest secure = Request("/hello");
    secure.httpsOnly = true;
    EXPECT_EQ(net.GetNow(secure).error, HttpError::SchemeRefused);
    EXPECT_EQ(net.GetNow(Request("/nothing-here")).status, 404);
    const auto lookup = net.LookUpHostNow("127.0.0.1");
    ASSERT_TRUE(lookup.ok()) << lookup.error;
    EXPECT_EQ(lookup.FirstIPv4(), "127.0.0.1");
    // Without a queue there is no way to deliver a callback later, so the asynchronous call
    // throws.
    EXPECT_THROW(net.Get(Request("/hello"), [](const HttpResponse&) {}), std::logic_error);
}

TEST_F(RealNetworkTest, ShutdownCutsTheRequestShortAndNoCallbackFollows) {
    bool heard = false;
    auto net = std::make_unique<RealNetwork>(eng().mainThread());
    net->Get(Request("/hold"), [&](const HttpResponse&) { heard = true; });
    net->Get(Request("/hello"), [&](const HttpResponse&) { heard = true; });
    {
        // Shutdown must meet a request that is really in progress, so the test goes on only once
        // the handler has reported in.
        std::unique_lock lock(holdMutex_);
        ASSERT_TRUE(holdChanged_.wait_for(lock, std::chrono::seconds(5), [this] { return holding_; }));
    }
    // No frame has run since the calls, so neither callback can have been delivered and both
    // requests still count.
    EXPECT_EQ(net->pending(), 2u);
    const auto start = std::chrono::steady_clock::now();
    net.reset();
    // 3 s is below both the request's 5 s limit and the handler's 10 s wait, so neither of those
    // can be what ended it.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3)) << "the held request is cut short";
    // Gives the queue a chance to run anything the network might have left in it.
    Frames(3);
    EXPECT_FALSE(heard);
}

}  // namespace
