// The analytics fan-out over the recording service: events before the
// service start-up are dropped, later ones reach the record in order with
// their typed parameters, and every one is written as a JSON line.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/services/ServicesFixture.h"

namespace servicestest {

using Brelvo::Analytics::AnalyticsParameters;
using engine::services::AnalyticsParam;
using Record = engine::services::RecordingAnalytics::Record;

// Builds just two of the fixture's services, so api, toast and ads stay unset in these tests.
class TrackingTest : public ServicesTest {
protected:
    // The fan-out and the remote configuration, the service check answering
    // after `checkFrames` frames.
    void StartTracking(int checkFrames = 1) {
        // The latency goes in before FirebaseRemote exists, so the check it starts already meets
        // the delay.
        Platform::AppSim().SetLatencyFrames(checkFrames);
        remote = eng().world().CreateObject("FirebaseRemote")->AddComponent<FirebaseRemote>();
        tracking = eng().world().CreateObject("TrackingManager")->AddComponent<TrackingManager>();
    }
    // Waits for two separate flags because they can rise in different frames: with a five-frame
    // check, tracking reports IsInited while the Firebase flag is still false.
    void UntilStarted() {
        ASSERT_TRUE(RunUntil([this] { return FirebaseRemote::IsFirebaseInitCompleted && tracking->IsInited; }));
    }
    // Reads the whole file again on each call. A malformed line makes parse throw, which fails the
    // test, and ordered_json keeps the keys as written so that parameter order can be checked.
    static std::vector<nlohmann::ordered_json> FileLines() {
        std::vector<nlohmann::ordered_json> lines;
        std::ifstream in(engine::services::RecordingAnalytics::File());
        for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::ordered_json::parse(line));
        return lines;
    }
};

TEST_F(TrackingTest, EventsBeforeTheServiceStartedAreDroppedLaterOnesKeepTheirOrderAndTypes) {
    StartTracking(/*checkFrames=*/5);
    // Two frames against a latency of five opens the window the test needs; the two asserts below
    // confirm it before anything is sent.
    Frames(2);  // the fan-out's first frame has run, the service check has not answered
    ASSERT_TRUE(tracking->IsInited);
    ASSERT_FALSE(FirebaseRemote::IsFirebaseInitCompleted);
    tracking->TrackEvent("coin_tracking", {{"used_coin", int64_t(40)}});
    tracking->TrackEvent("Boss_1_Defeat");
    tracking->TrackLimitedEvent("Inter_Ready");
    UntilStarted();
    // Checked after start-up has finished, so events that were merely queued and sent late would
    // show here. Both services are read because TrackLimitedEvent goes to attribution, not
    // analytics.
    EXPECT_TRUE(Recorder().Events("analytics").empty());
    EXPECT_TRUE(Recorder().Events("attribution").empty());

    // Nine billion does not fit in 32 bits, so a narrowing anywhere on the way to the record would
    // change the value.
    tracking->TrackEvent("coin_tracking", {{"used_coin", int64_t(9'000'000'000)}});
    tracking->TrackEvent("screen_follow", {{"Popup_settings", "music_off"}});
    tracking->TrackEvent("Boss_12_Defeat");
    // The plain int 7 is expected back as int64_t(7), while 0.25 stays a double.
    tracking->TrackEvent("power", {{"value", 0.25}, {"level", 7}});

    const std::vector<Record> events = Recorder().Events("analytics");
    // Has to stop the test on a mismatch, since the loop below indexes events by the size of
    // expected.
    ASSERT_EQ(events.size(), 4u);
    struct Expect {
        const char* name;
        std::vector<AnalyticsParam> params;
    };
    const std::vector<Expect> expected = {
        {"coin_tracking", {{"used_coin", int64_t(9'000'000'000)}}},
        {"screen_follow", {{"Popup_settings", std::string("music_off")}}},
        {"Boss_12_Defeat", {}},
        {"power", {{"value", 0.25}, {"level", int64_t(7)}}},
    };
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(events[i].name, expected[i].name);
        EXPECT_EQ(events[i].params, expected[i].params);
    }
    EXPECT_LT(events[0].seq, events[3].seq);
}

TEST_F(TrackingTest, EachEventIsOneJsonLineInTheDataFolder) {
    StartTracking();
    UntilStarted();
    tracking->TrackEvent("coin_tracking", {{"used_coin", int64_t(50)}});
    // A double with a whole value shows that the file keeps the type: written as 2 instead of 2.0,
    // it would parse as an integer and fail the float check.
    tracking->TrackEvent("power", {{"value", 2.0}, {"name", "x y"}});
    tracking->TrackLimitedEvent("Inter Ready");

    std::vector<nlohmann::ordered_json> events;
    // The record file can hold lines of other kinds, so the event lines are picked out before
    // counting.
    for (const auto& line : FileLines())
        if (line["kind"] == "event") events.push_back(line);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0]["service"], "analytics");
    EXPECT_EQ(events[0]["name"], "coin_tracking");
    // The type needs its own check because the JSON library compares numbers by value, so 50.0
    // would also equal 50.
    EXPECT_TRUE(events[0]["params"]["used_coin"].is_number_integer());
    EXPECT_EQ(events[0]["params"]["used_coin"], 50);
    EXPECT_TRUE(events[1]["params"]["value"].is_number_float());
    EXPECT_EQ(events[1]["params"]["value"], 2.0);
    EXPECT_EQ(events[1]["params"]["name"], "x y");
    EXPECT_EQ(events[1]["params"].begin().key(), "value");  // the sender's order
    EXPECT_EQ(events[2]["service"], "attribution");
    EXPECT_EQ(events[2]["name"], "InterReady");
    // The app token itself never reaches the file.
    std::ifstream in(engine::services::RecordingAnalytics::File());
    // Searches the complete text, not just the event lines, so a token written with any other kind
    // of record would be found too.
    const std::string all{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(all.find("apptoken1234"), std::string::npos);
}

TEST_F(TrackingTest, NamesAndRoutesOfTheSendingForms) {
    StartTracking(/*checkFrames=*/5);
    Frames(2);
    // Before the service start-up only the attribution form for the first
    // launch goes out.
    tracking->TrackAjustEvent("first open");
    UntilStarted();
    tracking->TrackEvent("world end");
    tracking->TrackEvent("world end", {{"end_world_id", 3}});
    tracking->TrackLimitedEvent("Inter Failed");
    tracking->TrackAds(AnalyticID::AdsType::rewarded, AnalyticID::MonetizationState::show_success,
                       AnalyticID::LocationTracking::Revive, AnalyticsParameters{{"extra", 1}});

    // The early "first open" comes first and loses its space, as does "Inter Failed", which was
    // sent after start-up.
    EXPECT_EQ(Recorder().EventNames("attribution"), (std::vector<std::string>{"firstopen", "InterFailed"}));
    const auto events = Recorder().Events("analytics");
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].name, "worldend");   // name-only: spaces removed
    EXPECT_EQ(events[1].name, "world end");  // with parameters: unchanged
    EXPECT_EQ(events[2].name, "ads");
    // The three enum arguments arrive as strings spelled like their enumerators, ahead of the
    // caller's own parameter.
    EXPECT_EQ(events[2].params, (std::vector<AnalyticsParam>{{"type", std::string("rewarded")},
                                                             {"state", std::string("show_success")},
                                                             {"location", std::string("Revive")},
                                                             {"extra", int64_t(1)}}));
}

TEST_F(TrackingTest, FocusEventsNameTheFullScreenAdOfTheLastTwoSeconds) {
    StartTracking();
    UntilStarted();
    struct Step {
        const char* name;
        int showAdsType;  // -1: none shown
        double wait;
        bool focus;
        const char* event;
        const char* screen;
    };
    // The steps share one running clock, so their order matters. The interstitial is announced at
    // 0 s; focus changes at 0.1 s and 1.6 s still name it, and the one at 2.1 s falls back to
    // "spl". The rewarded ad then starts a new window, which the app-open ad takes over.
    const std::vector<Step> steps = {
        {"no ad", -1, 0, false, "app_ignore", "spl"},
        {"right after an interstitial started", int(AnalyticID::AdsType::interstitial), 0.1, false, "app_ignore",
         "inter"},
        {"back 1.5 s later", -1, 1.5, true, "app_back", "inter"},
        {"more than 2 s after it", -1, 0.5, true, "app_back", "spl"},
        {"a rewarded ad", int(AnalyticID::AdsType::rewarded), 0.1, true, "app_back", "reward"},
        {"an app-open ad", int(AnalyticID::AdsType::app_open), 0.1, false, "app_ignore", "appopen"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        // A step with -1 announces nothing and lets the previous ad grow older during the wait.
        if (s.showAdsType >= 0) tracking->ShowAdsEvent(s.showAdsType);
        RunFor(s.wait);
        tracking->OnAppFocus(s.focus);
        const auto events = Recorder().Events("analytics");
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.back().name, s.event);
        EXPECT_EQ(events.back().params, (std::vector<AnalyticsParam>{{"screen", std::string(s.screen)}}));
    }
}

TEST_F(TrackingTest, StartUpLogsTheIdMaskedAndAnEmptyAppToken) {
    struct Case {
        const char* name;
        const char* appToken;
        int emptyTokenLines;
    };
    const std::vector<Case> cases = {{"token set", "apptoken1234", 0}, {"token empty", "", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        // Must follow Restart, whose Prepare puts the default test settings in place and would
        // overwrite this token.
        eng().assets().Put("BrelvoSettings", nlohmann::json{{"adjustAppToken", c.appToken}});
        Recorder().SetAppInstanceId(std::string("instance-id-4242"));
        // Capturing begins before the services are created, so messages from their first frames
        // are counted; each case gets its own capture.
        engine::LogCapture log;
        StartTracking();
        UntilStarted();
        // The id is waited for separately because the start-up flags do not promise that its
        // request has been answered.
        ASSERT_TRUE(RunUntil([] { return !TrackingManager::firebaseAppInstanceId.get().empty(); }));
        EXPECT_EQ(std::string(TrackingManager::firebaseAppInstanceId), "instance-id-4242");
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "Adjut Apptoken is empty ! Can't Publish this version "),
                  c.emptyTokenLines);
        EXPECT_EQ(log.Count(engine::LogLevel::Info, "Firebase App Instance Id: " + MaskSecret("instance-id-4242")), 1);
        EXPECT_EQ(log.CountContaining(engine::LogLevel::Info, "instance-id-4242"), 0);
        // An empty token still produces an attribution configuration, one whose appToken is empty,
        // so the value is required in both cases.
        ASSERT_TRUE(Recorder().attributionConfig().has_value());
        EXPECT_EQ(Recorder().attributionConfig()->appToken, c.appToken);
    }
}

TEST_F(TrackingTest, AFailedIdRequestLeavesTheIdEmpty) {
    // An empty optional makes the simulated id request fail.
    Recorder().SetAppInstanceId(std::nullopt);
    StartTracking();
    UntilStarted();
    // Nothing signals that an id will not come, so the test gives a late answer one second, about
    // twenty frames, to appear.
    RunFor(1);
    EXPECT_TRUE(TrackingManager::firebaseAppInstanceId.get().empty());
}

TEST(MaskSecret, KeepsOnlyTheLastTwoCharactersOfLongSecrets) {
    struct Case {
        const char* in;
        const char* out;
    };
    // Six characters are masked completely, while eight keep the final "gh" behind six asterisks;
    // the empty string stays empty.
    const std::vector<Case> cases = {{"", ""}, {"abc", "***"}, {"abcdef", "******"}, {"abcdefgh", "******gh"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(MaskSecret(c.in), c.out);
    }
}

}  // namespace servicestest
