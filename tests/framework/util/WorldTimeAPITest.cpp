// The world-time fetch against a loopback server (the service's host is a
// setting): what a good answer stores, how every kind of failure leaves the
// local time in place, and the text parse.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "engine/Assets.h"
#include "engine/DateTime.h"
#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "framework/util/WorldTimeAPI.h"
#include "support/EngineFixture.h"

namespace worldtimetest {

using engine::DateTime;
using engine::LogLevel;

class WorldTimeAPITest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto answer = [this](std::string body, int status = 200) {
            return [this, body, status](const httplib::Request& req, httplib::Response& res) {
                {
                    std::lock_guard lock(mutex_);
                    paths_.push_back(req.path);
                }
                res.status = status;
                res.set_content(body, "application/json");
            };
        };
        server_.Get("/ok/api/ip", answer(R"({"abbreviation":"EET","datetime":"2024-03-05T07:08:09.123456+02:00"})"));
        server_.Get("/missing/api/ip", answer(R"({"error":"unknown"})", 404));
        server_.Get("/nodate/api/ip", answer(R"({"abbreviation":"EET"})"));
        server_.Get("/garbage/api/ip", answer("this is not json"));
        server_.Get("/huge/api/ip", answer(std::string(WorldTimeAPI::kMaxAnswerBytes + 10, ' ') + "{}"));
        port_ = server_.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port_, 0);
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        for (int i = 0; i < 500 && !server_.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_TRUE(server_.is_running());
        FreezeClock();
    }
    void FreezeClock() {
        eng().device().clock().SetNow(DateTime::FromParts(2030, 1, 2, 3, 4, 5));
        eng().device().clock().SetZoneOffsetMinutes(0);
    }
    void TearDown() override {
        StopServer();
        EngineTest::TearDown();
    }
    void StopServer() {
        if (!thread_.joinable()) return;
        server_.stop();
        thread_.join();
    }
    std::string Host(const std::string& prefix) { return "http://127.0.0.1:" + std::to_string(port_) + prefix; }
    int Requests() {
        std::lock_guard lock(mutex_);
        return static_cast<int>(paths_.size());
    }

    // A fetcher with the host setting `host` (none: no setting at all).
    WorldTimeAPI* Make(const std::string* host) {
        if (host) eng().assets().Put("BrelvoSettings", nlohmann::json{{"worldTimeApiHost", *host}});
        return eng().world().CreateObject("WorldTimeAPI")->AddComponent<WorldTimeAPI>();
    }
    // Frames until the fetch has answered (bounded in wall-clock time).
    bool WaitForAnswer(const engine::LogCapture& log) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < end) {
            eng().step(1.0f / 60);
            if (log.Has(LogLevel::Info, "Success.") || log.CountContaining(LogLevel::Warning, "Error: ") > 0)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    std::vector<std::string> paths_;
};

TEST_F(WorldTimeAPITest, AGoodAnswerStoresItsDateAndTimeWithoutZoneOrFraction) {
    engine::LogCapture log;
    const std::string host = Host("/ok/");
    WorldTimeAPI* api = Make(&host);
    EXPECT_EQ(api->API_URL, Host("/ok") + "/api/ip");
    EXPECT_TRUE(eng().device().keepScreenAwake());
    EXPECT_EQ(api->_currentDateTime, DateTime::FromParts(2030, 1, 2, 3, 4, 5)) << "the local time at creation";
    ASSERT_TRUE(WaitForAnswer(log));
    EXPECT_TRUE(log.Has(LogLevel::Info, "getting real datetime..."));
    EXPECT_TRUE(api->IsTimeLoaded);
    EXPECT_EQ(api->_currentDateTime, DateTime::FromParts(2024, 3, 5, 7, 8, 9));
    const double since = eng().clock().realtimeSinceStartup();
    EXPECT_EQ(api->GetCurrentDateTime(), DateTime::FromParts(2024, 3, 5, 7, 8, 9).AddSeconds(since));
    EXPECT_EQ(Requests(), 1) << "one request, no retry";
}

TEST_F(WorldTimeAPITest, EveryFailureKeepsTheLocalTime) {
    struct Case {
        const char* name;
        std::string prefix;
        const char* error;  // part of the "Error: " line
        int requests;
    };
    const std::vector<Case> cases = {
        {"HTTP error", "/missing", "Error: HTTP status 404", 1},
        {"no date in the answer", "/nodate", "Error: the answer holds no date and time", 1},
        {"not JSON", "/garbage", "Error: ", 1},
        {"answer too large", "/huge", "Error: the answer is too large", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeEngine();
        FreezeClock();
        const int before = Requests();
        engine::LogCapture log;
        const std::string host = Host(c.prefix);
        WorldTimeAPI* api = Make(&host);
        ASSERT_TRUE(WaitForAnswer(log));
        EXPECT_GE(log.CountContaining(LogLevel::Warning, c.error), 1);
        EXPECT_FALSE(log.Has(LogLevel::Info, "Success."));
        EXPECT_FALSE(api->IsTimeLoaded);
        EXPECT_EQ(api->_currentDateTime, DateTime::FromParts(2030, 1, 2, 3, 4, 5));
        EXPECT_EQ(Requests() - before, c.requests);
    }
}

TEST_F(WorldTimeAPITest, WithoutAHostOrWithAnotherSchemeNoRequestIsMade) {
    struct Case {
        const char* name;
        std::optional<std::string> host;
        const char* error;
    };
    const std::vector<Case> cases = {
        {"no setting", std::nullopt, "Error: no world-time host is set"},
        {"empty setting", std::string(), "Error: no world-time host is set"},
        {"ftp host", "ftp://127.0.0.1:" + std::to_string(port_), "Error: not an http or https address"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeEngine();
        engine::LogCapture log;
        WorldTimeAPI* api = Make(c.host ? &*c.host : nullptr);
        ASSERT_TRUE(WaitForAnswer(log));
        EXPECT_TRUE(log.Has(LogLevel::Warning, c.error));
        EXPECT_FALSE(api->IsTimeLoaded);
    }
    EXPECT_EQ(Requests(), 0);
}

TEST_F(WorldTimeAPITest, AnUnreachableServiceIsANetworkError) {
    const std::string host = Host("/ok");
    StopServer();  // the port is closed now: the connection is refused
    engine::LogCapture log;
    WorldTimeAPI* api = Make(&host);
    ASSERT_TRUE(WaitForAnswer(log));
    EXPECT_EQ(log.CountContaining(LogLevel::Warning, "Error: "), 1);
    EXPECT_FALSE(api->IsTimeLoaded);
}

TEST_F(WorldTimeAPITest, AFetcherRemovedBeforeTheAnswerHearsNothing) {
    engine::LogCapture log;
    const std::string host = Host("/ok");
    WorldTimeAPI* api = Make(&host);
    eng().step(1.0f / 60);  // first frame: the request goes out
    eng().world().Destroy(&api->gameObject());
    for (int i = 0; i < 30; ++i) {
        eng().step(1.0f / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_FALSE(log.Has(LogLevel::Info, "Success."));
}

TEST(WorldTimeParse, TakesTheDateAndTheTimeAndDropsTheRest) {
    struct Case {
        const char* text;
        std::optional<DateTime> expected;
    };
    const std::vector<Case> cases = {
        {"2024-03-05T07:08:09.123+02:00", DateTime::FromParts(2024, 3, 5, 7, 8, 9)},
        {"2024-03-05T23:59:59-11:30", DateTime::FromParts(2024, 3, 5, 23, 59, 59)},
        {"1999-12-31 00:00:00", DateTime::FromParts(1999, 12, 31, 0, 0, 0)},
        {"2024-03-05", std::nullopt},            // no time part
        {"T07:08:09 2024-03-05", std::nullopt},  // the date must lead
        {"", std::nullopt},
        {"2024-13-40T07:08:09", std::nullopt},   // not a date
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(WorldTimeAPI::ParseDateTime(c.text), c.expected);
    }
}

}  // namespace worldtimetest
