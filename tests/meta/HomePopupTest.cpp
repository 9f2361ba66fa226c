// The home view inside the battle menu's home content: what its first show
// opens (and holds back), when the daily gift opens by itself, the limited
// offer's countdown across restarts and purchases, the buy-next-hero button,
// the world row, the play button, and the buttons that open the meta game's
// popups (one of which has no screen at all).
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <string>
#include <vector>

#include "data/AchivementController.h"
#include "data/CharacterConfig.h"
#include "data/GameConfiguration.h"
#include "engine/DelayedCalls.h"
#include "engine/Log.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Image.h"
#include "framework/ui/ScrollSnapRect2.h"
#include "meta/IAPShopPopup.h"
#include "meta/StarterPackButtonController.h"
#include "tests/meta/HomeFixture.h"

namespace hometest {

using engine::DateTime;

// Adds two observers to the home fixture: the limited offer's countdown as the player reads it,
// and a count of posted events by id. The tests set the saved state first and then call
// ReopenHome, because the view reads that state during its first show, inside the two frames that
// OpenHome runs.
class HomePopupTest : public HomeTest {
protected:
    // The limited-offer button's countdown text.
    std::string Countdown() {
        engine::Transform* button = Find("StarterPackButton");
        auto* countdown = button ? button->gameObject().GetComponent<StarterPackButtonController>() : nullptr;
        return countdown ? TextOf(countdown->timeText) : "<none>";
    }
    // Uses find, since operator[] would insert an entry and cannot be called on a const map. An id
    // that was not posted reads as 0.
    int Posts(EventID id) const {
        auto it = posts.find(id);
        return it == posts.end() ? 0 : it->second;
    }
    void CountPosts(EventID id) {
        // The callback holds a raw pointer to the test, so it must not outlive it; TearDown drops
        // the listeners through ClearAllListener. Counting starts here, and earlier posts are not
        // seen.
        EventDispatcher::RegisterListener(id, EventCallback(nullptr, "home-test", [this, id](engine::Component*, const std::any&) {
                                              ++posts[id];
                                          }));
    }
    // Filled by the listeners of CountPosts. Clearing it starts a new count and leaves the
    // listeners registered.
    std::map<EventID, int> posts;
};

// ---- First show -------------------------------------------------------------------

TEST_F(HomePopupTest, FirstShowOpensOneOfferAndHoldsTheLotteryAndTheDailyGiftBehindIt) {
    struct Case {
        const char* name;
        bool heroNews, skinNews, tutorial;
        int level;  // 9 is a lottery level, 7 is not; both let the daily gift open
        std::vector<std::string> opened;
        bool heroNewsAfter, skinNewsAfter;
        int lotteryShownAfter;
    };
    const std::string hero(GlobalUIInfo::NewCharacterPopup), skin(GlobalUIInfo::NewSkinPopup),
        lottery(GlobalUIInfo::LotteryPopup), daily(GlobalUIInfo::DailyRewardPopup);
    // The rows give the order of precedence: a hero comes before a skin, and either holds back
    // both the lottery and the daily gift. With neither, level index 9 opens the lottery, and the
    // daily gift follows unless the skin tutorial is on. With hero and skin both won, the hero's
    // flag is used up and the skin's stays set for the next show.
    const std::vector<Case> cases = {
        {"hero and skin won", true, true, false, 7, {hero}, false, true, 0},
        {"skin won", false, true, false, 7, {skin}, false, false, 0},
        {"hero won on a lottery level", true, false, false, 9, {hero}, false, false, 0},
        {"skin won on a lottery level", false, true, false, 9, {skin}, false, false, 0},
        {"tutorial on a lottery level", false, false, true, 9, {lottery}, false, false, 9},
        {"tutorial and a skin won", false, true, true, 7, {skin}, false, false, 0},
        {"nothing won on a lottery level", false, false, false, 9, {lottery, daily}, false, false, 9},
        {"nothing won", false, false, false, 7, {daily}, false, false, 0},
    };
    ASSERT_NE(OpenHome(), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both news flags are static and outlive the view, so each case writes both of them; a
        // value left by the previous case would change what opens.
        HomePopup::newCharacterAvailable = c.heroNews;
        HomePopup::newSkin = c.skinNews;
        Data().SetCurrentLevel(c.level);
        // Takes back the mark of an earlier case. The tutorial row on level 9 leaves 9 here, while
        // the row after it expects 0.
        Data().SetLevelShowLottery(0);
        Data().SetDay(0);
        Data().SetSelectSkinTut(false);
        // The tutorial's skin differs from the one the first hero wears.
        Data().SetIdSelectSkinTut(c.tutorial ? Data().GetSkinByIdCharacter(0) + 1 : -1);
        HomePopup* view = ReopenHome();
        ASSERT_NE(view, nullptr);
        // One second is past the half-second delay of the daily gift, so a gift that was merely
        // late would still show up in the list.
        Run(1);
        // ReopenHome empties the list before the view opens, so this compares the popups of this
        // one show, in their order of opening.
        EXPECT_EQ(PopupProbe::Identifiers(), c.opened);
        EXPECT_EQ(HomePopup::newCharacterAvailable, c.heroNewsAfter);
        EXPECT_EQ(HomePopup::newSkin, c.skinNewsAfter);
        EXPECT_EQ(Data().LevelShowLottery(), c.lotteryShownAfter);
        EXPECT_EQ(view->isShowSelectSkinHome, c.tutorial);
        EXPECT_EQ(view->tutSelectSkinObject->activeSelf(), c.tutorial);
    }
    // The skin news kept by the first case is offered at the next first show.
    HomePopup::newSkin = true;
    // Level index 7 and the unclaimed day are still set from the last case, so the daily gift is
    // due here too. The expected list holds the skin alone because the offer keeps the gift back.
    Data().SetIdSelectSkinTut(-1);
    ReopenHome();
    Run(1);
    EXPECT_EQ(PopupProbe::Identifiers(), (std::vector<std::string>{skin}));
}

// Covers both ways out of the tutorial. The level index stays at 1 from SetUp, too low for the
// daily gift and not a lottery level, so the popup list at the end shows nothing but the result of
// the press.
TEST_F(HomePopupTest, TheSkinTutorialEndsWhenTheHeroButtonIsPressedOrTheSkinIsAlreadyWorn) {
    Data().SetSelectSkinTut(false);
    Data().SetIdSelectSkinTut(Data().GetSkinByIdCharacter(0));
    HomePopup* view = ReopenHome();
    // Already worn: done and saved, nothing shown.
    EXPECT_FALSE(view->isShowSelectSkinHome);
    // Finishing takes two saved values: the done flag goes to true and the skin id returns to -1.
    // The second half of the test has to set both back before the tutorial can show again.
    EXPECT_TRUE(Data().SelectSkinTut());
    EXPECT_EQ(Data().IdSelectSkinTut(), -1);
    EXPECT_FALSE(view->tutSelectSkinObject->activeSelf());

    Data().SetSelectSkinTut(false);
    Data().SetIdSelectSkinTut(Data().GetSkinByIdCharacter(0) + 1);
    view = ReopenHome();
    ASSERT_TRUE(view->isShowSelectSkinHome);
    // The hero button draws above the overlay in a sorting group of its own.
    auto* lifted = view->characterButton->GetComponent<engine::Canvas>();
    // The view adds this canvas for the length of the tutorial. After the press it must be gone,
    // or the hero button would keep drawing above whatever opens next.
    ASSERT_NE(lifted, nullptr);
    EXPECT_TRUE(lifted->overrideSorting());
    EXPECT_EQ(lifted->sortingOrder(), HomePopup::kTutorialSortingOrder);
    Press("CharacterButton");
    EXPECT_FALSE(view->isShowSelectSkinHome);
    EXPECT_FALSE(view->tutSelectSkinObject->activeSelf());
    EXPECT_EQ(view->characterButton->GetComponent<engine::Canvas>(), nullptr);
    EXPECT_EQ(PopupProbe::Identifiers(), (std::vector<std::string>{std::string(GlobalUIInfo::CharacterPopup)}));
}

// The rule has three parts: level index 4 or higher, fewer than seven gifts claimed, and no claim
// on the current local date. The rows change these one at a time around their limits.
TEST_F(HomePopupTest, TheDailyGiftOpensByItselfFromTheFifthLevelOnceADayHalfASecondAfterTheShow) {
    struct Case {
        const char* name;
        DateTime now;
        int level, claimed;
        DateTime lastClaim;  // local
        bool opens;
    };
    const DateTime april10 = TenUtc();
    // The month's end shows why the day of the month cannot be compared by size: from March 31 to
    // April 1 it drops from 31 to 1, though a new day has begun. The day of the year goes from 90
    // to 91.
    const std::vector<Case> cases = {
        {"level index 3, nothing claimed", april10, 3, 0, april10, false},
        {"level index 4, nothing claimed", april10, 4, 0, april10, true},
        {"claimed yesterday", april10, 6, 2, april10.AddDays(-1), true},
        {"claimed today", april10, 6, 2, april10, false},
        {"claimed on the 31st, still the 31st", DateTime::FromParts(2026, 3, 31, 18), 6, 2,
         DateTime::FromParts(2026, 3, 31, 9), false},
        {"claimed on the 31st, now the 1st", DateTime::FromParts(2026, 4, 1, 9), 6, 2,
         DateTime::FromParts(2026, 3, 31, 9), true},
        {"all seven claimed", april10, 6, 7, april10.AddDays(-1), false},
    };
    ASSERT_NE(OpenHome(), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng().device().clock().SetNow(c.now);
        Data().SetCurrentLevel(c.level);
        Data().SetDay(c.claimed);
        // The last claim is saved as two numbers, the day of the month and the day of the year.
        // For April 9, 2026 these are 9 and 99, and for April 10 they are 10 and 100.
        Data().SetFirstDay(c.lastClaim.day());
        Data().SetDayClamReward(c.lastClaim.dayOfYear());
        ReopenHome();
        // The two runs bracket the half-second delay: nothing may be open after 0.4 seconds, and
        // the gift must be there after 0.6.
        Run(0.4);
        EXPECT_TRUE(PopupProbe::openings.empty());
        Run(0.2);
        EXPECT_EQ(PopupProbe::Identifiers(),
                  c.opens ? std::vector<std::string>{std::string(GlobalUIInfo::DailyRewardPopup)}
                          : std::vector<std::string>{});
    }
}

TEST_F(HomePopupTest, ThePlayButtonsHighlightPlaysEveryFiveSeconds) {
    HomePopup* view = OpenHome();
    ASSERT_TRUE(view->fxButtonPlaySkeleton && view->fxButtonPlaySkeleton->valid());
    // Reads the name of the animation on track 0 and gives an empty string while no track is set,
    // which is how the highlight rests before its first play.
    auto playing = [&] {
        const auto* track = view->fxButtonPlaySkeleton->state.GetCurrent(0);
        return track ? track->name() : std::string();
    };
    Run(4.9);
    EXPECT_EQ(playing(), "");
    Run(0.2);
    EXPECT_EQ(playing(), HomePopup::kFxAnimation);
    // One call is still waiting after the first play, so the highlight will come round again, and
    // the calls do not pile up.
    EXPECT_EQ(engine::DelayedCalls::Of(eng()).Count(*view, HomePopup::kShowFXButtonPlay), 1);
}

// ---- Limited offer ----------------------------------------------------------------

TEST_F(HomePopupTest, TheLimitedOfferCountsDownFromItsFirstShowAcrossRestarts) {
    HomePopup* view = OpenHome();
    ASSERT_NE(view, nullptr);
    // The first show saves the current time as the offer's start. The remaining time is worked out
    // from this text on later openings, so the countdown survives a restart.
    EXPECT_EQ(Data().TimeEvent(), "2026-04-10 10:00:00");
    EXPECT_EQ(Countdown(), "24:00:00");
    EXPECT_TRUE(view->starterPackBtn->activeSelf());
    // The device clock stands still while frames run, so the drop from 24:00:00 to 23:59:59 comes
    // from the view's own one-second ticks. The extra hundredth makes sure the tick has passed.
    Run(1.01);
    EXPECT_EQ(Countdown(), "23:59:59");
    Run(1);
    EXPECT_EQ(Countdown(), "23:59:58");
    EXPECT_EQ(view->RunningSequences(HomePopup::kTimeCountDownEvent), 1);

    // Ten hours later the offer resumes from what is left of it.
    eng().device().clock().SetNow(TenUtc().AddHours(10));
    view = ReopenHome();
    EXPECT_EQ(Data().TimeEvent(), "2026-04-10 10:00:00");
    EXPECT_EQ(Countdown(), "14:00:00");
    EXPECT_EQ(view->RunningSequences(HomePopup::kTimeCountDownEvent), 1);

    // The last second: the button reads "Closed" and goes.
    eng().device().clock().SetNow(TenUtc().AddHours(24).AddSeconds(-1));
    view = ReopenHome();
    EXPECT_EQ(Countdown(), "00:00:01");
    Run(1.1);
    EXPECT_EQ(Countdown(), HomePopup::kClosedText);
    EXPECT_FALSE(view->starterPackBtn->activeSelf());
    EXPECT_EQ(view->RunningSequences(HomePopup::kTimeCountDownEvent), 0);

    // Once run out it stays out: the start is never written again.
    eng().device().clock().SetNow(TenUtc().AddDays(3));
    view = ReopenHome();
    EXPECT_FALSE(view->starterPackBtn->activeSelf());
    EXPECT_EQ(view->RunningSequences(HomePopup::kTimeCountDownEvent), 0);
    EXPECT_EQ(Data().TimeEvent(), "2026-04-10 10:00:00");
}

TEST_F(HomePopupTest, AStartThatDoesNotReadBackStartsTheOfferNow) {
    // A text that cannot be parsed as a time is treated like a missing start: it is overwritten
    // with the current time, and the full 24 hours begin.
    Data().SetTimeEvent("yesterday-ish");
    ReopenHome();
    EXPECT_EQ(Data().TimeEvent(), "2026-04-10 10:00:00");
    EXPECT_EQ(Countdown(), "24:00:00");
}

TEST_F(HomePopupTest, BuyingEveryLimitedPackStopsTheCountdownAtOnce) {
    HomePopup* view = OpenHome();
    Run(1.01);
    struct Step {
        void (*buy)(bool);
        EventID event;
        bool buttonShown;
        int countdowns;
    };
    // The countdown is shared by the four packs. It keeps running through the first three
    // purchases, and the fourth ends it.
    const std::vector<Step> steps = {
        {API::SetIsRemoveStarterPack, EventID::BuyStarterPack, false, 1},
        {API::SetIsRemoveRamboPack, EventID::BuyRamboPack, false, 1},
        {API::SetIsRemoveWeaponPack, EventID::BuyWeaponPack, false, 1},
        {API::SetIsRemoveBillionarePack, EventID::BuyBillionarePack, false, 0},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("pack " + std::to_string(i + 1));
        // The purchase is recorded before its event is posted, so a listener that looks at the
        // flags finds the new state. No frame runs before the checks, which means the view has to
        // react within PostEvent itself.
        steps[i].buy(true);
        EventDispatcher::PostEvent(steps[i].event, nullptr);
        EXPECT_EQ(view->starterPackBtn->activeSelf(), steps[i].buttonShown);
        EXPECT_EQ(view->RunningSequences(HomePopup::kTimeCountDownEvent), steps[i].countdowns);
    }
    // A sequence that was still running would change this text twice in the next two seconds.
    const std::string frozen = Countdown();
    Run(2);
    EXPECT_EQ(Countdown(), frozen);
}

// ---- The buy-next-hero button ------------------------------------------------------

TEST_F(HomePopupTest, TheNextHeroIsBoughtOnlyWithEnoughDiamonds) {
    // Ten equal prices make the cost 50 whichever hero comes next, so the test does not depend on
    // the shipped price list or on the order of the heroes.
    remote["BuyCharacterConfig"]["ListPriceDiamondCharacter"] = std::vector<int>(10, 50);
    eng().assets().Put("RemoteDefaults", remote);
    for (EventID id : {EventID::UpdateData, EventID::UpdatePlayerStats}) CountPosts(id);
    struct Case {
        int64_t diamonds;
        bool bought;
    };
    // One diamond short and the exact price. The refused case must run first: it leaves the hero
    // locked, so the second case can buy one.
    for (const Case& c : {Case{49, false}, Case{50, true}}) {
        SCOPED_TRACE(c.diamonds);
        // Also closes the store that the refused purchase opened; otherwise it would still be
        // showing when the second case checks that no store opens.
        ReopenHome();
        const int id = Data().NextIdCharacterCanUnlock();
        ASSERT_NE(id, -1);
        const CharConfig* config = Data().GetConfigCharaterById(id);
        ASSERT_NE(config, nullptr);
        EXPECT_TRUE(HomeButton("UnlockCharacterButton")->gameObject().activeSelf());
        EXPECT_EQ(TextOf(HomePopup::Instance()->diamondPriceUnlockCharacterText), "50");
        Data().SetDiamond(c.diamonds);
        // The three records are emptied after the balance is set and right before the press, so
        // what they hold afterwards comes from the purchase and not from the preparation.
        posts.clear();
        analytics->events.clear();
        AudioManager::mixBuffer.clear();
        Press("UnlockCharacterButton");
        Frames(30);

        EXPECT_EQ(Data().IsCharacterUnlocked(id), c.bought);
        EXPECT_EQ(Data().Diamond(), c.bought ? 0 : c.diamonds);
        // The stats event must come exactly once for a purchase and not at all for a refusal.
        // UpdateData has a lower bound instead, so further data updates within one purchase do not
        // matter.
        EXPECT_EQ(Posts(EventID::UpdatePlayerStats), c.bought ? 1 : 0);
        EXPECT_GE(Posts(EventID::UpdateData), c.bought ? 1 : 0);
        // The buffer still lists the sound after 30 frames because SetUp raised its clearing
        // delay.
        const bool yeah = std::find(AudioManager::mixBuffer.begin(), AudioManager::mixBuffer.end(), "Yeah") !=
                          AudioManager::mixBuffer.end();
        EXPECT_EQ(yeah, c.bought);
        const std::string_view key = AchivementController::BuyCharacterKey(config->type);
        ASSERT_FALSE(key.empty());
        EXPECT_EQ(AchivementController::Instance()->IsAchievementUnlocked(key), c.bought);
        // Short of diamonds the store opens on its diamond page.
        EXPECT_EQ(CanvasManager::IsPopupShow(GlobalUIInfo::IAPShopPopup), !c.bought);
        if (!c.bought) {
            EXPECT_EQ(IAPShopPopup::I()->scrollSnapRect->currentPage(), IAPShopPopup::kDiamondPage);
        }
        const auto sent = analytics->Named("user_diamond_skin_purchase");
        if (c.bought) {
            ASSERT_EQ(sent.size(), 1u);
            const Brelvo::Analytics::AnalyticsParameters expected = {
                {"pack_id", GameConfiguration::GetNameCharById(id, 0)}, {"level", Data().CurrentLevel()}};
            EXPECT_EQ(sent[0].parameters, expected);
            // The button moves on to the next hero (or goes with the last).
            EXPECT_EQ(HomeButton("UnlockCharacterButton")->gameObject().activeSelf(),
                      Data().NextIdCharacterCanUnlock() != -1);
        } else {
            EXPECT_TRUE(sent.empty());
        }
    }
}

TEST_F(HomePopupTest, TheBuyHeroButtonHidesWhenEveryHeroIsOwned) {
    OpenHome();
    // The heroes are unlocked directly in the saved data, without the buy button. The event posted
    // below then makes the view look again for a next hero and find none.
    for (int id : GameConfiguration::listIDCharacter) {
        Data().SetCharacterAvailable(id);
        Data().UnlockCharacter(id);
    }
    EventDispatcher::PostEvent(EventID::UpdatePlayerStats, nullptr, std::any(CharacterNameType::Pistol));
    EXPECT_FALSE(HomeButton("UnlockCharacterButton")->gameObject().activeSelf());
    const int64_t diamonds = Data().Diamond();
    // Called directly, since a hidden button cannot be clicked. With no next hero the handler must
    // return before it spends diamonds or opens the store for lack of them.
    HomePopup::Instance()->ButtonUnlockCharacterClick();
    EXPECT_EQ(Data().Diamond(), diamonds);
    EXPECT_FALSE(CanvasManager::IsPopupShow());
}

// ---- World row --------------------------------------------------------------------

TEST_F(HomePopupTest, TheWorldRowNeverLeadsPastTheHighestLevelStarted) {
    struct Case {
        int level, unlocked;
        bool shown;
        std::string text;
        bool next, previous;
    };
    // Forward needs a level index below the highest one started, back needs an index above 1. So 2
    // of 5 allows both, 5 of 5 only back, and 1 of 1 neither. An index beyond the highest, 6 of 5,
    // still shows its own number but cannot go forward.
    const std::vector<Case> cases = {
        {1, 1, true, "WORLD 1", false, false},
        {2, 5, true, "WORLD 2", true, true}, {5, 5, true, "WORLD 5", false, true},
        {6, 5, true, "WORLD 6", false, true},
    };
    ASSERT_NE(OpenHome(), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " of " + std::to_string(c.unlocked));
        Data().SetLevelUnlocked(c.unlocked);
        Data().SetCurrentLevel(c.level);
        HomePopup* view = ReopenHome();
        EXPECT_EQ(view->worldObject->activeSelf(), c.shown);
        if (c.shown) {
            EXPECT_EQ(TextOf(view->worldText), c.text);
        }
        EXPECT_EQ(view->nextWorldBtn->interactable(), c.next);
        EXPECT_EQ(view->nextWorldDisplayImage->sprite(), c.next ? view->arrowAvailable : view->arrowNotAvailable);
        EXPECT_EQ(view->preWorldBtn->interactable(), c.previous);
        EXPECT_EQ(view->preWorldDisplayImage->sprite(), c.previous ? view->arrowAvailable : view->arrowNotAvailable);
        // A switch the row does not allow does nothing, even called directly.
        const int builds = sceneBuilds;
        // The handler has to check the limits itself and not rely on the disabled button. The two
        // frames give a wrongly started scene load time to show in sceneBuilds.
        if (!c.next) view->SelectWorld(true);
        if (!c.previous) view->SelectWorld(false);
        Frames(2);
        EXPECT_EQ(Data().CurrentLevel(), c.level);
        EXPECT_EQ(sceneBuilds, builds);
        // A refused switch must not use up the one switch that a view is allowed.
        EXPECT_TRUE(view->canChangeWorld);
    }
    // The first level never shows the home content; its row would be hidden.
    Data().SetCurrentLevel(0);
    Data().SetLevelUnlocked(0);
    // The row is refreshed by hand on the view that is already open, because reopening the menu at
    // level index 0 would not land on the home content.
    HomePopup::Instance()->CheckButtonSelectWorld();
    EXPECT_FALSE(HomePopup::Instance()->worldObject->activeSelf());
    EXPECT_FALSE(HomePopup::Instance()->nextWorldBtn->interactable());
    EXPECT_FALSE(HomePopup::Instance()->preWorldBtn->interactable());
}

TEST_F(HomePopupTest, OneWorldSwitchPerViewReloadsTheSceneOnTheHomeContent) {
    Data().SetLevelUnlocked(5);
    Data().SetCurrentLevel(2);
    ReopenHome();
    // The number of scene builds so far, taken after the view has opened, so the later difference
    // counts the reload alone.
    const int builds = sceneBuilds;
    Press("NextWorldButton");
    Press("PrevWorldButton");  // the view has had its switch
    // The level moves from 2 to 3 at once, before the scene reloads. Had the second press counted
    // as well, it would be back at 2.
    EXPECT_EQ(Data().CurrentLevel(), 3);
    EXPECT_TRUE(GameplayMenu::isHome);
    Run(2);
    EXPECT_EQ(sceneBuilds, builds + 1);
    EXPECT_EQ(Data().CurrentLevel(), 3);
}

// ---- Play and the popups -------------------------------------------------------------

TEST_F(HomePopupTest, PlayStartsTheLevelInThisSceneWithoutReloadingIt) {
    struct Case {
        int level;
        std::string caption;
    };
    ASSERT_NE(OpenHome(), nullptr);
    // The caption is the level index plus one, capped at 100: index 9 reads "LEVEL 10", 99 reads
    // "LEVEL 100", and 100 reads "LEVEL 100" as well.
    for (const Case& c : {Case{9, "LEVEL 10"}, Case{99, "LEVEL 100"}, Case{100, "LEVEL 100"}}) {
        SCOPED_TRACE(c.caption);
        // The flag is static and the previous case leaves it true, so without this reset the check
        // after the press would prove nothing.
        GameplayMenu::isGamePlay = false;
        Data().SetCurrentLevel(c.level);
        HomePopup* view = ReopenHome();
        EXPECT_EQ(TextOf(view->levelBtnPlayText), c.caption);
        const int builds = sceneBuilds;
        // Press invokes the click listeners directly, so a lottery or daily gift that opens over
        // the view at these levels does not block it.
        Press("PlayButton");
        Run(1);
        EXPECT_TRUE(GameplayMenu::isGamePlay);
        EXPECT_FALSE(menu->menuContent->activeSelf());
        EXPECT_EQ(sceneBuilds, builds);
    }
}

TEST_F(HomePopupTest, EachButtonOpensItsPopup) {
    struct Case {
        const char* button;
        std::string_view popup;
        std::vector<int> page;  // the int parameter, when one is given
    };
    const std::vector<Case> cases = {
        {"ItemShopButton", GlobalUIInfo::ShopItemIngamePopup, {}},
        {"AchievementButton", GlobalUIInfo::AchievementPopup, {}},
        {"PersonalButton", GlobalUIInfo::PersonalPopup, {}},
        {"DailyButton", GlobalUIInfo::DailyRewardPopup, {}},
        {"SpinButton", GlobalUIInfo::SpinPopup, {}},
        {"SelectLevelButton", GlobalUIInfo::SelectLevelPopup, {}},
        {"DecorButton", GlobalUIInfo::DecorPopup, {}},
        {"CharacterButton", GlobalUIInfo::CharacterPopup, {}},
    };
    Data().SetCurrentLevel(2);  // no daily gift of its own
    // A hero other than the first, so that the reset to 0 made by the hero button can be seen
    // after the loop.
    Data().SetCharacterType(4);
    ReopenHome();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Leaves a single opening to check for each button; the popup itself is closed at the end
        // of the round so that it does not stay under the next one.
        PopupProbe::openings.clear();
        Press(c.button);
        ASSERT_EQ(PopupProbe::openings.size(), 1u);
        EXPECT_EQ(PopupProbe::openings[0].identifier, c.popup);
        EXPECT_TRUE(PopupProbe::openings[0].params.empty());
        CanvasManager::PopAllLayer(eUILayer::Popup);
    }
    EXPECT_EQ(Data().CharacterType(), 0);  // the roster opens on the first hero

    // The store: on the page it showed last, or on the limited packs.
    Press("StoreButton");
    ASSERT_TRUE(CanvasManager::IsPopupShow(GlobalUIInfo::IAPShopPopup));
    EXPECT_EQ(IAPShopPopup::I()->scrollSnapRect->currentPage(), 0);
    // Turns the store to another page before it closes. The next press must open it there, which
    // shows that the page is remembered beyond the popup's closing.
    IAPShopPopup::I()->SelectPage(IAPShopPopup::kCoinPage);
    CanvasManager::PopAllLayer(eUILayer::Popup);
    Press("StoreButton");
    EXPECT_EQ(IAPShopPopup::I()->scrollSnapRect->currentPage(), IAPShopPopup::kCoinPage);
    CanvasManager::PopAllLayer(eUILayer::Popup);
    // The limited-offer button asks for its own page and so overrides the remembered coin page.
    Press("StarterPackButton");
    EXPECT_EQ(IAPShopPopup::I()->scrollSnapRect->currentPage(), IAPShopPopup::kLimitedPage);
}

TEST_F(HomePopupTest, APopupWithoutAScreenIsLoggedAndNothingOpens) {
    // At this level no daily gift opens, so the check that no popup is showing tests the failed
    // opening alone.
    Data().SetCurrentLevel(2);
    ReopenHome();
    engine::LogCapture log;
    Press("BossListButton");
    EXPECT_EQ(log.CountContaining(engine::LogLevel::Warning, std::string(GlobalUIInfo::BossListPopup)), 1);
    EXPECT_FALSE(CanvasManager::IsPopupShow());
    // The view goes on.
    Press("ItemShopButton");
    EXPECT_TRUE(CanvasManager::IsPopupShow(GlobalUIInfo::ShopItemIngamePopup));
}

// ---- Top bar ------------------------------------------------------------------------

TEST_F(HomePopupTest, TheBalanceButtonsTurnAnOpenStoreInsteadOfOpeningASecondOne) {
    Data().SetCurrentLevel(2);
    ReopenHome();
    // Counts the stores among the opened screens. Asking whether the store is showing would give
    // the same answer for one and for two.
    auto openStores = [] {
        int n = 0;
        for (BaseUIMenu* m : CanvasManager::GetAllOpenedUI())
            if (m->UIIdentifier == GlobalUIInfo::IAPShopPopup) ++n;
        return n;
    };
    Press("CoinButton");
    ASSERT_EQ(openStores(), 1);
    // The reference is used through both later presses, which works because the same store stays
    // open; the count of one after each press confirms it.
    ScrollSnapRect2& pages = *IAPShopPopup::I()->scrollSnapRect;
    EXPECT_EQ(pages.currentPage(), IAPShopPopup::kCoinPage);
    EXPECT_FALSE(pages.settling());  // a jump on opening
    Press("DiamondButton");
    EXPECT_EQ(openStores(), 1);
    // The current page names the target as soon as the turn begins, while the pages are still
    // moving.
    EXPECT_EQ(pages.currentPage(), IAPShopPopup::kDiamondPage);
    EXPECT_TRUE(pages.settling());  // a turn of the open store
    Press("CoinButton");
    // Gives the turn back to the coins time to finish, so the nearest page tells where the store
    // has come to rest.
    Run(1);
    EXPECT_EQ(openStores(), 1);
    EXPECT_EQ(pages.GetNearestPage(), IAPShopPopup::kCoinPage);

    CanvasManager::PopAllLayer(eUILayer::Popup);
    Press("SettingButton");
    ASSERT_EQ(PopupProbe::openings.size(), 1u);
    EXPECT_EQ(PopupProbe::openings[0].identifier, GlobalUIInfo::SettingPopup);
    // The settings popup gets exactly one parameter, a bool that is false. The any_cast throws if
    // the type changes, so the type is checked along with the value.
    ASSERT_EQ(PopupProbe::openings[0].params.size(), 1u);
    EXPECT_FALSE(std::any_cast<bool>(PopupProbe::openings[0].params[0]));
}

}  // namespace hometest
