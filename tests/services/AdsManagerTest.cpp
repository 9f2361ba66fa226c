// The ads manager over the scripted mediation: the analytics it reports for
// each step of an ad, the reload back-off after failures, the sound and time
// scale around a full-screen ad, impression revenue and in-world placements.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "engine/Sound.h"
#include "services/SetLayerAdmix.h"
#include "tests/services/ServicesFixture.h"

namespace servicestest {

using engine::services::AdImpression;
using engine::services::AdLoadScript;
using engine::services::AdShowScript;
using engine::services::AnalyticsParam;
using engine::services::RewardTiming;
using Location = AnalyticID::LocationTracking;

namespace {

// Strings pass through as they are and the other value types go through std::to_string, so an
// integer 3 reads "3" while a double 0.25 would read "0.250000".
std::string ParamText(const AnalyticsParam& p) {
    return std::visit(
        [](const auto& v) -> std::string {
            // The choice has to be made at compile time: the visitor is built for each type the
            // value can hold, and std::to_string has no overload for a string.
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>) {
                return v;
            } else {
                return std::to_string(v);
            }
        },
        p.value);
}

// One record as a row: "ads interstitial show_request Lose +level=3" for the
// "ads" events, "attribution Inter_Ready" for the attribution list, the bare
// name for other analytics events.
std::string Row(const engine::services::RecordingAnalytics::Record& r) {
    // Tested before the name, so that an attribution record gives the same short row whatever it
    // is called. Its parameters are left out of the row.
    if (r.service == "attribution") return "attribution " + r.name;
    if (r.name != "ads") return r.name;
    std::string row = "ads";
    for (const AnalyticsParam& p : r.params) {
        // The three known parameters appear as bare words and the others as +name=value, in the
        // order they were sent. A change in parameter order therefore changes the row and fails
        // the comparison.
        if (p.name == "type" || p.name == "state" || p.name == "location") {
            row += " " + ParamText(p);
        } else {
            row += " +" + p.name + "=" + ParamText(p);
        }
    }
    return row;
}

}  // namespace

class AdsManagerTest : public ServicesTest {
protected:
    // The rows of the events recorded since `mark` (an index in the record).
    std::vector<std::string> RowsSince(size_t mark) {
        std::vector<std::string> rows;
        const auto& all = Recorder().records();
        for (size_t i = mark; i < all.size(); ++i) {
            // Records of other kinds are dropped from the rows but still count towards `mark`,
            // which is an index in the full record.
            if (all[i].kind == "event" || all[i].kind == "ad_revenue") rows.push_back(Row(all[i]));
        }
        return rows;
    }
    float ListenerVolume() { return eng().audio().listenerVolume(); }
};

// Plays one interstitial and one rewarded ad in the same session and compares the complete lists
// of rows, so an extra, missing or swapped event fails as surely as a wrong one.
TEST_F(AdsManagerTest, EveryStepOfTheAdsIsReportedInOrder) {
    StartAndSettle();
    RunFor(1);
    // A banner moved to the top is made again, under its new placement.
    api->ShowBanner(false, BannerPosition::Top, Location::BackHome);
    // Gives the events of the moved banner time to land before the mark is taken, which keeps them
    // out of the interstitial's rows.
    RunFor(0.5);

    size_t mark = Recorder().records().size();
    AdShowScript inter;
    inter.length = 2;
    inter.clicks = 1;
    // The revenue is what brings the rows from ad_impression_mediation to ironsource_sdk. The
    // rewarded script below sets none, and its list has no such rows.
    inter.revenue = 0.25;
    // The script has to be in place before ShowFull, because the simulated service plays what was
    // queued when the show reaches it.
    Ads().ScriptInterstitialShow(inter);
    Answers interAnswers;
    api->ShowFull(interAnswers.Callback(eng()), Location::Lose, Brelvo::Analytics::AnalyticsParameters{{"level", 3}});
    ASSERT_TRUE(RunUntil([&] { return !interAnswers.values.empty(); }));
    // Half a second more, so that a row arriving after the answer would still be part of the
    // comparison.
    RunFor(0.5);
    const std::vector<std::string> interRows = {
        "ads interstitial show_request Lose +level=3",
        "attribution Inter_Ready",
        // Reloaded right after the show; load requests carry the banner's placement.
        "ads interstitial request BackHome",
        "ads interstitial show_success Lose +level=3",
        "Inter_Impression",
        "Ads_Impression",
        "attribution Inter_Impression",
        "attribution Ads_Impression",
        "ad_impression_mediation",
        "ad_impression",
        "ad_revenue_sdk",
        "attribution ironsource_sdk",
        "attribution Inter_Click",
        "attribution Ads_Click",
        "Inter_Click",
        "Ads_Click",
        "ads interstitial click Lose +level=3",
        "ads interstitial close Lose +level=3",
    };
    EXPECT_EQ(RowsSince(mark), interRows);
    // The vector holds one value per callback call, so this checks the result and also that the
    // answer came exactly once.
    EXPECT_EQ(interAnswers.values, std::vector<bool>{true});

    // A fresh mark keeps the interstitial's rows out of the rewarded list.
    mark = Recorder().records().size();
    AdShowScript reward;
    reward.length = 2;
    reward.clicks = 1;
    Ads().ScriptRewardedShow(reward);
    Answers rewardAnswers;
    api->ShowReward(rewardAnswers.Callback(eng()), Location::SkipLevel);
    ASSERT_TRUE(RunUntil([&] { return !rewardAnswers.values.empty(); }));
    // The order is not that of the interstitial: the impression rows come before show_success,
    // with attribution ahead of analytics, and a completed row stands between click and close.
    const std::vector<std::string> rewardRows = {
        "ads rewarded show_request SkipLevel",
        "attribution Reward_Impression",
        "attribution Ads_Impression",
        "Reward_Impression",
        "Ads_Impression",
        "ads rewarded show_success SkipLevel",
        "ads rewarded click SkipLevel",
        "ads rewarded completed SkipLevel",
        "ads rewarded close SkipLevel",
    };
    EXPECT_EQ(RowsSince(mark), rewardRows);
    EXPECT_EQ(rewardAnswers.values, std::vector<bool>{true});
}

TEST_F(AdsManagerTest, FailuresAreReportedWithTheAdsPlacement) {
    // Used up by the start-up load, so an interstitial is ready when the show is requested.
    Ads().ScriptInterstitialLoad({true, 0});
    StartAndSettle();
    RunFor(0.5);
    const size_t mark = Recorder().records().size();
    AdShowScript fails;
    fails.opens = false;
    Ads().ScriptInterstitialShow(fails);
    Ads().ScriptRewardedShow(fails);
    // Queued after the start-up load has taken its own script, so this failure goes to the reload
    // that the show request sets off.
    Ads().ScriptInterstitialLoad({false, 0});
    Answers inter;
    api->ShowFull(inter.Callback(eng()), Location::Lose);
    // The second ad is asked for only after the first has answered, otherwise the rows of the two
    // could mix.
    ASSERT_TRUE(RunUntil([&] { return !inter.values.empty(); }));
    Answers reward;
    api->ShowReward(reward.Callback(eng()), Location::SkipLevel);
    ASSERT_TRUE(RunUntil([&] { return !reward.values.empty(); }));
    // No banner was placed through ShowBanner here, so the reload request says none. Its failure
    // carries Lose, the placement of the interstitial just requested, and lands after show_failed.
    const std::vector<std::string> rows = {
        "ads interstitial show_request Lose",
        "attribution Inter_Ready",
        "ads interstitial request none",
        "ads interstitial show_failed Lose",
        "ads interstitial load_failed Lose",
        "ads rewarded show_request SkipLevel",
        "ads rewarded show_failed SkipLevel",
    };
    EXPECT_EQ(RowsSince(mark), rows);
    // A show that fails still answers, once, with false, so a caller waiting for the callback can
    // go on.
    EXPECT_EQ(inter.values, std::vector<bool>{false});
    EXPECT_EQ(reward.values, std::vector<bool>{false});
}

TEST_F(AdsManagerTest, InterstitialLoadFailuresBackOffAndTheBackOffResetsOnceOneIsReady) {
    // The start-up load and three reloads fail, the fourth reload succeeds;
    // the load after the next show fails again.
    for (int i = 0; i < 4; ++i) Ads().ScriptInterstitialLoad({false, 0});
    Ads().ScriptInterstitialLoad({true, 0});
    Ads().ScriptInterstitialLoad({false, 0});
    StartServices();

    std::vector<double> loadTimes;  // scaled game time of each load request
    // Adds the current time once for each load call not yet noted. It runs at each check of
    // RunUntil, so a time can be slightly late, which the upper bounds below allow for.
    auto track = [&] {
        while (static_cast<int>(loadTimes.size()) < Ads().CountCalls("LoadInterstitial"))
            loadTimes.push_back(eng().clock().time());
    };
    ASSERT_TRUE(RunUntil([&] {
        track();
        return loadTimes.size() >= 5;
    }, 60));
    ASSERT_TRUE(RunUntil([&] { return Ads().IsInterstitialReady(); }));
    // Without this reset the next failure would continue the old series of waits and start at 8 s
    // instead of 2 s.
    EXPECT_EQ(ads->retryAttempt, 0);

    Answers answers;
    api->ShowFull(answers.Callback(eng()), Location::Lose);
    ASSERT_TRUE(RunUntil([&] {
        track();
        return loadTimes.size() >= 7;
    }, 60));

    // The load right after the show (index 5) fails; its reload waits 2 s again.
    const std::vector<double> expectedGaps = {2, 4, 8, 8};
    // The indexing below reaches loadTimes[6], so a different count has to end the test here.
    ASSERT_EQ(loadTimes.size(), 7u);
    for (size_t i = 0; i < expectedGaps.size(); ++i) {
        SCOPED_TRACE(i);
        const double gap = loadTimes[i + 1] - loadTimes[i];
        EXPECT_GE(gap, expectedGaps[i] - 1e-6);
        // The retry can only happen on a frame, so up to three frames of delay are accepted. The
        // lower bound allows just for rounding.
        EXPECT_LE(gap, expectedGaps[i] + 3 * kDt);
    }
    // The gap between loads 4 and 5 is left unchecked, since it depends on when the show was
    // requested and not on the back-off.
    const double afterReset = loadTimes[6] - loadTimes[5];
    EXPECT_GE(afterReset, 2 - 1e-6);
    EXPECT_LE(afterReset, 2 + 3 * kDt);
}

TEST_F(AdsManagerTest, APausedGameDoesNotRetryALoadUntilItResumes) {
    Ads().ScriptInterstitialLoad({false, 0});
    StartAndSettle();
    eng().clock().SetTimeScale(0);
    // Counted after the pause has begun, so the comparison sees only loads made at time scale 0.
    const int loads = Ads().CountCalls("LoadInterstitial");
    // Far longer than the longest wait of 8 s, so a retry timed by real time would have shown up.
    RunFor(20);
    EXPECT_EQ(Ads().CountCalls("LoadInterstitial"), loads);
    eng().clock().SetTimeScale(1);
    // Covers the whole first wait of 2 s, even if none of it had passed before the pause.
    RunFor(2.2);
    EXPECT_EQ(Ads().CountCalls("LoadInterstitial"), loads + 1);
}

TEST_F(AdsManagerTest, AFullScreenAdSilencesTheSoundAndKeepsTheTimeScaleItFound) {
    struct Case {
        const char* name;
        bool rewarded;
        bool opens;
        float scaleAfter;  // the game sets 0.2 while the ad is up
    };
    const std::vector<Case> cases = {
        {"interstitial", false, true, 0.5f},
        {"rewarded", true, true, 0.5f},
        // No impression: the sound stays on, the time scale is left as it is.
        {"interstitial fails to show", false, false, 0.2f},
        {"rewarded fails to show", true, false, 0.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case needs a new session, because the wait below expects the first show call to
        // bring the count to exactly 1.
        Restart();
        StartAndSettle();
        // The scale the ad finds. An ad that opens has to bring back this 0.5 when it closes, and
        // not a fixed 1.
        eng().clock().SetTimeScale(0.5f);
        AdShowScript show;
        show.opens = c.opens;
        show.length = 2;
        if (c.rewarded) {
            Ads().ScriptRewardedShow(show);
        } else {
            Ads().ScriptInterstitialShow(show);
        }
        Answers answers;
        if (c.rewarded) {
            api->ShowReward(answers.Callback(eng()), Location::SkipLevel);
        } else {
            api->ShowFull(answers.Callback(eng()), Location::Lose);
        }
        const char* call = c.rewarded ? "ShowRewarded" : "ShowInterstitial";
        ASSERT_TRUE(RunUntil([&] { return Ads().CountCalls(call) == 1; }));
        // Silence is the sign that the ad is on screen. An ad that fails to open never silences
        // the sound, so waiting for it would time out.
        if (c.opens) {
            ASSERT_TRUE(RunUntil([&] { return ListenerVolume() == 0; }));
        }
        // Tells restoring from leaving alone: after an opened ad this 0.2 is overwritten by the
        // saved 0.5, after a failed one it must survive.
        eng().clock().SetTimeScale(0.2f);
        // Well within the ad's length of 2 s, so the answer must still be pending and the sound
        // still off.
        RunFor(0.2);
        if (c.opens) {
            EXPECT_TRUE(answers.values.empty());
            EXPECT_EQ(ListenerVolume(), 0);
        }
        ASSERT_TRUE(RunUntil([&] { return !answers.values.empty(); }));
        EXPECT_EQ(ListenerVolume(), 1);
        EXPECT_FLOAT_EQ(eng().clock().timeScale(), c.scaleAfter);
    }
}

TEST_F(AdsManagerTest, ImpressionRevenueGoesStraightToBothServices) {
    GameData& progress = StartProgress();
    StartAndSettle();
    // Levels are counted from 0 here and from 1 in the reports, so current level 4 is sent as
    // level 5.
    progress.SetCurrentLevel(4);
    const size_t mark = Recorder().records().size();
    // Calls the handler directly and runs no frame before the records are read, so the reports
    // must be written within this call.
    ads->ImpressionSuccessEvent(AdImpression{0.0125, "unityads", "rewarded_video", "SkipLevel"});

    // The impression's network fills both ad_source and ad_network. Platform and currency are
    // fixed values that the impression does not carry.
    const std::vector<AnalyticsParam> common = {
        {"ad_platform", std::string("ironsource")}, {"ad_source", std::string("unityads")},
        {"ad_network", std::string("unityads")},    {"ad_format", std::string("rewarded_video")},
        {"currency", std::string("USD")},           {"value", 0.0125},
    };
    // The level goes in front of the common parameters, and the comparison below depends on that
    // order.
    std::vector<AnalyticsParam> withLevel = {{"level", int64_t{5}}};
    withLevel.insert(withLevel.end(), common.begin(), common.end());
    struct Expected {
        const char* service;
        const char* kind;
        const char* name;
        std::vector<AnalyticsParam> params;
    };
    const std::vector<Expected> expected = {
        {"analytics", "event", "ad_impression_mediation", common},
        {"analytics", "event", "ad_impression", common},
        {"analytics", "event", "ad_revenue_sdk", withLevel},
        {"attribution", "ad_revenue", "ironsource_sdk",
         {{"amount", 0.0125},
          {"currency", std::string("USD")},
          {"network", std::string("unityads")},
          {"unit", std::string("rewarded_video")},
          {"placement", std::string("SkipLevel")}}},
    };
    const auto& records = Recorder().records();
    // Stops the test on a wrong count, as the loop would otherwise read past the end of the
    // records.
    ASSERT_EQ(records.size() - mark, expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        const auto& r = records[mark + i];
        EXPECT_EQ(r.service, expected[i].service);
        EXPECT_EQ(r.kind, expected[i].kind);
        EXPECT_EQ(r.name, expected[i].name);
        EXPECT_EQ(r.params, expected[i].params);
    }

    // An impression without a revenue value sends nothing at all.
    ads->ImpressionSuccessEvent(AdImpression{std::nullopt, "unityads", "banner", ""});
    EXPECT_EQ(Recorder().records().size(), mark + expected.size());
}

TEST_F(AdsManagerTest, InWorldPlacementsGoWhenAdsAreRemovedOrSwitchedOffRemotely) {
    struct Case {
        const char* name;
        bool removeAds;
        const char* gameConfig;  // the remote "GameConfig", or null
        bool stays;
    };
    // The placement stays only if ads are not removed and the switch is not a readable false. A
    // missing switch, or one that is a string instead of a boolean, counts as on.
    const std::vector<Case> cases = {
        {"ads on, no remote switch", false, nullptr, true},
        {"ads on, in-world ads on", false, R"({"useAdverty":true,"DiamondWin":2})", true},
        {"ads on, in-world ads off", false, R"({"useAdverty":false})", false},
        {"ads removed", true, R"({"useAdverty":true})", false},
        {"ads removed and in-world ads off", true, R"({"useAdverty":false})", false},
        {"unreadable switch keeps the placement", false, R"({"useAdverty":"no"})", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        // Has to be set before the services start, so that the value is there when they fetch the
        // remote settings.
        if (c.gameConfig) Remote().SetServerValue("GameConfig", c.gameConfig);
        GameData& progress = StartProgress();
        StartAndSettle();
        progress.SetRemoveAds(c.removeAds);
        engine::GameObject* board = eng().world().CreateObject("Billboard");
        // The raw pointer must not be used once frames have run, since the object may be destroyed
        // by then. The Ref turns false in that case, which is what the check reads.
        engine::Ref<engine::GameObject> boardRef(board);
        board->AddComponent<SetLayerAdmix>();
        RunFor(0.2);
        EXPECT_EQ(bool(boardRef), c.stays);
    }
}

}  // namespace servicestest
