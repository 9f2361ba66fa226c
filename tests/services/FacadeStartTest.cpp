// The facade's start: the first-open attribution event, the day cohort with
// `FirstPlay` and the start version, the version number, and the services
// the splash reads (the app-open window, cross promotion, no-internet panel).
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Preferences.h"
#include "engine/services/Analytics.h"
#include "framework/save/SaveGameManager.h"
#include "services/AppOpenAdManager.h"
#include "services/MoreGameFullManagerTemplate.h"
#include "services/MoregameManager.h"
#include "services/NetworkManager.h"
#include "tests/services/ServicesFixture.h"

namespace servicestest {

using engine::LogLevel;
using engine::services::AnalyticsParam;

// Fixture for the start tests. Progress, preferences and app version are put in place before the
// services start, since the start reads them. Restart begins a new run but keeps what was stored,
// so table rows can build on earlier ones.
class FacadeStartTest : public ServicesTest {
protected:
    // Empties the mandatory list before the base class tears down. The list belongs to
    // SaveGameManager::I() and not to the fixture, so entries left there could reach the next
    // test.
    void TearDown() override {
        SaveGameManager::I().mMandatory.clear();
        ServicesTest::TearDown();
    }
    // Waits for tracking to report itself initialised and then a little longer. An ASSERT in a
    // helper leaves just the helper, so after a timeout the calling test still goes on to its own
    // expectations.
    void UntilCohort() {
        ASSERT_TRUE(RunUntil([this] { return tracking->IsInited; }));
        RunFor(0.2);
    }
};

// The rows form one history and must keep their order. Row two sends nothing because row one left
// FirstOpen set, and row four depends on row three in the same way.
TEST_F(FacadeStartTest, TheFirstOpenEventGoesOutOnceOnTheStartThatMadeFreshProgress) {
    struct Start {
        const char* name;
        bool freshProgress;
        bool clearFirstOpen;  // progress that says it was never opened
        int events;
    };
    const std::vector<Start> starts = {
        {"the start that made the progress", true, false, 1},
        {"a later start", false, false, 0},
        {"progress that was never marked opened", false, true, 1},
        {"the start after that", false, false, 0},
    };
    for (const Start& s : starts) {
        SCOPED_TRACE(s.name);
        Restart();
        GameData& data = StartProgress();
        if (s.freshProgress) API::NoteFreshProgress();
        if (s.clearFirstOpen) data.SetFirstOpen(false);
        StartAndSettle();
        RunFor(0.2);
        int sent = 0;
        for (const auto& name : Recorder().EventNames("attribution")) sent += name == "fo1x2y" ? 1 : 0;
        EXPECT_EQ(sent, s.events);
        EXPECT_TRUE(data.FirstOpen());
    }
}

TEST_F(FacadeStartTest, TheFirstOpenTokenIsMaskedInTheLog) {
    StartProgress();
    API::NoteFreshProgress();
    engine::LogCapture log;
    StartAndSettle();
    RunFor(0.2);
    // Both checks are needed: this one shows that the event was logged at all, the next that no
    // info line has the plain token. Alone, the second would pass if nothing were logged.
    EXPECT_EQ(log.Count(LogLevel::Info, "AdjustAnalytics: " + MaskSecret("fo1x2y")), 1);
    EXPECT_EQ(log.CountContaining(LogLevel::Info, "fo1x2y"), 0);
}

TEST_F(FacadeStartTest, TheFirstOpenTokenIsMaskedInTheAnalyticsRecordFile) {
    StartProgress();
    API::NoteFreshProgress();
    StartAndSettle();
    RunFor(0.2);
    std::ifstream in(engine::services::RecordingAnalytics::File());
    std::vector<nlohmann::json> attribution;
    for (std::string line; std::getline(in, line);) {
        const auto json = nlohmann::json::parse(line);
        if (json["service"] == "attribution" && json["kind"] == "event") attribution.push_back(json);
    }
    int masked = 0;
    for (const auto& event : attribution) {
        EXPECT_NE(event["name"], "fo1x2y");
        masked += event["name"] == MaskSecret("fo1x2y") ? 1 : 0;
    }
    EXPECT_EQ(masked, 1);
    // The record in memory is what was sent.
    const auto sent = Recorder().EventNames("attribution");
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "fo1x2y"), 1);
}

TEST_F(FacadeStartTest, FirstPlayHoldsWhileTheRunningVersionIsTheFirstOne) {
    struct Case {
        const char* name;
        std::optional<int> storedStartVersion;  // nullopt: no start recorded yet
        const char* appVersion;
        bool firstPlay;
        int startVersionAfter;
        std::vector<std::string> cohortParams;
    };
    const std::vector<Case> cases = {
        {"first start", std::nullopt, "1.2.3", true, 123, {"d0"}},
        {"same version later", 123, "1.2.3", true, 123, {}},
        {"after an update", 122, "1.2.3", false, 122, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        eng().device().SetAppVersion(c.appVersion);
        // A stored start version gets its day beside it. The day is the present local time, so
        // less than 24 hours have passed and no later day is due for reporting.
        if (c.storedStartVersion) {
            eng().preferences().SetInt("StartVersion", *c.storedStartVersion);
            eng().preferences().SetString("StartDay", eng().device().clock().NowLocal().ToText());
        }
        GameData& data = StartProgress();
        // Starts from the opposite of the expected value, so the check passes only if the start
        // itself writes the flag.
        data.SetFirstPlay(!c.firstPlay);
        StartServices();
        UntilCohort();
        EXPECT_EQ(data.FirstPlay(), c.firstPlay);
        EXPECT_EQ(API::StartVersion(), c.startVersionAfter);
        std::vector<std::string> cohort;
        for (const auto& e : Recorder().Events("analytics"))
            if (e.name == "cohort_day")
                for (const auto& p : e.params) {
                    cohort.push_back(p.name);
                    EXPECT_EQ(p.value, engine::services::AnalyticsParamValue(int64_t(c.startVersionAfter)));
                }
        EXPECT_EQ(cohort, c.cohortParams);
    }
}

// Days are the elapsed hours divided by 24 and cut down. 20 hours is still day 0 although the
// calendar date has changed; 73 hours is day 3; 80 hours is day 3 again and sends nothing; 122
// hours is day 5. Days skipped between starts are not sent later.
TEST_F(FacadeStartTest, TheDayCohortCountsWhole24HourDaysAndReportsEachNewHighOnce) {
    const engine::DateTime first = engine::DateTime::FromParts(2024, 5, 1, 9, 0, 0);
    struct Start {
        double hoursAfterFirst;
        const char* version;
        std::vector<std::string> sent;
        bool firstPlay;
    };
    const std::vector<Start> starts = {
        {0, "1.2.3", {"d0"}, true},    {20, "1.2.3", {}, true},  {73, "1.2.3", {"d3"}, true},
        {80, "1.2.3", {}, true},       {122, "1.2.3", {"d5"}, true}, {123, "1.2.3", {}, true},
        // After an update the cohort is closed: nothing more, and no first play.
        {170, "1.2.4", {}, false},     {300, "1.2.4", {}, false},
    };
    for (const Start& s : starts) {
        SCOPED_TRACE(s.hoursAfterFirst);
        Restart();
        eng().device().SetAppVersion(s.version);
        eng().device().clock().SetZoneOffsetMinutes(0);
        eng().device().clock().SetNow(first.AddHours(s.hoursAfterFirst));
        GameData& data = StartProgress();
        StartServices();
        UntilCohort();
        std::vector<std::string> sent;
        for (const auto& e : Recorder().Events("analytics"))
            if (e.name == "cohort_day") sent.push_back(e.params.at(0).name);
        EXPECT_EQ(sent, s.sent);
        EXPECT_EQ(data.FirstPlay(), s.firstPlay);
    }
    // The two starts after the update, at 170 and 300 hours, would be days 7 and 12. The day
    // staying at 5 and the start version at 123 show that a closed cohort changes neither.
    EXPECT_EQ(API::PlayedDay(), 5);
    EXPECT_EQ(API::StartVersion(), 123);
}

TEST_F(FacadeStartTest, WithoutAnAdsManagerTheDayCohortDoesNotRun) {
    GameData& data = StartProgress();
    StartServices(/*withAds=*/false);
    // Still waits for tracking, so the checks below look at a moment when the cohort would have
    // run.
    UntilCohort();
    EXPECT_FALSE(data.FirstPlay());
    EXPECT_FALSE(eng().preferences().HasKey("StartVersion"));
}

// The last part counts once and each part to its left ten times more: 1.2.3 is 100 + 20 + 3, and
// 1.0.10 is 100 + 0 + 10 = 110. A part that is not a number counts 0 with a warning, so 1.x is 10
// + 0.
TEST_F(FacadeStartTest, VersionNumberWeighsEachPartByItsPlace) {
    struct Case {
        const char* version;
        int number;
        int warnings;
    };
    const std::vector<Case> cases = {
        {"1.2.3", 123, 0}, {"1.0.10", 110, 0}, {"2", 2, 0}, {"0.9", 9, 0}, {"1.x", 10, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        // Needed in each round because the number is held for the whole run; without it the later
        // rows would read 123 from the first.
        Restart();
        eng().device().SetAppVersion(c.version);
        engine::LogCapture log;
        EXPECT_EQ(API::GetVersionNumber(), c.number);
        eng().device().SetAppVersion("9.9.9");
        EXPECT_EQ(API::GetVersionNumber(), c.number);  // computed once per run
        int warnings = 0;
        for (const auto& line : log.Lines()) warnings += line.level == LogLevel::Warning ? 1 : 0;
        EXPECT_EQ(warnings, c.warnings);
    }
}

TEST_F(FacadeStartTest, OfflineMeansNoReachabilityAtAll) {
    struct Case {
        engine::Reachability reach;
        bool offline;
    };
    const std::vector<Case> cases = {{engine::Reachability::NotReachable, true},
                                     {engine::Reachability::ViaCarrierDataNetwork, false},
                                     {engine::Reachability::ViaLocalAreaNetwork, false}};
    for (const Case& c : cases) {
        eng().device().SetReachability(c.reach);
        EXPECT_EQ(API::HasTurnOffInternet(), c.offline) << int(c.reach);
    }
}

// ---- What the splash reads ------------------------------------------------------------

TEST_F(FacadeStartTest, TheSplashAdWindowClosesAfterFiveSecondsOfRealTime) {
    // With a time scale of 0 game time stands still, so the second round can pass only if the
    // window is counted in real time.
    for (float scale : {1.0f, 0.0f}) {
        SCOPED_TRACE(scale);
        Restart();
        eng().clock().SetTimeScale(scale);
        engine::LogCapture log;
        auto* appOpen = eng().world().CreateObject("AppOpen")->AddComponent<AppOpenAdManager>();
        const double start = Now();
        Frames(1, kDt);  // its first frame
        const double firstFrame = Now();
        RunFor(4.9 - (firstFrame - start));
        EXPECT_FALSE(appOpen->splAdsShowed);
        EXPECT_EQ(log.Count(LogLevel::Info, "AppOpenAdManager: splAdsShowed true on limit"), 0);
        ASSERT_TRUE(RunUntil([&] { return appOpen->splAdsShowed; }, 1));
        // The five seconds count from the component's first frame, not from its creation. The flag
        // can change only while a frame runs, hence the tolerance of one frame.
        EXPECT_NEAR(Now() - firstFrame, 5.0, kDt + 1e-6);
        EXPECT_EQ(log.Count(LogLevel::Info, "AppOpenAdManager: splAdsShowed true on limit"), 1);
    }
}

TEST_F(FacadeStartTest, ASplashAdShownInTheWindowSetsTheFlagAtOnce) {
    auto* appOpen = eng().world().CreateObject("AppOpen")->AddComponent<AppOpenAdManager>();
    Frames(3, kDt);
    appOpen->OnSplashAdShown();
    EXPECT_TRUE(appOpen->splAdsShowed);
}

// A first launch or an earlier showing in the same run blocks the promotion, and force lifts both
// blocks. A missing picture cannot be forced: the callback then gets false.
TEST_F(FacadeStartTest, CrossPromotionShowsAtMostOncePerRunAndNeverOnTheFirstLaunch) {
    struct Case {
        const char* name;
        bool firstLaunch;
        bool shownBefore;
        bool force;
        bool picture;
        // Values the callback receives. The list is empty both when a block stops the call and
        // when the promotion opens; false comes just from a missing picture.
        std::vector<bool> answers;
        bool shown;
    };
    const std::vector<Case> cases = {
        {"first launch", true, false, false, true, {}, false},
        {"first launch, forced, no picture", true, false, true, false, {false}, false},
        {"first launch, forced", true, false, true, true, {}, true},
        {"later launch, no picture", false, false, false, false, {false}, false},
        {"later launch", false, false, false, true, {}, true},
        {"already shown this run", false, true, false, true, {}, false},
        {"already shown, forced", false, true, true, true, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        // A missing key means a first launch. It has to be arranged before the manager is added,
        // because the manager reads it then and writes 1.
        if (c.firstLaunch) eng().preferences().DeleteKey("FirstOpenMoreGame");
        else eng().preferences().SetInt("FirstOpenMoreGame", 1);
        StartAndSettle(false);
        RegisterMoreGameFullManagerTemplate(eng());
        auto* manager = eng().world().CreateObject("Moregame")->AddComponent<MoregameManager>();
        EXPECT_EQ(eng().preferences().GetInt("FirstOpenMoreGame"), 1);
        EXPECT_EQ(manager->openFirstTime, c.firstLaunch);
        if (c.picture) {
            manager->featureItem = MoregameInfor{};
            manager->featureItem->GameName = "Zombie Farm";
            manager->featureImage = std::make_shared<const engine::Picture>(engine::Picture{2, 2, std::vector<uint8_t>(16)});
        }
        manager->FullMoregameShowed = c.shownBefore;

        std::vector<bool> answers;
        manager->ShowMoregameFull([&](bool v) { answers.push_back(v); }, c.force);
        EXPECT_EQ(answers, c.answers);
        EXPECT_EQ(manager->FullMoregameShowed, c.shownBefore || c.shown);
        std::vector<std::vector<AnalyticsParam>> impressions;
        for (const auto& e : Recorder().Events("analytics"))
            if (e.name == "Moregame_Impression") impressions.push_back(e.params);
        if (c.shown) {
            EXPECT_EQ(impressions,
                      (std::vector<std::vector<AnalyticsParam>>{{{"GameName", std::string("Zombie Farm")}}}));
        } else {
            EXPECT_TRUE(impressions.empty());
        }
    }
}

TEST_F(FacadeStartTest, TheFirstCrossPromotionManagerIsTheInstanceALaterOneRemovesItsObject) {
    auto* first = eng().world().CreateObject("Moregame")->AddComponent<MoregameManager>();
    engine::GameObject* secondObject = eng().world().CreateObject("Moregame2");
    // Taken before the second manager is added. Adding it removes the object at once, after which
    // secondObject must not be used; the Ref turns empty and can still be asked.
    engine::Ref<engine::GameObject> secondRef(secondObject);
    secondObject->AddComponent<MoregameManager>();
    EXPECT_EQ(MoregameManager::Instance.get(), first);
    EXPECT_FALSE(secondRef);
    Restart();
    EXPECT_FALSE(MoregameManager::Instance);  // gone with its run
}

TEST_F(FacadeStartTest, RetryHidesTheNoInternetPanelAndRunsTheSplashCheckWhileItsOwnerLives) {
    auto* network = eng().world().CreateObject("Network")->AddComponent<NetworkManager>();
    network->panel = eng().world().CreateObject("Panel");
    network->panel->SetActive(false);
    network->ShowPanel();
    EXPECT_TRUE(network->panel->activeSelf());

    network->RetryButtonClick();  // no splash manager
    EXPECT_FALSE(network->panel->activeSelf());

    auto* splash = eng().world().CreateObject("Splash")->AddComponent<engine::Component>();
    int checks = 0;
    // The check is tied to the splash component. It shows the panel again and the panel ends up
    // visible, so RetryButtonClick must hide the panel first and run the check afterwards; the
    // other order would hide a panel that is still needed.
    NetworkManager::SetRetryCheck(splash, [&] {
        ++checks;
        network->ShowPanel();  // still offline
    });
    network->RetryButtonClick();
    EXPECT_EQ(checks, 1);
    EXPECT_TRUE(network->panel->activeSelf());

    // With the owner destroyed the check is dropped: the count stays 1, and the panel stays hidden
    // since nothing shows it again.
    eng().world().Destroy(&splash->gameObject());
    network->RetryButtonClick();
    EXPECT_EQ(checks, 1);
    EXPECT_FALSE(network->panel->activeSelf());
}

}  // namespace servicestest
