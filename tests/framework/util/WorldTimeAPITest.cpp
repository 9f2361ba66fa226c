// The world-time fetch against the scripted network (the service's host is
// a setting): what a good answer stores, how every kind of failure leaves
// the local time in place, and the text parse.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Assets.h"
#include "engine/DateTime.h"
#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/net/Net.h"
#include "engine/net/SimulatedNetwork.h"
#include "framework/util/WorldTimeAPI.h"
#include "support/EngineFixture.h"

namespace worldtimetest {

using engine::DateTime;
using engine::LogLevel;
using engine::net::Net;
using engine::net::ScriptedAnswer;

const char* kHost = "https://time.test";

class WorldTimeAPITest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        // Has to come first, because Prepare() works on the engine that the base fixture creates.
        EngineTest::SetUp();
        Prepare();
    }
    // Scripts the service and freezes the clock (again after a restart).
    void Prepare() {
        auto answer = [](std::string body, int status = 200, double delay = 0) {
            ScriptedAnswer a;
            a.status = status;
            a.body = std::move(body);
            a.delay = delay;
            a.headers = {{"Content-Type", "application/json"}};
            return a;
        };
        auto& sim = Net::Sim();
        // Answers are registered under the full address, including the "/api/ip" that the fetcher
        // appends to its host setting. A test picks a scenario just by choosing the path prefix.
        sim.Answer(Url("/ok/api/ip"),
                   answer(R"({"abbreviation":"EET","datetime":"2024-03-05T07:08:09.123456+02:00"})"));
        sim.Answer(Url("/slow/api/ip"), answer(R"({"datetime":"2024-03-05T07:08:09+02:00"})", 200, 0.2));
        sim.Answer(Url("/missing/api/ip"), answer(R"({"error":"unknown"})", 404));
        sim.Answer(Url("/nodate/api/ip"), answer(R"({"abbreviation":"EET"})"));
        sim.Answer(Url("/garbage/api/ip"), answer("this is not json"));
        // Blanks in front of "{}" are valid JSON, so it is the size limit that has to reject this
        // answer and not the parser. The body is 12 bytes over the limit.
        sim.Answer(Url("/huge/api/ip"), answer(std::string(WorldTimeAPI::kMaxAnswerBytes + 10, ' ') + "{}"));
        sim.Answer(Url("/never/api/ip"), answer("", 200, ScriptedAnswer::kNever));
        // The target is the good answer, so a fetcher that followed the redirect would succeed and
        // be noticed.
        sim.AnswerRedirect(Url("/moved/api/ip"), Url("/ok/api/ip"));
        ScriptedAnswer down;
        down.fails = true;
        sim.Answer(Url("/down/api/ip"), down);
        // Differs from the dates in the scripted answers, so a test can tell whether the stored
        // time is local or fetched.
        eng().device().clock().SetNow(DateTime::FromParts(2030, 1, 2, 3, 4, 5));
        eng().device().clock().SetZoneOffsetMinutes(0);
    }
    static std::string Url(const std::string& path) { return kHost + path; }
    int Requests() { return static_cast<int>(Net::Sim().requests().size()); }

    // A fetcher with the host setting `host` (none: no setting at all).
    WorldTimeAPI* Make(const std::string* host) {
        // The setting has to be in place before the component is added, because the address is
        // already built when Make() returns. A null host leaves the setting out altogether, which
        // is a different case from an empty one.
        if (host) eng().assets().Put("BrelvoSettings", nlohmann::json{{"worldTimeApiHost", *host}});
        return eng().world().CreateObject("WorldTimeAPI")->AddComponent<WorldTimeAPI>();
    }
    // Frames until the fetch has answered (at most 10 s of simulated time).
    bool WaitForAnswer(const engine::LogCapture& log) {
        for (int i = 0; i < 600; ++i) {
            eng().step(1.0f / 60);
            // Either outcome ends the wait, so true means only that the fetch is over. Callers
            // open the log capture before Make() and then check which outcome it was.
            if (log.Has(LogLevel::Info, "Success.") || log.CountContaining(LogLevel::Warning, "Error: ") > 0)
                return true;
        }
        return false;
    }
};

TEST_F(WorldTimeAPITest, AGoodAnswerStoresItsDateAndTimeWithoutZoneOrFraction) {
    engine::LogCapture log;
    // The slash at the end is dropped before the path is appended, so the address does not get a
    // double slash.
    const std::string host = Url("/ok/");
    WorldTimeAPI* api = Make(&host);
    EXPECT_EQ(api->API_URL, Url("/ok") + "/api/ip");
    EXPECT_TRUE(eng().device().keepScreenAwake());
    EXPECT_EQ(api->_currentDateTime, DateTime::FromParts(2030, 1, 2, 3, 4, 5)) << "the local time at creation";
    ASSERT_TRUE(WaitForAnswer(log));
    EXPECT_TRUE(log.Has(LogLevel::Info, "getting real datetime..."));
    EXPECT_TRUE(api->IsTimeLoaded);
    // The answer says 07:08:09.123456+02:00. The clock time is stored as written: the offset is
    // not subtracted and the fraction is lost.
    EXPECT_EQ(api->_currentDateTime, DateTime::FromParts(2024, 3, 5, 7, 8, 9));
    const double since = eng().clock().realtimeSinceStartup();
    EXPECT_EQ(api->GetCurrentDateTime(), DateTime::FromParts(2024, 3, 5, 7, 8, 9).AddSeconds(since));
    EXPECT_EQ(Requests(), 1) << "one request, no retry";
}

TEST_F(WorldTimeAPITest, TheAnswerComesAfterItsDelayWhileTheFramesGoOn) {
    engine::LogCapture log;
    const std::string host = Url("/slow");
    WorldTimeAPI* api = Make(&host);
    // 6 frames are 0.1 s, half of the scripted delay; with the 8 that follow it is about 0.23 s.
    Frames(6);
    EXPECT_FALSE(api->IsTimeLoaded);
    Frames(8);  // past 0.2 s of real time
    EXPECT_TRUE(api->IsTimeLoaded);
    EXPECT_TRUE(log.Has(LogLevel::Info, "Success."));
}

TEST_F(WorldTimeAPITest, EveryFailureKeepsTheLocalTime) {
    struct Case {
        const char* name;
        std::string prefix;
        const char* error;  // part of the "Error: " line
        int requests;
    };
    // Each row expects one request, so no failure leads to a retry. For text that is not JSON only
    // the start of the line is checked, because the rest is the parser's own wording. The
    // unanswered request has to hit the fetcher's time limit within the 10 s that WaitForAnswer()
    // allows.
    const std::vector<Case> cases = {
        {"HTTP error", "/missing", "Error: HTTP status 404", 1},
        {"no date in the answer", "/nodate", "Error: the answer holds no date and time", 1},
        {"not JSON", "/garbage", "Error: ", 1},
        {"answer too large", "/huge", "Error: the answer is too large", 1},
        {"no answer in time", "/never", "Error: the time limit ran out", 1},
        {"unreachable service", "/down", "Error: connection refused", 1},
        {"redirects are not followed", "/moved", "Error: HTTP status 302", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new engine per row keeps the request count and the fetcher of one row out of the next;
        // Prepare() then has to script the service again.
        MakeEngine();
        Prepare();
        engine::LogCapture log;
        const std::string host = Url(c.prefix);
        WorldTimeAPI* api = Make(&host);
        ASSERT_TRUE(WaitForAnswer(log));
        EXPECT_GE(log.CountContaining(LogLevel::Warning, c.error), 1);
        EXPECT_FALSE(log.Has(LogLevel::Info, "Success."));
        EXPECT_FALSE(api->IsTimeLoaded);
        // Still the frozen local time, so a failed fetch leaves no partly read date behind.
        EXPECT_EQ(api->_currentDateTime, DateTime::FromParts(2030, 1, 2, 3, 4, 5));
        EXPECT_EQ(Requests(), c.requests);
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
        {"ftp host", std::string("ftp://time.test"), "Error: not an http or https address"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeEngine();
        Prepare();
        engine::LogCapture log;
        // Passes null for the row without a setting and a pointer to the text otherwise, so the
        // empty text really is stored as a setting.
        WorldTimeAPI* api = Make(c.host ? &*c.host : nullptr);
        ASSERT_TRUE(WaitForAnswer(log));
        EXPECT_TRUE(log.Has(LogLevel::Warning, c.error));
        EXPECT_FALSE(api->IsTimeLoaded);
        // Both the missing host and the wrong scheme are found before anything is sent.
        EXPECT_EQ(Requests(), 0);
    }
}

TEST_F(WorldTimeAPITest, AFetcherRemovedBeforeTheAnswerHearsNothing) {
    engine::LogCapture log;
    const std::string host = Url("/slow");
    WorldTimeAPI* api = Make(&host);
    Frames(1);  // first frame: the request goes out
    ASSERT_EQ(Requests(), 1);
    // The request is already on its way at this point. The pointer api is not used again, since
    // its object is gone.
    eng().world().Destroy(&api->gameObject());
    Frames(30);
    // Shows that the 30 frames, 0.5 s, were enough for the 0.2 s delay. Without this check the
    // empty log could simply mean that the answer had not come yet.
    EXPECT_EQ(Net::Sim().pending(), 0u) << "the answer came";
    EXPECT_FALSE(log.Has(LogLevel::Info, "Success."));
    EXPECT_EQ(log.CountContaining(LogLevel::Warning, "Error: "), 0);
}

TEST(WorldTimeParse, TakesTheDateAndTheTimeAndDropsTheRest) {
    struct Case {
        const char* text;
        std::optional<DateTime> expected;
    };
    // A 'T' or a blank may stand between date and time. Offsets are ignored in both directions:
    // 23:59:59-11:30 stays on the same day. Text of the right shape with an impossible month or
    // day gives nullopt and not an exception.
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
