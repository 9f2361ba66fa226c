// The app-open ads over the scripted app-open service: the splash ad and its
// 5-second window, the foreground ads and their 10-second gap, the unit-id
// cycle with its back-off, the day count that tags the events, and the
// revenue reports.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "engine/Preferences.h"
#include "engine/Sound.h"
#include "engine/services/AppOpenAds.h"
#include "services/AppOpenAdManager.h"
#include "tests/services/ServicesFixture.h"

namespace servicestest {

using engine::LogLevel;

using engine::services::AnalyticsParam;
using engine::services::AppOpenLoadScript;
using engine::services::AppOpenShowScript;

namespace {

// rfind with position 0 can only match at the start, so this is a prefix test. Both spellings are
// needed: app_open_ads_d0 has one, AppOpen_Impression the other, and ad_impression has neither.
bool IsAppOpenEvent(const std::string& name) {
    return name.rfind("app_open", 0) == 0 || name.rfind("AppOpen_", 0) == 0;
}

// Gives the first parameter of that name, or null if there is none. The pointer leads into the
// record, so it is good only while that record stays in place.
const AnalyticsParam* Param(const engine::services::RecordingAnalytics::Record& r, const std::string& name) {
    for (const AnalyticsParam& p : r.params)
        if (p.name == name) return &p;
    return nullptr;
}

}  // namespace

class AppOpenAdManagerTest : public ServicesTest {
protected:
    void Prepare() override {
        ServicesTest::Prepare();
        nlohmann::json settings = TestSettings();
        settings["mediationType"] = 3;
        // The empty id stands between real ones on purpose: it must be passed over, so the working
        // cycle is unit-a, unit-b, unit-c.
        settings["admobAppOpenID"] = {{{"placement", 0}, {"adsIds", {"unit-a", "", "unit-b", "unit-c"}}}};
        eng().assets().Put("BrelvoSettings", settings);
        // A fixed noon with no zone offset keeps the local day from changing while a test runs,
        // which would alter the day count in the event names.
        eng().device().clock().SetNow(engine::DateTime::FromParts(2026, 6, 10, 12, 0, 0));
        eng().device().clock().SetZoneOffsetMinutes(0);
    }
    engine::services::SimulatedAppOpenAds& AppOpen() { return Platform::AppOpenSim(); }

    // Progress and services settled (analytics flowing), then the manager,
    // whose first frame opens the splash window.
    AppOpenAdManager& StartAppOpen() {
        progress = &StartProgress();
        StartAndSettle(false);
        manager = eng().world().CreateObject("AppOpenAdManager")->AddComponent<AppOpenAdManager>();
        eng().step(kDt);
        return *manager;
    }
    std::vector<std::string> AppOpenEvents() {
        std::vector<std::string> names;
        for (const std::string& n : Recorder().EventNames("analytics"))
            if (IsAppOpenEvent(n)) names.push_back(n);
        return names;
    }
    // Each focus change gets a frame of its own, so that leaving and coming back are seen as two
    // separate changes.
    void Foreground() {
        eng().SetFocus(false);
        eng().step(kDt);
        eng().SetFocus(true);
        eng().step(kDt);
    }

    // Null until StartAppOpen or the test itself sets it.
    GameData* progress = nullptr;
    engine::Ref<AppOpenAdManager> manager;
};

TEST_F(AppOpenAdManagerTest, AnAdLoadedAtTwoSecondsIsTheSplashAdAndPausesTheGameWhileOnScreen) {
    AppOpen().ScriptLoad({true, 2.0});
    AppOpen().ScriptShow({true, 3.0});
    // Keeps the load that follows the close pending for the rest of the test, so no second ad can
    // disturb the checks.
    AppOpen().SetDefaultLoad({false, 100.0});
    StartAppOpen();
    const double start = Now();
    ASSERT_TRUE(RunUntil([&] { return AppOpen().showing(); }, 3));
    EXPECT_NEAR(Now() - start, 2.0, 0.15);
    EXPECT_TRUE(manager->splAdsShowed);
    // The day event ends in d0 because this is the first day with a start.
    EXPECT_EQ(AppOpenEvents(),
              (std::vector<std::string>{"app_open_ads_loaded", "app_open_ads", "app_open_ads_d0", "AppOpen_Impression"}));
    EXPECT_EQ(eng().clock().timeScale(), 0.0f);
    EXPECT_EQ(eng().audio().listenerVolume(), 0.0f);
    EXPECT_EQ(AppOpen().loads(), std::vector<std::string>{"unit-a"}) << "the placeholder id is skipped";

    ASSERT_TRUE(RunUntil([&] { return !AppOpen().showing(); }, 4));
    // One more frame after the close lets the manager put the time scale and the sound back.
    eng().step(kDt);
    EXPECT_EQ(eng().clock().timeScale(), 1.0f);
    EXPECT_EQ(eng().audio().listenerVolume(), 1.0f);
    EXPECT_FALSE(manager->IsAdAvailable());
    EXPECT_EQ(manager->appOpenPlacement, AppOpenAdManager::AppOpenPlacement::app_open_resume);
    // One load from the start and one from the close.
    EXPECT_EQ(AppOpen().loads().size(), 2u) << "the close loads the next ad";
}

TEST_F(AppOpenAdManagerTest, AnAdLoadedAfterTheWindowWaitsForTheForegroundAndKeepsTheSplashPlacement) {
    AppOpen().ScriptLoad({true, 7.0});
    StartAppOpen();
    RunFor(5.1);
    // The flag is set when the window closes, even though no ad has been shown, so it means that
    // the splash chance is over.
    EXPECT_TRUE(manager->splAdsShowed);
    RunFor(2.1);
    EXPECT_TRUE(manager->IsAdAvailable());
    EXPECT_EQ(AppOpen().shows(), 0);
    // An ad that loads inside the window sends app_open_ads_loaded. This one came at 7 s, after
    // the window of 5 s, and sends nothing.
    EXPECT_TRUE(AppOpenEvents().empty());

    Foreground();
    EXPECT_EQ(AppOpen().shows(), 1);
    // The events still say app_open_ads, because the placement changes to app_open_resume only
    // after an ad has been shown and closed.
    EXPECT_EQ(AppOpenEvents(), (std::vector<std::string>{"app_open_ads", "app_open_ads_d0", "AppOpen_Impression"}));
}

TEST_F(AppOpenAdManagerTest, ForegroundsWithinTenSecondsOfGameTimeShowOneAd) {
    // Ready only after the splash window, so the first show comes from Foreground and starts the
    // gap measured below.
    AppOpen().ScriptLoad({true, 6.0});
    AppOpen().SetDefaultLoad({true, 0.0});
    AppOpen().SetDefaultShow({true, 1.0});
    StartAppOpen();
    RunFor(6.2);
    Foreground();
    ASSERT_EQ(AppOpen().shows(), 1);
    // Waits until the next ad is loaded, so that from here on only the gap can hold a show back.
    ASSERT_TRUE(RunUntil([&] { return !AppOpen().showing() && manager->IsAdAvailable(); }, 3));

    struct Case {
        double gameSecondsAfterFirstShow;
        int shows;
    };
    // The ad's own second ran at time scale 0, so it does not count.
    for (const Case& c : std::vector<Case>{{2.0, 1}, {9.5, 1}, {10.2, 2}}) {
        SCOPED_TRACE(c.gameSecondsAfterFirstShow);
        // The cases share one session and must stay in rising order: 2.0 and 9.5 fall short of the
        // 10 seconds, 10.2 is past them. The show in the last case moves lastTimeAdShowed, so a
        // case added after it would measure from there.
        RunUntil([&] { return eng().clock().time() - manager->lastTimeAdShowed >= c.gameSecondsAfterFirstShow; });
        Foreground();
        EXPECT_EQ(AppOpen().shows(), c.shows);
    }
}

TEST_F(AppOpenAdManagerTest, WithAdsRemovedAdsStillLoadButNeverShow) {
    AppOpen().ScriptLoad({true, 1.0});
    progress = &StartProgress();
    // Set before the manager exists, so that the ad loaded at 1 s already finds ads removed. This
    // is why StartAppOpen is not used.
    progress->SetRemoveAds(true);
    StartAndSettle(false);
    manager = eng().world().CreateObject("AppOpenAdManager")->AddComponent<AppOpenAdManager>();
    RunFor(2);
    EXPECT_TRUE(manager->IsAdAvailable());
    // Goes past the splash window and the 10-second gap, so neither of them can be the reason that
    // no ad is shown.
    RunFor(11);
    Foreground();
    EXPECT_EQ(AppOpen().shows(), 0);
    EXPECT_EQ(AppOpenEvents(), std::vector<std::string>{"app_open_ads_loaded"});
}

TEST_F(AppOpenAdManagerTest, FailingIdsAreTriedInTurnAndTheListStartsOverAfterAGrowingWait) {
    // Nine failures make three full passes over the three usable ids. Load 10 opens the fourth
    // pass and succeeds, the three failures after it make one more failed pass, and load 14 stays
    // pending.
    for (int i = 0; i < 9; ++i) AppOpen().ScriptLoad({false, 0.0});
    AppOpen().ScriptLoad({true, 0.0});  // a success in the fourth pass
    for (int i = 0; i < 3; ++i) AppOpen().ScriptLoad({false, 0.0});
    AppOpen().SetDefaultLoad({false, 1000.0});
    AppOpen().SetDefaultShow({true, 0.5});
    // Has to exist before the manager starts, or the first failures would be missing from the
    // counts.
    engine::LogCapture log;
    StartAppOpen();
    ASSERT_TRUE(RunUntil([&] { return AppOpen().loads().size() >= 14; }, 10));

    const auto& ids = AppOpen().loads();
    const auto& t = AppOpen().loadTimes();
    const std::vector<std::string> cycle = {"unit-a", "unit-b", "unit-c"};
    // The success (load 10) starts the list over from the first id.
    for (size_t i = 0; i < 14; ++i) EXPECT_EQ(ids[i], cycle[(i < 10 ? i : i - 10) % 3]) << i;
    struct Gap {
        size_t before;  // the load that starts a pass
        double wait;
    };
    // Passes 2, 3, 4 after one, two, three failed passes; the success resets
    // the wait, so the pass after the ad waits 0.2 s again.
    for (const Gap& g : std::vector<Gap>{{3, 0.2}, {6, 0.4}, {9, 0.8}, {13, 0.2}}) {
        SCOPED_TRACE(g.before);
        EXPECT_GE(t[g.before] - t[g.before - 1], g.wait);
        EXPECT_LE(t[g.before] - t[g.before - 1], g.wait + 0.15);
    }
    EXPECT_LE(t[1] - t[0], 0.15) << "within a pass the next id follows at once";
    int failed = 0;
    for (const std::string& n : AppOpenEvents()) failed += n == "app_open_ads_loadfailed";
    // The names checked here carry app_open_ads. The three failures after the ad are not among
    // them, because its close has changed the placement to app_open_resume.
    EXPECT_EQ(failed, 9);
    EXPECT_EQ(log.Count(LogLevel::Info, "AppOpenAdManager: No ads found for placement: app_open_ads"), 3);
    EXPECT_EQ(log.Count(LogLevel::Info, "AppOpenAdManager: Failed to load the ad app_open_ads. (reason: No fill)"), 9);
    // Unit ids must not reach the log, whatever the message is about.
    for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find("unit-"), std::string::npos) << line.text;
}

TEST_F(AppOpenAdManagerTest, TheWaitBeforeANewPassDoublesUpToAMinute) {
    struct Case {
        int failedPasses;
        double wait;
    };
    // The wait is 0.2 s doubled for each failed pass after the first: nine passes give 0.2 * 256 =
    // 51.2, ten would give 102.4 and are held at 60. The 400 checks that a huge count still ends
    // at the limit.
    for (const Case& c : std::vector<Case>{{1, 0.2}, {2, 0.4}, {4, 1.6}, {9, 51.2}, {10, 60}, {400, 60}})
        EXPECT_DOUBLE_EQ(AppOpenAdManager::RetryWait(c.failedPasses), c.wait) << c.failedPasses;
}

TEST_F(AppOpenAdManagerTest, TheDayEventIsSentUpToTheEighthDayWithAStart) {
    struct Case {
        int cohortDay;
        std::vector<std::string> events;
    };
    // Days count from 0, so day 7 is the eighth and the last with a day event. On day 8 the other
    // two events are sent without it.
    for (const Case& c : std::vector<Case>{{7, {"app_open_ads", "app_open_ads_d7", "AppOpen_Impression"}},
                                           {8, {"app_open_ads", "AppOpen_Impression"}}}) {
        SCOPED_TRACE(c.cohortDay);
        Restart();
        const int today = static_cast<int>(eng().device().clock().NowLocal().DayNumber());
        // Storing today as the last day played makes the coming start a repeat on the same day, so
        // the cohort day set next is not raised. Both values must be stored before the manager
        // starts.
        eng().preferences().SetInt("CurrentPlayDay", today);
        eng().preferences().SetInt("CurrentCohortDay", c.cohortDay);
        // Loads after the splash window, so there is no loaded event and the ad waits for
        // Foreground.
        AppOpen().ScriptLoad({true, 7.0});
        StartAppOpen();
        RunFor(7.2);
        Foreground();
        EXPECT_EQ(AppOpenEvents(), c.events);
        EXPECT_EQ(AppOpenAdManager::CurrentCohortDay(), c.cohortDay) << "a second start on one day counts once";
    }
}

TEST_F(AppOpenAdManagerTest, ALaterStartDayRaisesTheCohortDayByOne) {
    using engine::DateTime;
    struct Case {
        const char* name;
        DateTime first, second;
        int cohortAfterSecond;
    };
    // The count grows by one for a start on a later calendar day, however long the break. Two
    // minutes across midnight are enough, almost sixteen hours within one day are not, and a break
    // of several days still adds only 1.
    const std::vector<Case> cases = {
        {"same day, later hour", DateTime::FromParts(2026, 3, 4, 8), DateTime::FromParts(2026, 3, 4, 23, 59), 0},
        {"next day", DateTime::FromParts(2026, 3, 4, 23, 59), DateTime::FromParts(2026, 3, 5, 0, 1), 1},
        {"five days skipped", DateTime::FromParts(2026, 3, 4, 8), DateTime::FromParts(2026, 3, 10, 8), 1},
        {"across the year end", DateTime::FromParts(2026, 12, 31, 22), DateTime::FromParts(2027, 1, 1, 9), 1},
        {"leap day to March", DateTime::FromParts(2028, 2, 29, 12), DateTime::FromParts(2028, 3, 1, 12), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        // Preferences outlive a Restart, which the second start below depends on, so what the
        // previous case stored has to be cleared by hand.
        eng().preferences().DeleteAll();
        eng().device().clock().SetNow(c.first);
        eng().world().CreateObject("AppOpenAdManager")->AddComponent<AppOpenAdManager>();
        eng().step(kDt);
        EXPECT_EQ(AppOpenAdManager::CurrentCohortDay(), 0) << "the first start";
        Restart();
        // Set before the manager is created, since its start is what compares the day with the
        // stored one.
        eng().device().clock().SetNow(c.second);
        eng().world().CreateObject("AppOpenAdManager")->AddComponent<AppOpenAdManager>();
        eng().step(kDt);
        EXPECT_EQ(AppOpenAdManager::CurrentCohortDay(), c.cohortAfterSecond);
    }
}

TEST_F(AppOpenAdManagerTest, APaidImpressionOf1500MicrosIsARevenueOf0_0015InEveryReport) {
    AppOpen().ScriptLoad({true, 1.0});
    AppOpenShowScript show;
    // Micros are millionths: 1500 / 1,000,000 = 0.0015.
    show.paidMicros = 1500;
    show.currency = "EUR";
    AppOpen().ScriptShow(show);
    StartAppOpen();
    // Set before the ad shows, as the level is read when the revenue is reported. Current level 4
    // is sent as 5.
    progress->SetCurrentLevel(4);
    ASSERT_TRUE(RunUntil([&] { return AppOpen().showing(); }, 3));
    eng().step(kDt);

    int reports = 0;
    for (const auto& r : Recorder().records()) {
        if (r.service == "analytics" &&
            (r.name == "ad_impression" || r.name == "ad_impression_admob" || r.name == "ad_revenue_sdk")) {
            SCOPED_TRACE(r.name);
            ++reports;
            // Must stop the test on null, because the next line dereferences the result.
            ASSERT_NE(Param(r, "value"), nullptr);
            EXPECT_DOUBLE_EQ(std::get<double>(Param(r, "value")->value), 0.0015);
            EXPECT_EQ(std::get<std::string>(Param(r, "currency")->value), "USD");
            EXPECT_EQ(std::get<std::string>(Param(r, "ad_format")->value), "app_open");
            for (const char* p : {"ad_platform", "ad_source", "ad_network"})
                EXPECT_EQ(std::get<std::string>(Param(r, p)->value), "admob") << p;
            if (r.name == "ad_revenue_sdk") {
                EXPECT_EQ(r.params.front().name, "level");
                EXPECT_EQ(std::get<int64_t>(r.params.front().value), 5);
                EXPECT_EQ(std::get<std::string>(Param(r, "placement")->value), "app_open_ads");
            }
        }
        if (r.service == "attribution" && r.kind == "ad_revenue") {
            ++reports;
            EXPECT_EQ(r.name, "admob_sdk");
            EXPECT_DOUBLE_EQ(std::get<double>(Param(r, "amount")->value), 0.0015);
            EXPECT_EQ(std::get<std::string>(Param(r, "currency")->value), "EUR") << "the ad's own currency";
        }
    }
    // Three analytics events and one attribution record. Without this count the loop would pass
    // even if nothing had been reported, and a report sent twice would go unnoticed.
    EXPECT_EQ(reports, 4);
}

TEST_F(AppOpenAdManagerTest, AShowFailureRestoresNothingItDidNotChangeAndLoadsAgain) {
    AppOpen().ScriptLoad({true, 1.0});
    AppOpenShowScript fails;
    fails.opens = false;
    fails.error = "Presenting failed";
    AppOpen().ScriptShow(fails);
    // The load that follows the failure stays pending, so the manager still has no ad when that is
    // checked.
    AppOpen().SetDefaultLoad({false, 1000.0});
    engine::LogCapture log;
    StartAppOpen();
    ASSERT_TRUE(RunUntil([&] { return AppOpen().shows() == 1; }, 3));
    // The value differs from the normal 1, so a manager that restored a scale it had never changed
    // would be caught.
    eng().clock().SetTimeScale(0.5f);  // the game's own slow motion at that moment
    RunFor(0.2);
    EXPECT_EQ(eng().clock().timeScale(), 0.5f);
    EXPECT_EQ(log.Count(LogLevel::Info, "AppOpenAdManager: Failed to present the ad (reason: Presenting failed)"), 1);
    EXPECT_FALSE(manager->IsAdAvailable());
    // The start-up load and the one set off by the failed show.
    EXPECT_EQ(AppOpen().loads().size(), 2u);
}

TEST_F(AppOpenAdManagerTest, InTestModeNoRealAdIsShownAndTheAdStaysLoaded) {
    AppOpen().ScriptLoad({true, 1.0});
    // Set before the start, so that it already holds when the ad arrives inside the splash window.
    // Neither that moment nor the later Foreground may show it.
    eng().device().SetTestMode(true);
    StartAppOpen();
    RunFor(2);
    Foreground();
    EXPECT_EQ(AppOpen().shows(), 0);
    EXPECT_TRUE(manager->IsAdAvailable());
    EXPECT_EQ(eng().clock().timeScale(), 1.0f);
    EXPECT_EQ(AppOpenEvents(), std::vector<std::string>{"app_open_ads_loaded"});
}

TEST_F(AppOpenAdManagerTest, AdmobMediationLeavesTheServiceUnstartedAndNoSettingsMeansNoAds) {
    struct Case {
        const char* name;
        std::optional<nlohmann::json> settings;
    };
    nlohmann::json admob = TestSettings();
    admob["mediationType"] = 1;
    // A usable unit id is present, so the mediation type alone is what keeps the service from
    // starting.
    admob["admobAppOpenID"] = {{{"placement", 0}, {"adsIds", {"unit-a"}}}};
    for (const Case& c : std::vector<Case>{{"Admob mediation", admob}, {"no settings asset", std::nullopt}}) {
        SCOPED_TRACE(c.name);
        Restart();
        // A member of the wrong type makes the asset unreadable: no settings.
        eng().assets().Put("BrelvoSettings", c.settings ? *c.settings : nlohmann::json{{"mediationType", "x"}});
        StartAppOpen();
        // Outlasts the splash window of 5 s, which has to close even if no ad service was started.
        RunFor(6);
        Foreground();
        EXPECT_EQ(AppOpen().starts(), 0);
        EXPECT_TRUE(AppOpen().loads().empty());
        EXPECT_TRUE(manager->splAdsShowed) << "the splash window still closes";
    }
}

}  // namespace servicestest
