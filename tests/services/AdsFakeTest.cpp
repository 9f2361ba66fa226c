// The test mode: panels stand in for the ads. A full-screen panel shows
// after the loading overlay, counts its seconds down on real time, offers
// its close only then, and its close answers the request once; pacing,
// overlaps and missing templates answer false at once; the banner panel
// shows at once with the banner flags; no ad service is asked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Sound.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "services/AdsFake.h"
#include "services/AdsFakeTemplate.h"
#include "services/framework/CanvasDetechBanner.h"
#include "tests/services/ServicesFixture.h"

namespace servicestest {

using Location = AnalyticID::LocationTracking;

// Runs the API in the device's test mode and follows a request from the loading overlay through
// the countdown to the close button and the answer. Answers collects what each callback receives,
// so a test can tell no answer, one answer and a repeated one apart. Prepare runs again on every
// Restart, which is why a test changes withTemplates first and restarts afterwards.
class AdsFakeTest : public ServicesTest {
protected:
    void Prepare() override {
        ServicesTest::Prepare();
        eng().device().SetTestMode(true);
        if (withTemplates) RegisterAdsFakeTemplates(eng());
        // A restart within a test must not carry over the posts of the run before.
        rewardPosts.clear();
        bannerPosts.clear();
        // The callbacks are tied to an object of the current world, so each preparation creates a
        // new one.
        listener_ = eng().world().CreateObject("Listener");
        EventDispatcher::RegisterListener(EventID::RewardAds,
                                          EventCallback(listener_, "reward", [this](engine::Component*, const std::any& p) {
                                              // The payload is a vector whose first element is the
                                              // flag; any_cast throws if the event carries another
                                              // type.
                                              rewardPosts.push_back(std::any_cast<std::vector<bool>>(p)[0]);
                                          }));
        EventDispatcher::RegisterListener(EventID::BannerShowing,
                                          EventCallback(listener_, "banner", [this](engine::Component*, const std::any& p) {
                                              bannerPosts.push_back(std::any_cast<std::vector<bool>>(p)[0]);
                                          }));
    }
    AdsFake* Panel() const { return api->fullScreenAdsFake.get(); }
    // The panel is made on demand, so it may still be null here. CloseShowing and Counter read it
    // directly and need it to exist.
    bool PanelShowing() const { return Panel() && Panel()->gameObject().activeInHierarchy(); }
    bool CloseShowing() const { return Panel()->closeButton->gameObject().activeInHierarchy(); }
    std::string Counter() const { return Panel()->timeText->text(); }
    float Volume() { return eng().audio().listenerVolume(); }
    // The counter texts seen until the close button shows.
    std::vector<std::string> CountDown() {
        std::vector<std::string> seen;
        while (!CloseShowing()) {
            if (seen.empty() || seen.back() != Counter()) seen.push_back(Counter());
            eng().step(kDt);
            // Far above the longest countdown of 8, this stops a counter that keeps changing
            // without offering its close.
            if (seen.size() > 20) break;
        }
        return seen;
    }

    bool withTemplates = true;
    std::vector<bool> rewardPosts;
    std::vector<bool> bannerPosts;
    engine::GameObject* listener_ = nullptr;
};

// Seconds(3) gives "3", "2", "1": the countdown is expected to skip "0" and go straight to its
// closing text.
std::vector<std::string> Seconds(int from) {
    std::vector<std::string> out;
    for (int s = from; s >= 1; --s) out.push_back(std::to_string(s));
    return out;
}

TEST_F(AdsFakeTest, EachFullScreenKindShowsItsTitleAndCountsItsSecondsOnRealTime) {
    struct Case {
        const char* name;
        AnalyticID::AdsType type;
        const char* title;
        int seconds;
        // The app open case runs at 0, where a countdown on game time would stand still.
        float timeScale;
    };
    const std::vector<Case> cases = {
        {"interstitial", AnalyticID::AdsType::interstitial, "Interstitial Ads", 6, 1},
        {"rewarded", AnalyticID::AdsType::rewarded, "Reward Ads", 8, 1},
        {"app open, game paused", AnalyticID::AdsType::app_open, "Appopen Ads", 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts afresh, so pacing, sound and panel from the one before have no effect.
        Restart();
        StartAndSettle(false);
        eng().clock().SetTimeScale(c.timeScale);
        Answers answers;
        const double start = Now();
        api->ShowAdsFake(c.type, answers.Callback(eng()));
        // The overlay first.
        EXPECT_TRUE(api->loadingObj->activeSelf());
        EXPECT_FALSE(PanelShowing());
        ASSERT_TRUE(RunUntil([this] { return PanelShowing(); }, 3));
        // The overlay lasts the configured loading time, give or take one frame, as the panel can
        // only be noticed at a step.
        EXPECT_NEAR(Now() - start, api->ApiInfor.TimeLoading, kDt + 1e-6);
        EXPECT_FALSE(api->loadingObj->activeSelf());
        EXPECT_EQ(Panel()->titleAds->text(), c.title);
        EXPECT_EQ(Volume(), 0.0f);
        const double shown = Now();
        EXPECT_EQ(CountDown(), Seconds(c.seconds));
        // Two frames of tolerance: one for the start of the count and one for its end.
        EXPECT_NEAR(Now() - shown, c.seconds, 2 * kDt + 1e-6);
        EXPECT_EQ(Counter(), "SUCCESSFULLY");
        EXPECT_EQ(Panel()->timeText->fontSize(), AdsFake::kDoneFontSize);
        // The end of the countdown alone gives no answer; that takes the close button.
        EXPECT_TRUE(answers.values.empty());

        Panel()->closeButton->onClick.Invoke();
        EXPECT_EQ(answers.values, std::vector<bool>{true});
        EXPECT_FALSE(PanelShowing());
        // The sound, muted while the panel was up, comes back with the close.
        EXPECT_EQ(Volume(), 1.0f);
        // A second tap (the handler called again) answers nothing more.
        Panel()->CloseButton();
        EXPECT_EQ(answers.values.size(), 1u);
    }
}

TEST_F(AdsFakeTest, ARewardedPanelIsARewardTheFacadeCreditsOnce) {
    StartAndSettle(false);  // no ads manager: the test mode needs none
    Answers answers;
    api->ShowReward(answers.Callback(eng()), Location::Revive);
    // A second request while the first waits is refused at once.
    Answers second;
    api->ShowReward(second.Callback(eng()), Location::Revive);
    EXPECT_EQ(second.values, std::vector<bool>{false});
    // 15 s covers the overlay and the 8 s rewarded countdown.
    ASSERT_TRUE(RunUntil([this] { return PanelShowing() && CloseShowing(); }, 15));
    Panel()->closeButton->onClick.Invoke();
    EXPECT_EQ(answers.values, std::vector<bool>{true});
    // One post for two requests: the refused one must not be announced as a reward.
    EXPECT_EQ(rewardPosts, std::vector<bool>{true});
    Frames(2, kDt);
    EXPECT_EQ(toast->toastText, "Success Reward");
    // The whole reward is handled without a call to the ad service.
    EXPECT_TRUE(Ads().calls().empty());
}

TEST_F(AdsFakeTest, AnInterstitialRefusedByThePacingAnswersFalseAndShowsNothing) {
    StartAndSettle();
    Answers first;
    api->ShowFull(first.Callback(eng()), Location::BackHome);
    ASSERT_TRUE(RunUntil([this] { return PanelShowing() && CloseShowing(); }, 15));
    Panel()->CloseButton();
    ASSERT_EQ(first.values, std::vector<bool>{true});

    // The panel restarted the pacing: a request 30 s later is refused.
    RunFor(30);
    Answers second;
    api->ShowFull(second.Callback(eng()), Location::BackHome);
    EXPECT_EQ(second.values, std::vector<bool>{false});
    // Longer than the overlay takes, so a panel that was merely delayed would have appeared by
    // now.
    RunFor(3);
    EXPECT_FALSE(PanelShowing());
    EXPECT_FALSE(api->loadingObj->activeSelf());

    // Past the interval it shows again, the same panel reused.
    AdsFake* panel = Panel();
    // The wait is the full configured interval on top of the time already passed, so the pacing
    // has certainly run out.
    RunFor(api->ApiInfor.InterstitialInterval);
    Answers third;
    api->ShowFull(third.Callback(eng()), Location::BackHome);
    ASSERT_TRUE(RunUntil([this] { return PanelShowing(); }, 3));
    // The same pointer as before: the panel was hidden by its close, not destroyed and made again.
    EXPECT_EQ(Panel(), panel);
    EXPECT_EQ(Ads().CountCalls("ShowInterstitial"), 0);
}

TEST_F(AdsFakeTest, ARequestWhileAPanelShowsIsAnsweredFalseAndTheShowingOneKeepsItsAnswer) {
    StartAndSettle(false);
    Answers first;
    api->ShowAdsFake(AnalyticID::AdsType::interstitial, first.Callback(eng()));
    ASSERT_TRUE(RunUntil([this] { return PanelShowing(); }, 3));
    Answers second;
    api->ShowAdsFake(AnalyticID::AdsType::app_open, second.Callback(eng()));
    // This refusal is given up to 3 s, whereas the second ShowReward above had to be answered
    // without any wait.
    ASSERT_TRUE(RunUntil([&] { return !second.values.empty(); }, 3));
    EXPECT_EQ(second.values, std::vector<bool>{false});
    // The refused request must not have put its own title on the panel already in use.
    EXPECT_EQ(Panel()->titleAds->text(), "Interstitial Ads");
    ASSERT_TRUE(RunUntil([this] { return CloseShowing(); }, 10));
    Panel()->CloseButton();
    EXPECT_EQ(first.values, std::vector<bool>{true});
}

TEST_F(AdsFakeTest, TheBannerPanelShowsAtOnceWithTheBannerFlagsAndKeepsTheSound) {
    StartAndSettle();
    engine::LogCapture log;
    api->ShowBanner(false, BannerPosition::Bottom, Location::none);
    AdsFake* banner = api->bannerAdsFake.get();
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(banner->gameObject().activeInHierarchy());
    EXPECT_EQ(banner->titleAds->text(), "Banner Ads");
    // A banner has no countdown: it starts in the finished state, with its close button already
    // active.
    EXPECT_EQ(banner->timeText->text(), "SUCCESSFULLY");
    EXPECT_TRUE(banner->closeButton->gameObject().activeSelf());
    EXPECT_EQ(Volume(), 1.0f);
    EXPECT_TRUE(API::IsBannerShowing);
    EXPECT_TRUE(CanvasDetechBanner::isShowBanner);
    EXPECT_EQ(bannerPosts, std::vector<bool>{true});
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "Show Banner: Bottom"), 1);

    api->HideBanner(false);
    EXPECT_FALSE(banner->gameObject().activeSelf());
    EXPECT_FALSE(API::IsBannerShowing);
    EXPECT_FALSE(CanvasDetechBanner::isShowBanner);
    // Each change is posted once, in order: true on showing, false on hiding.
    EXPECT_EQ(bannerPosts, (std::vector<bool>{true, false}));
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "Hide Banner"), 1);

    api->ShowBanner(false, BannerPosition::Bottom, Location::none);
    EXPECT_EQ(api->bannerAdsFake.get(), banner);  // made once, shown again
    EXPECT_TRUE(banner->gameObject().activeSelf());
    RunFor(1);
    // After a second to let a late call arrive, the service's own banner is still not visible.
    EXPECT_FALSE(Ads().bannerVisible());

    // Ads removed: nothing at all.
    Restart();
    // Set before the start, so the API finds the ads already removed when it comes up.
    StartProgress().SetRemoveAds(true);
    StartAndSettle();
    api->ShowBanner(false, BannerPosition::Bottom, Location::none);
    EXPECT_EQ(api->bannerAdsFake.get(), nullptr);
    EXPECT_FALSE(API::IsBannerShowing);
    EXPECT_TRUE(bannerPosts.empty());
}

TEST_F(AdsFakeTest, WithoutTheTemplatesEveryRequestStillAnswers) {
    // Prepare reads this flag during the restart, so it has to change first.
    withTemplates = false;
    Restart();
    StartAndSettle(false);
    engine::LogCapture log;
    Answers full;
    api->ShowAdsFake(AnalyticID::AdsType::interstitial, full.Callback(eng()));
    // The full-screen request fails only when its panel is due, so time has to run; the banner
    // below answers within the call.
    ASSERT_TRUE(RunUntil([&] { return !full.values.empty(); }, 3));
    EXPECT_EQ(full.values, std::vector<bool>{false});
    Answers banner;
    api->ShowAdsFake(AnalyticID::AdsType::banner, banner.Callback(eng()));
    EXPECT_EQ(banner.values, std::vector<bool>{false});
    // One warning for each of the two requests, so a failed panel is reported as well as answered.
    EXPECT_EQ(log.CountContaining(engine::LogLevel::Warning, "test panel could not be made"), 2);
}

}  // namespace servicestest
