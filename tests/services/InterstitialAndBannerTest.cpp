// Interstitials and the banner through the facade: when a request is
// refused at once, the pacing between full-screen ads, the answer of a shown
// or failed interstitial, and the banner flag with its `BannerShowing` posts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/services/ServicesFixture.h"

namespace servicestest {

using engine::services::AdShowScript;
using Location = AnalyticID::LocationTracking;

// Each refused row differs from the allowed row in one condition, so a failing row names the check
// that broke. The order inside the loop matters too: removed ads are part of the progress the
// services start with, while the interstitial switch and the reachability are changed on a facade
// that is already running.
TEST_F(ServicesTest, InterstitialIsRefusedAtOnceUnlessAllowed) {
    struct Case {
        const char* name;
        bool withAds;
        bool removeAds;
        bool useInterstitial;
        bool offline;
        bool shows;
    };
    const std::vector<Case> cases = {
        {"allowed", true, false, true, false, true},
        {"ads removed", true, true, true, false, false},
        {"interstitials switched off", true, false, false, false, false},
        {"offline", true, false, true, true, false},
        {"no ads manager", false, false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        StartProgress().SetRemoveAds(c.removeAds);
        StartAndSettle(c.withAds);
        // Set after the start because the facade's first frame puts its settings in force and
        // could overwrite an earlier value.
        api->ApiInfor.IsUseInterstitial = c.useInterstitial;
        if (c.offline) eng().device().SetReachability(engine::Reachability::NotReachable);

        Answers answers;
        api->ShowFull(answers.Callback(eng()), Location::BackHome);
        if (!c.shows) {
            // No frame has run since the request, so a refusal has to answer inside ShowFull. The
            // six seconds that follow would expose a second answer or an ad that shows late.
            EXPECT_EQ(answers.values, std::vector<bool>{false});
            RunFor(6);
            EXPECT_EQ(answers.values.size(), 1u);
            EXPECT_EQ(Ads().CountCalls("ShowInterstitial"), 0);
            continue;
        }
        EXPECT_TRUE(answers.values.empty());
        ASSERT_TRUE(RunUntil([&] { return !answers.values.empty(); }));
        EXPECT_EQ(answers.values, std::vector<bool>{true});
        // Answered when the ad closed, without a further wait.
        EXPECT_EQ(answers.times[0], *Ads().lastInterstitialEnd());
        EXPECT_EQ(Ads().CountCalls("ShowInterstitial"), 1);
    }
}

TEST_F(ServicesTest, InterstitialWithoutACallbackIsFine) {
    // Without an ads manager the request takes the refusal path, which answers inside the call and
    // so meets the null callback straight away.
    StartAndSettle(false);
    api->ShowFull(nullptr, Location::BackHome);
    RunFor(1);
    EXPECT_EQ(Ads().CountCalls("ShowInterstitial"), 0);
}

// The steps are all measured from the one impression of the first ad, so they must ascend. They
// also show that a refusal does not restart the pacing: if the refused request at 59 s did, the
// one at 60.5 s would come only 1.5 s later and be refused as well.
TEST_F(ServicesTest, InterstitialsArePacedByScaledGameTimeSinceTheLastImpression) {
    StartAndSettle();
    Answers first;
    api->ShowFull(first.Callback(eng()), Location::BackHome);  // the first request skips the pacing
    ASSERT_TRUE(RunUntil([&] { return !first.values.empty(); }));
    ASSERT_EQ(first.values, std::vector<bool>{true});
    const double impression = api->adsManager->_lastTimeShowInterstitial;

    struct Step {
        double gameSecondsSinceImpression;
        bool shows;
    };
    const std::vector<Step> steps = {{30, false}, {59, false}, {60.5, true}};
    for (const Step& step : steps) {
        // Whole frames are stepped, so the request goes out at the wanted time or less than one
        // frame after it.
        SCOPED_TRACE(step.gameSecondsSinceImpression);
        while (eng().clock().time() - impression < step.gameSecondsSinceImpression) eng().step(kDt);
        Answers answers;
        api->ShowFull(answers.Callback(eng()), Location::BackHome);
        if (step.shows) {
            EXPECT_TRUE(answers.values.empty());
            ASSERT_TRUE(RunUntil([&] { return !answers.values.empty(); }));
            EXPECT_EQ(answers.values, std::vector<bool>{true});
        } else {
            EXPECT_EQ(answers.values, std::vector<bool>{false});
        }
    }
    // The opening request and the one at 60.5 s; the two refused requests must not reach the ad
    // service.
    EXPECT_EQ(Ads().CountCalls("ShowInterstitial"), 2);
}

// The two failures answer at different moments. With nothing loaded the false arrives inside
// ShowFull; with a loaded ad that does not open it arrives in a later frame, so that case has to
// wait for it.
TEST_F(ServicesTest, InterstitialThatCannotShowAnswersFalse) {
    struct Case {
        const char* name;
        bool loads;
        bool opens;
        bool answeredInsideTheCall;
    };
    const std::vector<Case> cases = {
        {"no interstitial loaded", false, true, true},
        {"the interstitial fails to show", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        // Both scripts are in place before the services start, so a load made during start-up
        // already follows them.
        Ads().SetDefaultInterstitialLoad({c.loads, 0});
        AdShowScript show;
        show.opens = c.opens;
        Ads().ScriptInterstitialShow(show);
        StartAndSettle();
        Answers answers;
        api->ShowFull(answers.Callback(eng()), Location::Lose);
        if (!c.answeredInsideTheCall) {
            EXPECT_TRUE(answers.values.empty());
            ASSERT_TRUE(RunUntil([&] { return !answers.values.empty(); }));
        }
        EXPECT_EQ(answers.values, std::vector<bool>{false});
        // Another second of frames catches a failure that is reported twice.
        RunFor(1);
        EXPECT_EQ(answers.values.size(), 1u);
        // The showing mark must be down after a failed show as well, not just after an ad that
        // closed.
        EXPECT_FALSE(api->adsManager->interstitialAdShowing);
    }
}

// ---- Banner ---------------------------------------------------------------------

class BannerTest : public ServicesTest {
protected:
    void Prepare() override {
        ServicesTest::Prepare();
        posts.clear();
        // The listener object belongs to the current world, so it is made and registered again on
        // each Prepare, and the posts of an earlier run are dropped.
        listener_ = eng().world().CreateObject("Listener");
        EventDispatcher::RegisterListener(
            EventID::BannerShowing, EventCallback(listener_, "banner", [this](engine::Component*, const std::any& p) {
                // The cast throws std::bad_any_cast unless the payload is exactly a
                // std::vector<bool>, so this also pins the type that is posted.
                posts.push_back(std::any_cast<std::vector<bool>>(p));
            }));
    }
    std::vector<std::vector<bool>> posts;
    // Not owned here: the world creates the object.
    engine::GameObject* listener_ = nullptr;
};

// The flag and the visible banner are checked apart because they can differ. Before the mediation
// has started, an allowed request raises the flag and posts once, yet no banner is on screen half
// a second later.
TEST_F(BannerTest, ShowBannerSetsTheFlagAndPostsOnlyWhenAllowed) {
    struct Case {
        const char* name;
        bool withAds;
        bool removeAds;
        bool useBanner;
        bool settle;  // the mediation has started
        bool allowed;
        bool onScreen;
    };
    const std::vector<Case> cases = {
        {"allowed", true, false, true, true, true, true},
        {"allowed before the mediation started", true, false, true, false, true, false},
        {"banners switched off", true, false, false, true, false, false},
        {"ads removed", true, true, true, true, false, false},
        {"no ads manager", false, false, true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        StartProgress().SetRemoveAds(c.removeAds);
        if (c.settle) {
            StartAndSettle(c.withAds);
        } else {
            StartServices(c.withAds);
            Frames(1);  // the facade's first frame: settings in force
        }
        api->ApiInfor.IsUseBanner = c.useBanner;
        // Drops what start-up may have posted, so the comparison below covers ShowBanner alone.
        posts.clear();

        api->ShowBanner(false, BannerPosition::Bottom, Location::none);
        EXPECT_EQ(bool(API::IsBannerShowing), c.allowed);
        EXPECT_EQ(posts, c.allowed ? std::vector<std::vector<bool>>{{true}} : std::vector<std::vector<bool>>{});
        RunFor(0.5);
        EXPECT_EQ(Ads().bannerVisible(), c.onScreen);
        if (c.onScreen) {
            EXPECT_EQ(Ads().bannerSide(), engine::services::BannerSide::Bottom);
        }
    }
}

TEST_F(BannerTest, HideBannerWithAnAdsManagerClearsTheFlagAndPostsTwice) {
    StartAndSettle();
    api->ShowBanner(false, BannerPosition::Bottom, Location::none);
    RunFor(0.5);
    ASSERT_TRUE(Ads().bannerVisible());
    // Removes the {true} posted by ShowBanner; otherwise it would stand before the two {false}
    // entries.
    posts.clear();

    api->HideBanner(false);
    EXPECT_FALSE(API::IsBannerShowing);
    // Once by the ads manager, once by the facade.
    EXPECT_EQ(posts, (std::vector<std::vector<bool>>{{false}, {false}}));
    EXPECT_FALSE(Ads().bannerVisible());
}

TEST_F(BannerTest, HideBannerWithoutAnAdsManagerDoesNothing) {
    StartAndSettle(false);
    // Raised by hand because ShowBanner leaves it down when there is no ads manager. Starting from
    // true is what makes a wrongly cleared flag visible.
    API::IsBannerShowing = true;
    api->HideBanner(false);
    EXPECT_TRUE(API::IsBannerShowing);
    EXPECT_TRUE(posts.empty());
}

TEST_F(BannerTest, ABannerAtTheTopAfterOneAtTheBottomIsMadeAgain) {
    StartAndSettle();
    api->ShowBanner(false, BannerPosition::Bottom, Location::none);
    RunFor(0.5);
    api->ShowBanner(false, BannerPosition::Top, Location::none);
    RunFor(0.5);
    // The first show had nothing to destroy, so the single call belongs to the change of side.
    EXPECT_EQ(Ads().CountCalls("DestroyBanner"), 1);
    EXPECT_EQ(Ads().bannerSide(), engine::services::BannerSide::Top);
    EXPECT_TRUE(Ads().bannerVisible());
}

TEST_F(BannerTest, TheFlagStartsClearInEveryRun) {
    StartAndSettle();
    api->ShowBanner(false, BannerPosition::Bottom, Location::none);
    // Without a raised flag before the restart, the last check would pass even if nothing cleared
    // it. The flag is static, so it does not go away with the facade object.
    ASSERT_TRUE(API::IsBannerShowing);
    Restart();
    EXPECT_FALSE(API::IsBannerShowing);
}

}  // namespace servicestest
