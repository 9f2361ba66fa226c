// The facade's review check of won levels, the pack flags it reads and
// writes over the progress, when ads may show, the overlay's delayed hide,
// the self-hiding loading panel and the push-messaging handlers.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Preferences.h"
#include "engine/services/Review.h"
#include "services/LoadingPanel.h"
#include "tests/services/ServicesFixture.h"

namespace servicestest {

using engine::LogLevel;

// Checks facade state that lasts beyond one call: the win count and rated mark, the pack flags in
// the saved progress, the test mode, pending hides and the push token. Restart() stands for a new
// run on the same device, so stored values survive it, while TearDown() followed by SetUp() gives
// a fresh device with nothing stored. Store answers and delayed hides take effect only as frames
// run, so the tests look at the state both before and after advancing time.
class ReviewTest : public ServicesTest {
protected:
    engine::services::SimulatedReview& Review() { return Platform::ReviewSim(); }
    // One win popup: the check, then a frame for the store's answer.
    void Win() {
        api->RequestReview();
        Frames(2, kDt);
    }
};

TEST_F(ReviewTest, EveryFifthWinAsksTheStoreUntilAFlowWasLaunched) {
    struct Case {
        const char* name;
        int storedIsRated;             // -1: no value stored
        // Holds at most one number; an empty list means the store never hands out information.
        std::vector<int> storeUpFrom;  // wins from which the store hands out review information
        int wins;
        std::vector<int> asksAt;       // wins at which the store is asked
        int launches;
        bool ratedAfter;
    };
    // In "fails once, then answers" the store comes up at win 6: win 5 asks in vain, win 10 asks
    // and launches, and win 15 no longer asks because the rated mark is set. Without a service the
    // asks go on at 5, 10 and 15. Only a stored 1 counts as rated, so a stored 2 still asks at win
    // 5.
    const std::vector<Case> cases = {
        {"store answers", -1, {1}, 16, {5}, 1, true},
        {"no review service", -1, {}, 16, {5, 10, 15}, 0, false},
        {"fails once, then answers", -1, {6}, 16, {5, 10}, 1, true},
        {"already rated", 1, {1}, 12, {}, 0, true},
        {"a stored 2 is not rated", 2, {1}, 5, {5}, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh device for each case.
        TearDown();
        SetUp();
        // Written before the services start, as if an earlier run had left it. With -1 the key
        // stays absent, which is not the same as a stored 0.
        if (c.storedIsRated >= 0) eng().preferences().SetInt("IsRated", c.storedIsRated);
        StartAndSettle(false);
        std::vector<int> asked;
        for (int win = 1; win <= c.wins; ++win) {
            // Set again before every win, because the store may become available in the middle of
            // a case.
            Review().SetAvailable(!c.storeUpFrom.empty() && win >= c.storeUpFrom[0]);
            const int before = Review().requests();
            Win();
            // An ask shows as a rise of the request count, so asks that the store could not answer
            // are listed too.
            if (Review().requests() > before) asked.push_back(win);
        }
        EXPECT_EQ(asked, c.asksAt);
        EXPECT_EQ(static_cast<int>(Review().launches().size()), c.launches);
        EXPECT_EQ(API::IsRated(), c.ratedAfter);
        // Wins are counted on after the rating: "already rated" asks nothing and still ends at 12.
        EXPECT_EQ(API::WinCount(), c.wins);
        if (c.launches > 0) {
            EXPECT_EQ(eng().preferences().GetInt("IsRated", 0), 1);
        }
    }
}

TEST_F(ReviewTest, TheCountAndTheRatedMarkSurviveARestart) {
    StartAndSettle(false);
    Review().SetAvailable(true);
    // Stops one win short of the first ask.
    for (int i = 0; i < 4; ++i) Win();
    Restart();
    StartAndSettle(false);
    // The simulated store starts anew with each run, its request count included, so its
    // availability has to be set again after every Restart().
    Review().SetAvailable(true);
    Win();  // the fifth, counted across the runs
    EXPECT_EQ(Review().requests(), 1);
    ASSERT_EQ(Review().launches().size(), 1u);
    Restart();
    StartAndSettle(false);
    Review().SetAvailable(true);
    // Wins 6 to 10. The tenth would be due for an ask, but the rated mark read back from the last
    // run prevents it, while the count still reaches 10.
    for (int i = 0; i < 5; ++i) Win();
    EXPECT_EQ(Review().requests(), 0);
    EXPECT_EQ(API::WinCount(), 10);
}

TEST_F(ReviewTest, TheStoreIsAskedOnlyWhenTheAnswerIsAwaitedAndTheLogSaysRate) {
    StartAndSettle(false);
    Review().SetAvailable(true);
    engine::LogCapture log;
    // Four calls with no frame in between: the count rises inside the call and does not depend on
    // time passing.
    for (int i = 0; i < 4; ++i) api->RequestReview();
    api->RequestReview();
    // The answer comes at a later queue point, not inside the call.
    EXPECT_FALSE(API::IsRated());
    EXPECT_TRUE(Review().launches().empty());
    Frames(2, kDt);
    EXPECT_TRUE(API::IsRated());
    // Five calls but one line: "Rate" is logged for the win that asks, not for each check.
    EXPECT_EQ(log.Count(LogLevel::Info, "Rate"), 1);
}

// ---- Flags over the progress ------------------------------------------------

TEST_F(ServicesTest, PackFlagsReadAndWriteTheirOwnSavedField) {
    struct Case {
        const char* name;
        std::function<void(bool)> set;
        std::function<bool()> get;
        // Reads the field straight from the progress, past the facade. A setter and getter that
        // shared the wrong field would agree with each other, but not with this.
        std::function<bool(const GameData&)> saved;
    };
    const std::vector<Case> cases = {
        {"ads", API::SetIsRemoveAds, API::IsRemoveAds, [](const GameData& g) { return g.RemoveAds(); }},
        {"starter", API::SetIsRemoveStarterPack, API::IsRemoveStarterPack,
         [](const GameData& g) { return g.RemoveStartPack(); }},
        {"rambo", API::SetIsRemoveRamboPack, API::IsRemoveRamboPack,
         [](const GameData& g) { return g.RemoveRamboPack(); }},
        {"weapon", API::SetIsRemoveWeaponPack, API::IsRemoveWeaponPack,
         [](const GameData& g) { return g.RemoveWeaponSupportPack(); }},
        {"billionare", API::SetIsRemoveBillionarePack, API::IsRemoveBillionarePack,
         [](const GameData& g) { return g.RemoveBillionarePack(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();  // a fresh device
        GameData& data = StartProgress();
        c.set(true);
        EXPECT_TRUE(c.get());
        EXPECT_TRUE(c.saved(data));
        // Only its own field.
        int others = 0;
        // Both names come from the same table, so comparing the pointers is enough to skip the
        // case's own row.
        for (const Case& o : cases)
            if (o.name != c.name) others += o.saved(data) ? 1 : 0;
        EXPECT_EQ(others, 0);
        // Saved: a restart reads it back.
        Restart();
        StartProgress();
        EXPECT_TRUE(c.get());
    }
    // Without progress the reads are false and the writes go nowhere.
    TearDown();
    SetUp();
    for (const Case& c : cases) {
        c.set(true);
        EXPECT_FALSE(c.get()) << c.name;
    }
}

TEST_F(ServicesTest, AdsMayShowUnlessRemovedOrTheTestModeStandsInForThem) {
    struct Case {
        bool removeAds;
        bool testMode;
        bool disableAdsFake;
        bool canShow;
    };
    // Removed ads always win. Otherwise ads are blocked only when the test mode and DisableAdsFake
    // are both on: the first row has the flag set without the test mode and may show, the third
    // has both and may not.
    const std::vector<Case> cases = {
        {false, false, true, true}, {true, false, true, false}, {false, true, true, false},
        {false, true, false, true}, {true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.removeAds) + std::to_string(c.testMode) + std::to_string(c.disableAdsFake));
        Restart();
        // Written in every case, also when false, because saved progress survives Restart() and a
        // true from the row before would carry over.
        StartProgress().SetRemoveAds(c.removeAds);
        eng().device().SetTestMode(c.testMode);
        StartServices(false);
        api->DisableAdsFake = c.disableAdsFake;
        EXPECT_EQ(api->CanShowAds(), c.canShow);
    }
}

TEST_F(ServicesTest, ARewardedAdCountsAsLoadedOnlineInTestModeOrWhenTheManagerHasOne) {
    struct Case {
        const char* name;
        bool testMode;
        bool withAds;
        bool offline;
        bool loaded;
    };
    // Being offline overrules both a ready manager and the test mode. Online, the test mode needs
    // no manager, while a device without one never counts as loaded.
    const std::vector<Case> cases = {
        {"device, manager ready", false, true, false, true},
        {"device, offline", false, true, true, false},
        {"device, no manager", false, false, false, false},
        {"test mode, no manager", true, false, false, true},
        {"test mode, offline", true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        eng().device().SetTestMode(c.testMode);
        StartAndSettle(c.withAds);
        if (c.withAds) {
            // Waits until the ad is ready before the connection is cut, so that the offline row
            // fails for the connection and not for an ad still loading.
            ASSERT_TRUE(RunUntil([this] { return ads->IsRewardAdReady(); }));
        }
        if (c.offline) eng().device().SetReachability(engine::Reachability::NotReachable);
        EXPECT_EQ(api->IsRewardLoaded(), c.loaded);
    }
}

TEST_F(ServicesTest, TheTestModeIsOffUnlessTheDeviceSettingTurnsItOn) {
    EXPECT_FALSE(API::IsEditor());
    eng().device().SetTestMode(true);
    EXPECT_TRUE(API::IsEditor());
    // Unlike the preferences and the progress, the test mode does not last into the next run.
    Restart();
    EXPECT_FALSE(API::IsEditor());
}

// ---- Overlay and loading panel ------------------------------------------------

TEST_F(ServicesTest, TheOverlayHidesAfterTheLastDelayGivenOnScaledTime) {
    StartAndSettle(false);
    api->loadingObj->SetActive(true);
    const double start = eng().clock().time();
    api->DisableLoadingWithTime(2);
    RunFor(1);
    // Called at 1 s with a delay of 3 s, so the hide is due at 4 s and the first one, due at 2 s,
    // must not happen. The check after the next 1.5 s looks at 2.5 s, between the two.
    api->DisableLoadingWithTime(3);  // replaces the first wait
    RunFor(1.5);
    EXPECT_TRUE(api->loadingObj->activeSelf());  // the first wait would have hidden it by now
    ASSERT_TRUE(RunUntil([this] { return !api->loadingObj->activeSelf(); }, 5));
    // The hide falls on a frame, so it may come up to one frame late; the tiny extra allows for
    // rounding.
    EXPECT_NEAR(eng().clock().time() - start, 4.0, kDt + 1e-6);

    // Paused, the wait does not run out.
    api->loadingObj->SetActive(true);
    eng().clock().SetTimeScale(0);
    api->DisableLoadingWithTime(0.5f);
    // Three seconds of real time against a wait of 0.5 s: with the time scale at 0 none of it
    // counts.
    RunFor(3);
    EXPECT_TRUE(api->loadingObj->activeSelf());
    eng().clock().SetTimeScale(1);
    RunFor(0.6);
    EXPECT_FALSE(api->loadingObj->activeSelf());
}

TEST_F(ServicesTest, TheLoadingPanelHidesItselfTwentyScaledSecondsAfterEachShow) {
    engine::GameObject* panel = eng().world().CreateObject("LoadingPanel");
    panel->AddComponent<LoadingPanel>();
    // 19.9 s and then 0.2 s more bracket the 20 s limit, with the panel still shown before it and
    // hidden after it.
    RunFor(19.9);
    EXPECT_TRUE(panel->activeSelf());
    RunFor(0.2);
    EXPECT_FALSE(panel->activeSelf());

    // A new show starts a new wait; a hide and show in between restarts it.
    panel->SetActive(true);
    RunFor(10);
    panel->SetActive(false);
    panel->SetActive(true);
    // 25 s after the first show but only 15 s after the second, so the panel is still up. Another
    // 5.1 s makes 20.1 s from the second show and hides it.
    RunFor(15);
    EXPECT_TRUE(panel->activeSelf());
    RunFor(5.1);
    EXPECT_FALSE(panel->activeSelf());

    // Scaled time: a paused game keeps it.
    panel->SetActive(true);
    eng().clock().SetTimeScale(0);
    RunFor(30);
    EXPECT_TRUE(panel->activeSelf());
}

// ---- Push messaging ------------------------------------------------------------

TEST_F(ServicesTest, APushTokenIsKeptRaisedAndLoggedMasked) {
    StartAndSettle(false);
    std::vector<std::string> tokens;
    std::vector<std::string> messages;
    API::EventOnTokenReceived->Add([&](const std::string& t) { tokens.push_back(t); });
    API::EventOnMessageReceived->Add([&](const API::PushMessage& m) { messages.push_back(m.messageId); });
    engine::LogCapture log;
    API::OnTokenReceived("tok-secret-98765");
    API::OnMessageReceived({"m1", "sender", {{"k", "v"}}});
    EXPECT_EQ(std::string(API::FirebaseMessagingToken), "tok-secret-98765");
    EXPECT_EQ(tokens, std::vector<std::string>{"tok-secret-98765"});
    EXPECT_EQ(messages, std::vector<std::string>{"m1"});
    // Searches for the beginning of the token, so a line that printed only part of it would be
    // found as well. The masked form must appear once.
    EXPECT_EQ(log.CountContaining(LogLevel::Info, "tok-secret"), 0);
    EXPECT_EQ(log.CountContaining(LogLevel::Info, MaskSecret("tok-secret-98765")), 1);
    // A new run starts without the token or the subscribers.
    Restart();
    EXPECT_EQ(std::string(API::FirebaseMessagingToken), "");
    API::OnTokenReceived("next");
    // The second token arrives in the new run, but the handler added before the restart is gone,
    // so the list keeps its single entry.
    EXPECT_EQ(tokens.size(), 1u);
}

}  // namespace servicestest
