// Rewarded ads through the facade: the answer comes 0.5 s of real time after
// the ad closed (also while the game is paused), failures answer at once,
// and every request gets exactly one answer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/services/ServicesFixture.h"

namespace servicestest {

using engine::services::AdShowScript;
using engine::services::RewardTiming;
using Location = AnalyticID::LocationTracking;

// Requests rewarded ads through ShowReward() and follows the outcome to the callback, the
// RewardAds and UpdateData events, the toast and the loading overlay. A test starts the services,
// scripts how the simulated ad will behave, asks for the ad and runs frames until Answers holds a
// value. The fixture listens to both events, so each outcome can be compared on every path, and a
// further second of running shows that no second answer follows.
class RewardedAdTest : public ServicesTest {
protected:
    void Prepare() override {
        ServicesTest::Prepare();
        // Prepare() runs again on each Restart() while the fixture object stays the same, so the
        // records of the case before have to be emptied here.
        rewardPosts_.clear();
        updatePosts_ = 0;
        listener_ = eng().world().CreateObject("Listener");
        // Makes a handler that appends each payload to the given list. It keeps a reference, so
        // the list has to be a member that outlives the registration. The payload must be exactly
        // a vector of bool, or any_cast throws.
        auto record = [this](std::vector<std::vector<bool>>& into) {
            return [&into](engine::Component*, const std::any& p) { into.push_back(std::any_cast<std::vector<bool>>(p)); };
        };
        EventDispatcher::RegisterListener(EventID::RewardAds, EventCallback(listener_, "reward", record(rewardPosts_)));
        EventDispatcher::RegisterListener(EventID::UpdateData,
                                          EventCallback(listener_, "update", [this](engine::Component*, const std::any&) {
                                              ++updatePosts_;
                                          }));
    }

    engine::GameObject* listener_ = nullptr;
    // One inner list for each post: {{true}} is a single post carrying a single value.
    std::vector<std::vector<bool>> rewardPosts_;
    int updatePosts_ = 0;
};

TEST_F(RewardedAdTest, ResultArrivesHalfASecondOfRealTimeAfterTheClose) {
    struct Case {
        const char* name;
        float timeScale;
        RewardTiming reward;
        // Seconds from the close to the reward event; it matters only in the AfterClose rows.
        double rewardAfterClose;
        bool expected;
    };
    // The 0.5 s wait leaves room for a late reward event: one at 0.3 s still turns the answer to
    // true, while one at 0.7 s finds false already delivered. The paused rows expect the same
    // results, because the wait runs on real time.
    const std::vector<Case> cases = {
        {"reward before the close", 1, RewardTiming::BeforeClose, 0, true},
        {"reward before the close, game paused", 0, RewardTiming::BeforeClose, 0, true},
        {"reward 0.3 s after the close still counts", 1, RewardTiming::AfterClose, 0.3, true},
        {"reward 0.3 s after the close, game paused", 0, RewardTiming::AfterClose, 0.3, true},
        {"reward 0.7 s after the close is too late", 1, RewardTiming::AfterClose, 0.7, false},
        {"no reward event", 1, RewardTiming::Never, 0, false},
        {"no reward event, game paused", 0, RewardTiming::Never, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        StartAndSettle();
        // Set after the services have settled, so that the start itself runs at normal speed and
        // only the ad meets the paused game.
        eng().clock().SetTimeScale(c.timeScale);
        AdShowScript show;
        show.length = 2;
        show.reward = c.reward;
        show.rewardAfterClose = c.rewardAfterClose;
        Ads().ScriptRewardedShow(show);

        Answers answers;
        api->ShowReward(answers.Callback(eng()), Location::SkipLevel);
        EXPECT_TRUE(answers.values.empty());  // nothing before the ad has played
        ASSERT_TRUE(RunUntil([&] { return !answers.values.empty(); }));
        ASSERT_TRUE(Ads().lastRewardedEnd().has_value());
        // Both times are real time, so the difference is meaningful at time scale 0 too. It may
        // exceed 0.5 s by one frame, since answers come only on frames.
        const double afterClose = answers.times[0] - *Ads().lastRewardedEnd();
        EXPECT_GE(afterClose, 0.5 - 1e-6);
        EXPECT_LE(afterClose, 0.5 + kDt + 1e-6);
        EXPECT_EQ(answers.values, std::vector<bool>{c.expected});
        // The paused game stays paused: the close restores the scale the ad found.
        EXPECT_EQ(eng().clock().timeScale(), c.timeScale);

        // Long enough for the reward event at 0.7 s to arrive after the answer was given; it must
        // neither change that answer nor add another.
        RunFor(1);
        EXPECT_EQ(answers.values.size(), 1u);  // exactly one answer
        EXPECT_EQ(rewardPosts_, (std::vector<std::vector<bool>>{{c.expected}}));
        // UpdateData is posted for a granted reward only, while RewardAds is posted for both
        // outcomes.
        EXPECT_EQ(updatePosts_, c.expected ? 1 : 0);
        EXPECT_EQ(toast->toastText, c.expected ? "Success Reward" : "Reward Failed");
        EXPECT_FALSE(api->loadingObj->activeSelf());
    }
}

TEST_F(RewardedAdTest, TheAdShowsAfterTheLoadingOverlayOfRealTime) {
    StartAndSettle();
    // With scaled time stopped, the ad can appear only if the overlay's wait runs on real time.
    eng().clock().SetTimeScale(0);
    Answers answers;
    const double asked = Now();
    api->ShowReward(answers.Callback(eng()), Location::Revive);
    EXPECT_TRUE(api->loadingObj->activeSelf());
    ASSERT_TRUE(RunUntil([&] { return Ads().CountCalls("ShowRewarded") == 1; }));
    // Compared with the facade's own TimeLoading, so the test holds for whatever overlay time is
    // configured.
    EXPECT_NEAR(Now() - asked, api->ApiInfor.TimeLoading, kDt + 1e-6);
    EXPECT_FALSE(api->loadingObj->activeSelf());
}

TEST_F(RewardedAdTest, FailuresAnswerFalseAtOnce) {
    struct Case {
        const char* name;
        bool withAds;
        bool available;
        bool opens;
        bool answeredInsideTheCall;
    };
    // The first two rows are refused before ShowReward() returns. The third gets as far as trying
    // to show the ad, so its failure arrives in a later frame.
    const std::vector<Case> cases = {
        {"no ads manager", false, true, true, true},
        {"no rewarded ad ready", true, false, true, true},
        {"the ad fails to show", true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        StartAndSettle(c.withAds);
        Ads().SetRewardedAvailable(c.available);
        AdShowScript show;
        show.opens = c.opens;
        Ads().ScriptRewardedShow(show);

        Answers answers;
        api->ShowReward(answers.Callback(eng()), Location::GetCoinAds);
        if (c.answeredInsideTheCall) {
            EXPECT_EQ(answers.values, std::vector<bool>{false});
        } else {
            ASSERT_TRUE(RunUntil([&] { return !answers.values.empty(); }));
            ASSERT_TRUE(Ads().lastRewardedEnd().has_value());
            // Answered in the frame the failure came, without the 0.5 s wait.
            EXPECT_EQ(answers.times[0], *Ads().lastRewardedEnd());
            EXPECT_EQ(answers.values, std::vector<bool>{false});
        }
        // Outlasts the 0.5 s wait of a normal close, so an answer wrongly scheduled after the
        // failure would show up as a second one.
        RunFor(1);
        EXPECT_EQ(answers.values.size(), 1u);
        EXPECT_EQ(rewardPosts_, (std::vector<std::vector<bool>>{{false}}));
        EXPECT_EQ(updatePosts_, 0);
        // The manager's own toast is replaced by the facade's.
        EXPECT_EQ(toast->toastText, "Reward Failed");
    }
}

TEST_F(RewardedAdTest, ASecondRequestWhileOneIsWaitingIsRefusedAndTheFirstKeepsItsAnswer) {
    StartAndSettle();
    Answers first, second;
    api->ShowReward(first.Callback(eng()), Location::SpinAds);
    RunFor(0.5);
    api->ShowReward(second.Callback(eng()), Location::Revive);
    // The refusal comes inside the call, with no frame in between, and must not disturb the first
    // request still in progress.
    EXPECT_EQ(second.values, std::vector<bool>{false});
    ASSERT_TRUE(RunUntil([&] { return !first.values.empty(); }));
    EXPECT_EQ(first.values, std::vector<bool>{true});
    // The refused request never reached the ad service; only the first one was shown.
    EXPECT_EQ(Ads().CountCalls("ShowRewarded"), 1);

    // Once answered, the next request plays again.
    Answers third;
    api->ShowReward(third.Callback(eng()), Location::Revive);
    ASSERT_TRUE(RunUntil([&] { return !third.values.empty(); }));
    EXPECT_EQ(third.values, std::vector<bool>{true});
    EXPECT_EQ(Ads().CountCalls("ShowRewarded"), 2);
}

TEST_F(RewardedAdTest, WithoutAMediationKeyEveryRequestStillAnswersFalseAtOnce) {
    // Without a key the mediation never starts: every request still answers.
    eng().assets().Put("BrelvoSettings", nlohmann::json{{"irsAppKey", ""}});
    engine::LogCapture log;
    StartServices();
    // Waits until the remote data has arrived, so that the log check and the request below meet
    // services that have finished starting.
    ASSERT_TRUE(RunUntil([] { return bool(FirebaseRemote::IsFirebaseGetDataCompleted); }));
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "BrelvoSettings IronsouceAppKey is EMPTY!!!"), 1);
    Answers answers;
    api->ShowReward(answers.Callback(eng()), Location::Win);
    EXPECT_EQ(answers.values, std::vector<bool>{false});
    EXPECT_EQ(Ads().CountCalls("Start"), 0);
}

}  // namespace servicestest
