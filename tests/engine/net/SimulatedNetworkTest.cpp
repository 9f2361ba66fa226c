// The exchange rules every GET keeps (time limit over the whole exchange,
// body cap, redirect policy, https-only), shown on the scripted network, and
// how its answers reach the game: on the main thread at a queue point, when
// their simulated delay has passed, never inside the call.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/net/Net.h"
#include "engine/net/SimulatedNetwork.h"
#include "support/EngineFixture.h"

namespace {

using engine::net::HttpError;
using engine::net::HttpRequest;
using engine::net::HttpResponse;
using engine::net::Net;
using engine::net::RedirectPolicy;
using engine::net::ScriptedAnswer;
using engine::net::SimulatedNetwork;

HttpRequest Request(std::string url) {
    HttpRequest r;
    r.url = std::move(url);
    return r;
}

// Scripts an answer that comes at once with status 200 unless told otherwise; `delay` is in
// seconds.
ScriptedAnswer Body(std::string body, double delay = 0, int status = 200) {
    ScriptedAnswer a;
    a.body = std::move(body);
    a.delay = delay;
    a.status = status;
    return a;
}

// Every row runs against the same script on a network of its own. The number of requests seen
// tells a refusal before sending (0) from one that came after an answer or a redirect.
TEST(NetworkExchange, RulesOfOneGet) {
    struct Case {
        const char* name;
        HttpRequest request;
        HttpError error;
        int status;
        std::string body;
        int hops;  // requests the network saw
    };
    // Builds a request and lets the row change just the fields it is about, leaving the rest at
    // their defaults.
    auto with = [](std::string url, auto change) {
        HttpRequest r = Request(std::move(url));
        change(r);
        return r;
    };
    const std::vector<Case> cases = {
        {"an answer", Request("https://a.test/ok"), HttpError::None, 200, "fine", 1},
        {"an HTTP error is an answer", Request("https://a.test/missing"), HttpError::None, 404, "gone", 1},
        {"nothing scripted: no connection", Request("https://a.test/nowhere"), HttpError::Connection, 0, "", 1},
        {"a scripted failure", Request("https://a.test/reset"), HttpError::Connection, 0, "", 1},
        {"not an address", Request("a.test/ok"), HttpError::BadUrl, 0, "", 0},
        {"another scheme", Request("ftp://a.test/ok"), HttpError::BadUrl, 0, "", 0},
        {"http where https is required", with("http://a.test/plain", [](HttpRequest& r) { r.httpsOnly = true; }),
         HttpError::SchemeRefused, 0, "", 0},
        {"body at the cap", with("https://a.test/ok", [](HttpRequest& r) { r.maxBodyBytes = 4; }), HttpError::None,
         200, "fine", 1},
        {"body past the cap", with("https://a.test/ok", [](HttpRequest& r) { r.maxBodyBytes = 3; }),
         HttpError::TooLarge, 0, "", 1},
        {"slow answer within the limit", with("https://a.test/slow", [](HttpRequest& r) { r.timeLimitSeconds = 3; }),
         HttpError::None, 200, "late", 1},
        {"slow answer past the limit", with("https://a.test/slow", [](HttpRequest& r) { r.timeLimitSeconds = 2.5; }),
         HttpError::TimedOut, 0, "", 1},
        {"an answer that never comes", Request("https://a.test/never"), HttpError::TimedOut, 0, "", 1},
        // Two 1.5 s hops: each alone fits in 2 s, together they do not.
        {"the limit covers every hop", with("https://a.test/slow-hop", [](HttpRequest& r) { r.timeLimitSeconds = 2; }),
         HttpError::TimedOut, 0, "", 2},
        {"same-host redirect followed", Request("https://a.test/moved"), HttpError::None, 200, "fine", 2},
        {"relative redirect followed", Request("https://a.test/moved-relative"), HttpError::None, 200, "fine", 2},
        {"cross-host redirect refused", Request("https://a.test/elsewhere"), HttpError::RedirectRefused, 0, "", 1},
        {"other port is another host", Request("https://a.test/other-port"), HttpError::RedirectRefused, 0, "", 1},
        {"cross-host redirect allowed", with("https://a.test/elsewhere", [](HttpRequest& r) {
             // Same script as the refused row above; with any host allowed, b.test is asked as the
             // second request.
             r.redirects = RedirectPolicy::AnyHost;
         }),
         HttpError::None, 200, "b", 2},
        {"redirect not followed", with("https://a.test/moved", [](HttpRequest& r) {
             // The 302 itself becomes the answer: no error, but `ok()` is false and "/ok" is never
             // asked.
             r.redirects = RedirectPolicy::Never;
         }),
         HttpError::None, 302, "", 1},
        {"redirect down to http refused", with("https://a.test/downgrade", [](HttpRequest& r) {
             // Any host is allowed here so that the https rule alone can refuse the target. It is
             // checked again for the redirect, before a second request goes out.
             r.redirects = RedirectPolicy::AnyHost;
             r.httpsOnly = true;
         }),
         HttpError::SchemeRefused, 0, "", 1},
        {"redirect to a bad address", Request("https://a.test/bad-location"), HttpError::BadUrl, 0, "", 1},
        {"a redirect loop ends", Request("https://a.test/loop"), HttpError::TooManyRedirects, 0, "", 6},
        {"a redirect without Location is an answer", Request("https://a.test/no-location"), HttpError::None, 301, "",
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh network for each row keeps `requests()` down to that row's own hops.
        SimulatedNetwork net;
        net.Answer("https://a.test/ok", Body("fine"));
        net.Answer("https://a.test/missing", Body("gone", 0, 404));
        ScriptedAnswer reset;
        // Gives the same error as an address with nothing scripted, Connection.
        reset.fails = true;
        reset.failure = "connection reset";
        net.Answer("https://a.test/reset", reset);
        // A 3 s delay passes a limit of exactly 3 s and fails one of 2.5 s, so the limit itself is
        // still in time.
        net.Answer("https://a.test/slow", Body("late", 3));
        // No row sets a limit for this address, so it is the request's default limit that ends the
        // wait.
        net.Answer("https://a.test/never", Body("", ScriptedAnswer::kNever));
        ScriptedAnswer slowHop;
        slowHop.status = 302;
        // The second hop starts at 1.5 s, inside the 2 s limit, and would end at 3 s. That is why
        // the network sees two requests before the time-out.
        slowHop.delay = 1.5;
        slowHop.headers = {{"location", "/slow-end"}};
        net.Answer("https://a.test/slow-hop", slowHop);
        net.Answer("https://a.test/slow-end", Body("end", 1.5));
        net.AnswerRedirect("https://a.test/moved", "https://a.test/ok");
        // Has no leading slash, so it resolves beside "/moved-relative" to "/ok"; a 307 is
        // followed like the default redirect status.
        net.AnswerRedirect("https://a.test/moved-relative", "ok", 307);
        net.AnswerRedirect("https://a.test/elsewhere", "https://b.test/");
        net.Answer("https://b.test/", Body("b"));
        // The host name is the same, but 8443 differs from the 443 that https implies.
        net.AnswerRedirect("https://a.test/other-port", "https://a.test:8443/ok");
        net.AnswerRedirect("https://a.test/downgrade", "http://a.test/ok");
        // An address with a user part does not parse, so the hop ends in BadUrl after the one
        // request that brought the redirect.
        net.AnswerRedirect("https://a.test/bad-location", "https://user@a.test/");
        // Points at itself. Six requests are seen: the first and five followed redirects, after
        // which the next redirect is an error.
        net.AnswerRedirect("https://a.test/loop", "/loop");
        ScriptedAnswer noLocation;
        // With nowhere to go, the 301 is handed back as it is, without an error.
        noLocation.status = 301;
        net.Answer("https://a.test/no-location", noLocation);

        const HttpResponse r = net.GetNow(c.request);
        EXPECT_EQ(r.error, c.error) << r.errorText;
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.body, c.body);
        EXPECT_EQ(static_cast<int>(net.requests().size()), c.hops);
        // No error is not enough for `ok()`: the 404, 302 and 301 rows have `HttpError::None` and
        // still are not ok.
        EXPECT_EQ(r.ok(), c.error == HttpError::None && c.status == 200);
        if (c.error != HttpError::None) {
            EXPECT_FALSE(r.errorText.empty());
        }
    }
}

TEST(NetworkExchange, HeadersAndRedirectsAreRecorded) {
    SimulatedNetwork net;
    net.AnswerRedirect("https://a.test/start", "/end");
    net.AnswerBody("https://a.test/end", "x");
    // The port is written out although it is the default. The script entry without it must still
    // match, and the record shows the address in its usual form.
    HttpRequest r = Request("https://a.test:443/start");
    r.headers = {{"Accept", "text/csv"}};
    const HttpResponse response = net.GetNow(r);
    ASSERT_TRUE(response.ok());
    EXPECT_EQ(response.url, "https://a.test/end");
    EXPECT_EQ(response.redirectsFollowed, 1);
    // Must hold before the entries are indexed below.
    ASSERT_EQ(net.requests().size(), 2u);
    EXPECT_EQ(net.requests()[0].url, "https://a.test/start");
    EXPECT_EQ(net.requests()[1].url, "https://a.test/end");
    EXPECT_EQ(net.requests()[1].headers, r.headers) << "the header fields go with every hop";
}

// The engine from the fixture supplies the network: what is scripted through `Net::Sim()` is what
// `Net::Current()` answers with.
class SimulatedNetworkTest : public testsupport::EngineTest {};

TEST_F(SimulatedNetworkTest, AnswersComeOnTheMainThreadWhenTheirDelayHasPassed) {
    SimulatedNetwork& sim = Net::Sim();
    sim.AnswerBody("https://a.test/fast", "fast");
    sim.AnswerBody("https://a.test/slow", "slow", 0.5);
    std::vector<std::string> heard;
    std::optional<std::thread::id> thread;
    auto record = [&](const HttpResponse& r) {
        heard.push_back(r.body);
        thread = std::this_thread::get_id();
    };
    // The slow address is asked first, so the order heard below comes from the delays and not from
    // the order of the calls.
    Net::Current().Get(Request("https://a.test/slow"), record);
    Net::Current().Get(Request("https://a.test/fast"), record);
    EXPECT_TRUE(heard.empty()) << "never inside the call";
    // Stops scaled game time. If the delays ran on it, the slow answer would never come.
    eng().clock().SetTimeScale(0);  // the network runs on real time
    Frames(1);
    EXPECT_EQ(heard, std::vector<std::string>{"fast"});
    EXPECT_EQ(thread, std::this_thread::get_id());
    Frames(27);  // 28 frames of 1/60 s: not yet 0.5 s
    EXPECT_EQ(heard.size(), 1u);
    // 31 frames in all, about 0.517 s, which is past the 0.5 s delay.
    Frames(3);
    EXPECT_EQ(heard, (std::vector<std::string>{"fast", "slow"}));
    EXPECT_EQ(sim.pending(), 0u);
}

// The error is delivered when the limit is reached, neither at once nor after the delay: 14 frames
// are 0.233 s, short of 0.25 s, and 16 frames are 0.267 s.
TEST_F(SimulatedNetworkTest, ATimedOutRequestIsHeardAtItsLimit) {
    Net::Sim().AnswerBody("https://a.test/never", "", ScriptedAnswer::kNever);
    std::optional<HttpResponse> heard;
    HttpRequest r = Request("https://a.test/never");
    r.timeLimitSeconds = 0.25;
    Net::Current().Get(r, [&](const HttpResponse& response) { heard = response; });
    Frames(14);
    EXPECT_FALSE(heard);
    Frames(2);
    ASSERT_TRUE(heard);
    EXPECT_EQ(heard->error, HttpError::TimedOut);
}

// The first callback starts a second request while the network is delivering, and the engine is
// then replaced before that one's 10 s are over.
TEST_F(SimulatedNetworkTest, ACallbackMayAskAgainAndAnEngineThatGoesHearsNothing) {
    SimulatedNetwork& sim = Net::Sim();
    sim.AnswerBody("https://a.test/one", "1");
    sim.AnswerBody("https://a.test/two", "2", 10);
    std::vector<std::string> heard;
    Net::Current().Get(Request("https://a.test/one"), [&](const HttpResponse& r) {
        heard.push_back(r.body);
        // Asked from inside a callback, this request has to be kept without disturbing the
        // delivery under way.
        Net::Current().Get(Request("https://a.test/two"), [&](const HttpResponse& r2) { heard.push_back(r2.body); });
    });
    Frames(2);
    EXPECT_EQ(heard, std::vector<std::string>{"1"});
    EXPECT_EQ(Net::Sim().pending(), 1u);
    MakeEngine();  // the first engine goes with its pending answer
    // 700 frames are about 11.7 s, longer than the 10 s delay, so a surviving request would have
    // been heard by now.
    Frames(700);
    EXPECT_EQ(heard, std::vector<std::string>{"1"});
    // Asks for the network again, because `sim` refers to the one that belonged to the first
    // engine.
    EXPECT_EQ(Net::Sim().requests().size(), 0u) << "a new engine has a fresh network";
}

TEST_F(SimulatedNetworkTest, HostLookUps) {
    SimulatedNetwork& sim = Net::Sim();
    using Family = engine::net::HostAddress::Family;
    // The IPv6 address comes first on purpose: `FirstIPv4()` has to pass over it.
    sim.SetHostAddresses("box", {{Family::IPv6, "fe80::1"}, {Family::IPv4, "10.0.0.7"}});
    sim.SetThisHostName("box");
    // Goes through the name set above, so it is recorded as a look-up of "box".
    const auto self = Net::Current().LookUpThisHostNow();
    ASSERT_TRUE(self.ok());
    EXPECT_EQ(self.host, "box");
    EXPECT_EQ(self.FirstIPv4(), "10.0.0.7");
    EXPECT_FALSE(Net::Current().LookUpHostNow("unknown.test").ok());

    std::optional<engine::net::HostLookup> heard;
    sim.SetLookupDelay(0.1);
    Net::Current().LookUpHost("box", [&](const engine::net::HostLookup& l) { heard = l; });
    // 3 frames are 0.05 s, before the 0.1 s delay; the 5 that follow make 0.133 s, after it.
    Frames(3);
    EXPECT_FALSE(heard);
    Frames(5);
    ASSERT_TRUE(heard);
    EXPECT_EQ(heard->addresses.size(), 2u);
    // Look-ups are recorded in the order of the calls, with the failed one and the repeated name
    // included.
    EXPECT_EQ(sim.lookups(), (std::vector<std::string>{"box", "unknown.test", "box"}));
}

}  // namespace
