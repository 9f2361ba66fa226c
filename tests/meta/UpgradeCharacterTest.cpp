// The hero cards under the home view: upgrades for coins and for ads and
// the diamond unlock, each ending in the balances and the save file; the ad
// upgrade offered for the hero upgraded last once coins fall short; the
// upgrade tutorial ended by the first coin upgrade on its level; free heroes
// unlocked by their card; heroes won from a boss not sold on theirs; and
// the list's layout in the home view's bottom band.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "framework/text/AbbrevationUtility.h"
#include "meta/HeroCardFixture.h"

namespace upgradecharactertest {

using herocards::kAk47;
using herocards::kArcher;
using herocards::kPistol;
using herocards::kShotgun;

// Opens the card list on a prepared balance and roster, drives a card by taps or direct handler
// calls, and compares the live data, the save read back through Saved() and what the card
// displays. Prices come from GameConfiguration, so the expectations follow the configuration.
// State is set before OpenList because the cards are filled from it; changes made later reach a
// card only through an event or its own handler. Posted events, analytics and ad callbacks are
// recorded by the fixture and checked alongside.
class UpgradeCharacterTest : public herocards::HeroCardTest {
protected:
    // The price is looked up by the level being left: CoinPrice(id, 1) pays for going from level 1
    // to level 2.
    static int64_t CoinPrice(int id, int level) { return GameConfiguration::GetCoinUpgradeChar(id, level); }
    // Exact comparison, so a tint on any channel, alpha included, counts as not white.
    static bool White(const engine::Color& c) { return c.r == 1 && c.g == 1 && c.b == 1 && c.a == 1; }
};

// ---- Card actions ------------------------------------------------------------------

TEST_F(UpgradeCharacterTest, CardActionsEndInTheExpectedBalancesAndSave) {
    enum class Act { Coin, Ad, Unlock };
    const int64_t p1 = CoinPrice(kPistol, 1);
    const int64_t p2 = CoinPrice(kPistol, 2);
    const int64_t unlock = GameConfiguration::GetDiamondUnlockChar(kAk47);
    // With a rising price the two-tap case can tell a second charge at p2 from a second charge at
    // p1.
    ASSERT_GT(p2, p1);
    // A price of zero would make the "one diamond short" balance negative and let a purchase
    // without a charge pass.
    ASSERT_GT(unlock, 0);
    struct Case {
        const char* name;
        Act act;
        int64_t coins, diamonds;
        // This decides the offer: with too few coins the ad button replaces the coin button only
        // on the hero upgraded last. The "one coin short" case leaves it false so that the coin
        // button is still there to tap.
        bool upgradedLast;          // the Pistol was the hero upgraded last
        // After the first tap the button may be hidden or disabled, so a repeated tap has to call
        // the handler to test the handler's own guard.
        int taps;                   // the first on the button, the rest straight to its handler
        std::vector<bool> answers;  // the ads service's answers, in order
        // The ad rows keep 50 coins before and after, since an ad upgrade costs nothing.
        int64_t coinsAfter, diamondsAfter;
        int levelAfter;  // of the Pistol (Coin, Ad) or the Ak47 (Unlock; 0: not owned)
        // A coin shortage is expected to open page 3 and a diamond shortage page 2; an action that
        // succeeds opens none.
        std::vector<int> storePages;
        size_t adsAsked;
        const char* event;  // the analytics event of the action
        int events;
    };
    const char* coinEvent = "user_coin_spend_quickupgrade";
    const char* adEvent = "user_ads_quickupgrade";
    const char* unlockEvent = "user_diamond_character_purchase";
    // In the two-tap row the purse starts at p1 + p2 + 1; the first upgrade leaves p2 + 1, the
    // second leaves 1, and the Pistol stands at level 3. The rows with fixed purses need p1 to be
    // at most 1000 and the unlock price at most 500.
    const std::vector<Case> cases = {
        {"coins enough", Act::Coin, 1000, 0, false, 1, {}, 1000 - p1, 0, 2, {}, 0, coinEvent, 1},
        {"one coin short", Act::Coin, p1 - 1, 0, false, 1, {}, p1 - 1, 0, 1, {3}, 0, coinEvent, 0},
        {"exactly the price", Act::Coin, p1, 0, false, 1, {}, 0, 0, 2, {}, 0, coinEvent, 1},
        {"two taps, coins for both", Act::Coin, p1 + p2 + 1, 0, false, 2, {}, 1, 0, 3, {}, 0, coinEvent, 2},
        {"ad earned", Act::Ad, 50, 0, true, 1, {true}, 50, 0, 2, {}, 1, adEvent, 1},
        {"ad failed", Act::Ad, 50, 0, true, 1, {false}, 50, 0, 1, {}, 1, adEvent, 0},
        {"ad double tap", Act::Ad, 50, 0, true, 2, {true}, 50, 0, 2, {}, 1, adEvent, 1},
        {"ad answered twice", Act::Ad, 50, 0, true, 1, {true, true}, 50, 0, 2, {}, 1, adEvent, 1},
        {"unlock, diamonds enough", Act::Unlock, 0, 500, false, 1, {}, 0, 500 - unlock, 1, {}, 0, unlockEvent, 1},
        {"unlock, one diamond short", Act::Unlock, 0, unlock - 1, false, 1, {}, 0, unlock - 1, 0, {2}, 0, unlockEvent, 0},
        {"unlock, exactly the price", Act::Unlock, 0, unlock, false, 1, {}, 0, 0, 1, {}, 0, unlockEvent, 1},
        {"unlock double tap", Act::Unlock, 0, 500, false, 2, {}, 0, 500 - unlock, 1, {}, 0, unlockEvent, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one world, so a store page opened by a short case must not stay over the
        // next case's cards.
        CanvasManager::PopAllLayer(eUILayer::Popup);
        Data().SetCoin(c.coins);
        Data().SetDiamond(c.diamonds);
        SetLevel(kPistol, 1);
        // Puts the Ak47 back to available but not owned, even when the case before has just bought
        // it.
        MakeAvailable(kAk47);
        // -1 stands for no hero upgraded yet, and the same value is expected back from the save.
        Data().SetLastCharacterUpgrade(c.upgradedLast ? kPistol : -1);
        OpenList();
        // Cleared after the list opens, so that only what the action itself causes is counted.
        ClearRecords();
        const int hero = c.act == Act::Unlock ? kAk47 : kPistol;
        UpgradeCharacter* card = Card(hero);
        ASSERT_NE(card, nullptr);

        engine::Ref<engine::Button> button = c.act == Act::Coin  ? card->buyCoinBtn
                                             : c.act == Act::Ad ? card->buyAdsBtn
                                                                : card->getCharacterDiamondBtn;
        ASSERT_TRUE(Shown(button)) << "the action's button is on offer";
        if (c.act == Act::Unlock) {
            // The label must match the amount later taken from the balance; diamonds are shown in
            // full, while coins go through the abbreviating formatter.
            EXPECT_EQ(card->displayDiamondBuyCharBtnText->text(), std::to_string(unlock)) << "the price charged";
        } else {
            EXPECT_EQ(card->priceCoinTxt->text(), AbbrevationUtility::AbbreviateNumber(p1)) << "the price charged";
        }
        Tap(button);
        for (int i = 1; i < c.taps; ++i) {
            if (c.act == Act::Coin) card->CoinUpgradeStats();
            if (c.act == Act::Ad) card->AdsUpgradeStats();
            if (c.act == Act::Unlock) card->GetCharacterDiamond();
        }
        // An assert rather than an expect, because rewards[0] is read below. The double tap must
        // also leave only one request here.
        ASSERT_EQ(ads->rewards.size(), c.adsAsked) << "one ad until the answer";
        if (c.adsAsked) {
            EXPECT_EQ(ads->rewardPlaces[0], AnalyticID::LocationTracking::UpgradeCharacterAds);
            EXPECT_FALSE(card->buyAdsBtn->interactable()) << "disabled while the ad runs";
            // All answers go to the same callback, so {true, true} imitates a service that reports
            // one ad twice; the level must still rise by one.
            for (bool answer : c.answers) ads->rewards[0](answer);
            EXPECT_TRUE(card->buyAdsBtn->interactable()) << "on offer again after the answer";
            EXPECT_FALSE(card->adPending());
        }
        Frames(1);

        EXPECT_EQ(Data().Coin(), c.coinsAfter);
        EXPECT_EQ(Data().Diamond(), c.diamondsAfter);
        EXPECT_EQ(Level(hero), c.levelAfter);
        EXPECT_EQ(StorePages(), c.storePages);
        EXPECT_EQ(static_cast<int>(backend->Named(c.event).size()), c.events);
        const herocards::SavedHeroes saved = Saved();
        EXPECT_EQ(saved.coin, c.coinsAfter);
        EXPECT_EQ(saved.diamond, c.diamondsAfter);
        // Ownership is compared for failures as well: a refused unlock must not leave the hero in
        // the save.
        EXPECT_EQ(saved.Owns(hero), c.levelAfter > 0);
        // levels.at throws for a hero with no entry, so the level is read only when one is
        // expected.
        if (c.levelAfter > 0) {
            EXPECT_EQ(saved.levels.at(hero), c.levelAfter);
        }
        // An unlock brings the hero to level 1 but is not an upgrade, so the last upgraded hero
        // stays -1. After a failed ad the Pistol is still expected, because it was set before the
        // tap.
        const bool upgraded = c.act != Act::Unlock && c.levelAfter > 1;
        EXPECT_EQ(saved.lastUpgrade, upgraded || c.upgradedLast ? kPistol : -1);
        if (c.levelAfter > 0) {
            // The card shows what was bought.
            EXPECT_TRUE(card->stats->activeSelf());
            EXPECT_EQ(card->levelTxt->text(), std::to_string(c.levelAfter));
            EXPECT_FALSE(Shown(card->getCharacterDiamondBtn));
        }
        if (c.act == Act::Unlock && c.levelAfter > 0) {
            // At least one, since the number of refreshes is not part of the rule; the analytics
            // event below must be sent exactly once.
            EXPECT_GE(posts[EventID::UpdatePlayerStats], 1);
            EXPECT_EQ(Sent(unlockEvent, GameConfiguration::GetNameCharById(kAk47, 0)), 1);
        }
        EXPECT_FALSE(Shown(card->buyDiamondBtn)) << "the diamond upgrade is never offered";
        EXPECT_FALSE(Shown(card->getCharacterBtn)) << "the ad unlock is never offered";
    }
}

// The ad's callback outlives the card that asked for it. The reward therefore has to reach the
// data and the save without the card, and a repeated answer must add neither a level nor an event.
TEST_F(UpgradeCharacterTest, AnAdEarnedAfterTheListClosedIsCreditedOnce) {
    Data().SetCoin(10);
    Data().SetLastCharacterUpgrade(kPistol);
    OpenList();
    Tap(Card(kPistol)->buyAdsBtn);
    ASSERT_EQ(ads->rewards.size(), 1u);
    eng().world().Destroy(&list->gameObject());
    // The destruction is complete after a frame; the assert then proves that the list is gone
    // before the answer comes.
    Frames(1);
    ASSERT_FALSE(list);

    ads->rewards[0](true);
    ads->rewards[0](true);
    EXPECT_EQ(Level(kPistol), 2);
    EXPECT_EQ(Saved().levels.at(kPistol), 2);
    EXPECT_EQ(backend->Named("user_ads_quickupgrade").size(), 1u);
    // A list opened later shows the raised hero.
    OpenList();
    EXPECT_EQ(Card(kPistol)->levelTxt->text(), "2");
}

// A card remembers the price it displays, and the handler compares it with the current one before
// charging. On a difference it logs a warning, redraws and takes nothing, so the player does not
// pay an amount that was not on screen.
TEST_F(UpgradeCharacterTest, AShownPriceThatNoLongerHoldsIsRefreshedNotCharged) {
    Data().SetCoin(1000);
    OpenList();
    UpgradeCharacter* card = Card(kPistol);
    // The roster screen raised the hero without the card hearing of it.
    SetLevel(kPistol, 5);
    engine::LogCapture log;
    // Called directly; the refusal has to come from the handler, which still holds the old price.
    card->CoinUpgradeStats();
    EXPECT_EQ(Data().Coin(), 1000);
    EXPECT_EQ(Level(kPistol), 5);
    EXPECT_GE(log.CountContaining(engine::LogLevel::Warning, "changed since it was shown"), 1);
    EXPECT_EQ(card->priceCoinTxt->text(), AbbrevationUtility::AbbreviateNumber(CoinPrice(kPistol, 5)));
    // The next tap pays the price now shown.
    Tap(card->buyCoinBtn);
    // The charge is the level 5 price, and it takes the hero to level 6.
    EXPECT_EQ(Data().Coin(), 1000 - CoinPrice(kPistol, 5));
    EXPECT_EQ(Level(kPistol), 6);
}

// ---- Which upgrade is offered --------------------------------------------------------

TEST_F(UpgradeCharacterTest, ACoinUpgradeLeavingExactlyTheNextPriceOffersTheAdForThatHeroOnly) {
    MakeAvailable(kShotgun);
    // The Shotgun is owned as well, as a control: the same purse must not switch its card to the
    // ad.
    Data().UnlockCharacter(kShotgun);
    // The first upgrade takes p1 and leaves exactly p2, the boundary of the rule. It also makes
    // the Pistol the hero upgraded last, which the ad offer requires.
    Data().SetCoin(CoinPrice(kPistol, 1) + CoinPrice(kPistol, 2));
    OpenList();
    UpgradeCharacter* pistol = Card(kPistol);
    UpgradeCharacter* shotgun = Card(kShotgun);
    EXPECT_TRUE(Shown(pistol->buyCoinBtn));
    EXPECT_FALSE(Shown(pistol->buyAdsBtn));

    Tap(pistol->buyCoinBtn);
    ASSERT_EQ(Data().Coin(), CoinPrice(kPistol, 2));
    EXPECT_FALSE(Shown(pistol->buyCoinBtn)) << "coins equal to the price are not enough for the coin button";
    EXPECT_TRUE(Shown(pistol->buyAdsBtn));
    EXPECT_FALSE(Shown(pistol->buyDiamondBtn));
    EXPECT_EQ(pistol->levelTxt->text(), "2");
    EXPECT_EQ(pistol->priceCoinTxt->text(), AbbrevationUtility::AbbreviateNumber(CoinPrice(kPistol, 2)));
    EXPECT_TRUE(Shown(shotgun->buyCoinBtn)) << "another hero keeps its coin upgrade";
    EXPECT_FALSE(Shown(shotgun->buyAdsBtn));

    // One coin more, and the next data refresh brings the coin button back.
    Data().SetCoin(CoinPrice(kPistol, 2) + 1);
    EventDispatcher::PostEvent(EventID::UpdateData, nullptr);
    EXPECT_TRUE(Shown(pistol->buyCoinBtn));
    EXPECT_FALSE(Shown(pistol->buyAdsBtn));
}

// ---- The upgrade tutorial ---------------------------------------------------------------

TEST_F(UpgradeCharacterTest, TheFirstCoinUpgradeOnTheTutorialLevelEndsTheUpgradeTutorialOnce) {
    struct Case {
        const char* name;
        // Counted from zero, so the tutorial level with value 1 is the second level.
        int level;      // GameData::CurrentLevel
        bool doneBefore;
        bool hint;      // the list points at the first card
        // Whether the first coin upgrade ends the tutorial: only on level 1, and only if it was
        // not done before.
        bool ends;
    };
    const std::vector<Case> cases = {
        {"tutorial level", 1, false, true, true},
        {"first level", 0, false, false, false},
        {"third level", 2, false, false, false},
        {"tutorial level, already done", 1, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Data().SetCurrentLevel(c.level);
        Data().SetUpgradeTut(c.doneBefore);
        // Enough for the two upgrades each case buys, so that the coin button stays on offer for
        // both.
        Data().SetCoin(100000);
        OpenList();
        // The list lends the battle display what its tutorial acts on.
        EXPECT_EQ(display->scrollRect.get(), list->scrollRect.get());
        EXPECT_EQ(display->firstUpgradeItem.get(), &list->cards.front()->gameObject());
        EXPECT_EQ(display->tutUpgradeObject.get(), list->tutorialHint.get());
        EXPECT_EQ(list->cards.front()->idCharacter, kPistol);
        EXPECT_EQ(list->tutorialHint->activeSelf(), c.hint);

        // Locks the scrolling by hand in every case, including those without a tutorial. The
        // scroll rect's enabled flag then tells whether the upgrade ended the tutorial, since only
        // that unlocks it.
        display->SetTutUpgradeItem(true);
        ASSERT_FALSE(list->scrollRect->enabled());
        Tap(Card(kPistol)->buyCoinBtn);
        ASSERT_EQ(Level(kPistol) > 1, true) << "the tap upgraded through the tutorial's highlight";
        // The flag holds if it was set before or is set now; an upgrade on another level must not
        // set it.
        EXPECT_EQ(Data().UpgradeTut(), c.doneBefore || c.ends);
        EXPECT_EQ(Saved().upgradeTut, c.doneBefore || c.ends);
        EXPECT_EQ(list->scrollRect->enabled(), c.ends);
        if (c.ends) {
            EXPECT_FALSE(list->tutorialHint->activeSelf());
        }

        // Later upgrades leave the tutorial alone.
        display->SetTutUpgradeItem(true);
        Tap(Card(kPistol)->buyCoinBtn);
        EXPECT_FALSE(list->scrollRect->enabled());
        // The display and the hero carry over to the next case, so the lock is released and the
        // Pistol returns to level 1.
        display->SetTutUpgradeItem(false);
        SetLevel(kPistol, 1);
    }
}

// ---- Unlocks on the card ------------------------------------------------------------------

TEST_F(UpgradeCharacterTest, AFreeHeroThatBecomesAvailableIsUnlockedWithoutPayment) {
    struct Case {
        const char* name;
        bool availableBeforeShow;
    };
    for (const Case& c : {Case{"available when the list shows", true}, Case{"available while it shows", false}}) {
        SCOPED_TRACE(c.name);
        // Takes the hero back from the case before, which ended with it owned.
        MakeUnavailable(kShotgun);
        // Neither balance is zero, so a charge in either currency would show as a change from 300
        // or 20.
        Data().SetCoin(300);
        Data().SetDiamond(20);
        if (c.availableBeforeShow) Data().SetCharacterAvailable(kShotgun);
        // Cleared before the list opens, because in the first case the unlock happens during
        // OpenList and its event has to be counted.
        posts.clear();
        OpenList();
        UpgradeCharacter* card = Card(kShotgun);
        if (!c.availableBeforeShow) {
            EXPECT_FALSE(Data().IsCharacterUnlocked(kShotgun));
            EXPECT_FALSE(card->stats->activeSelf());
            EXPECT_TRUE(card->commingSoon->activeSelf());
            EXPECT_FALSE(White(card->avatarImage->color())) << "tinted while not available";
            EXPECT_FALSE(Shown(card->getCharacterDiamondBtn));
            // Nothing has been posted yet, so the UpdateData expected later can only come from the
            // unlock.
            EXPECT_EQ(posts[EventID::UpdateData], 0);
            // The battle or the roster screen made it available.
            Data().SetCharacterAvailable(kShotgun);
            // Setting the availability alone tells the card nothing; this event, carrying the
            // hero, makes it look again.
            EventDispatcher::PostEvent(EventID::UpdatePlayerStats, nullptr, CharacterNameType::Shotgun);
        }
        EXPECT_TRUE(Data().IsCharacterUnlocked(kShotgun));
        EXPECT_EQ(Data().Coin(), 300);
        EXPECT_EQ(Data().Diamond(), 20);
        // The unlock announces itself so that other views can refresh; how often it does so is
        // left open.
        EXPECT_GE(posts[EventID::UpdateData], 1);
        EXPECT_TRUE(Saved().Owns(kShotgun));
        EXPECT_TRUE(card->stats->activeSelf());
        EXPECT_EQ(card->levelTxt->text(), "1");
        EXPECT_TRUE(Shown(card->buyCoinBtn));
        EXPECT_FALSE(Shown(card->getCharacterDiamondBtn));
        EXPECT_TRUE(White(card->avatarImage->color()));
        EXPECT_EQ(card->avatarImage->sprite(), LoadIconByID::Instance()->GetIconByCharacter(kShotgun, 0));
    }
}

// The Ak47 is won by defeating a boss in this roster.
class BossHeroTest : public UpgradeCharacterTest {
protected:
    // Changes one hero's unlock condition in the roster JSON and leaves the rest as it is, so the
    // level hero in the test below still follows the normal rule.
    void EditRoster() override {
        // Dereferencing makes a copy, so the loaded JSON is left alone until Put stores the edited
        // one under the same name.
        nlohmann::json roster = *eng().assets().LoadJson("CharacterConfig");
        // The reference is needed for the edit to land in the roster rather than in a copy of the
        // entry. at() throws if the list is missing, so a renamed key fails here.
        for (auto& hero : roster.at("charConfig"))
            if (hero.at("id") == kAk47) hero["conditionCharacterUnlock"]["typeCondition"] = 2;
        eng().assets().Put("CharacterConfig", roster);
    }
};

TEST_F(BossHeroTest, AHeroWonFromABossIsNotSoldOnItsCard) {
    struct Case {
        const char* name;
        int hero;
        bool available;
        bool unlockOffered;
    };
    // The Archer is the control: being available puts it on sale, while the Ak47 stays off sale
    // either way.
    const std::vector<Case> cases = {
        {"boss hero, available", kAk47, true, false},
        {"boss hero, not available", kAk47, false, false},
        {"level hero, available", kArcher, true, true},
        {"level hero, not available", kArcher, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.available) MakeAvailable(c.hero);
        else MakeUnavailable(c.hero);
        // The Ak47 was bought with 500 in the table above, so with 1000 a refusal cannot come from
        // a lack of diamonds.
        Data().SetDiamond(1000);
        OpenList();
        UpgradeCharacter* card = Card(c.hero);
        EXPECT_EQ(Shown(card->getCharacterDiamondBtn), c.unlockOffered);
        EXPECT_FALSE(Shown(card->getCharacterBtn));
        EXPECT_FALSE(Shown(card->buyCoinBtn));
        EXPECT_FALSE(Shown(card->buyAdsBtn));
        // Called anyway, the unlock charges nothing it does not show.
        if (!c.unlockOffered) {
            // A hidden button does not protect the handler, so it is called directly and must
            // check the condition itself.
            card->GetCharacterDiamond();
            EXPECT_EQ(Data().Diamond(), 1000);
            EXPECT_FALSE(Data().IsCharacterUnlocked(c.hero));
            EXPECT_FALSE(Shown(card->getCharacterDiamondBtn));
        }
    }
}

// ---- The list ------------------------------------------------------------------------------

TEST_F(UpgradeCharacterTest, TheListHoldsOneCardPerRosterPositionAndScrollsSidewaysInItsBand) {
    OpenList();
    // Checked first because the loop indexes the roster with the card's position.
    ASSERT_EQ(list->cards.size(), GameConfiguration::listIDCharacter.size());
    for (size_t i = 0; i < list->cards.size(); ++i) {
        // id is the position in the list, while idCharacter is the hero standing there; the two
        // need not be equal.
        EXPECT_EQ(list->cards[i]->id, static_cast<int>(i));
        EXPECT_EQ(list->cards[i]->idCharacter, GameConfiguration::listIDCharacter[i]);
    }
    auto* root = list->gameObject().GetComponent<engine::RectTransform>();
    EXPECT_EQ(root->size().x, 1040);
    EXPECT_EQ(root->size().y, 330);
    engine::ScrollRect* scroll = list->scrollRect.get();
    EXPECT_TRUE(scroll->horizontal());
    EXPECT_FALSE(scroll->vertical());
    // The content has to be wider than the list, or there would be nothing to scroll.
    EXPECT_GT(list->content->size().x, root->size().x);

    const auto bandCorners = band->WorldCorners();
    // Corner 0 is the lower left, 1 the upper left and 2 the upper right, so three corners are
    // enough to test all four sides. The 0.01 margin absorbs rounding for a card that lies right
    // on the edge.
    auto inBand = [&](const engine::RectTransform* rt) {
        const auto c = rt->WorldCorners();
        return c[0].y >= bandCorners[0].y - 0.01f && c[1].y <= bandCorners[1].y + 0.01f &&
               c[0].x >= bandCorners[0].x - 0.01f && c[2].x <= bandCorners[2].x + 0.01f;
    };
    auto rectOf = [](UpgradeCharacter* card) { return card->gameObject().GetComponent<engine::RectTransform>(); };
    EXPECT_TRUE(inBand(rectOf(list->cards.front().get()))) << "the first card shows at the start";
    EXPECT_FALSE(inBand(rectOf(list->cards.back().get()))) << "the last card waits off the band";
    // Cards stand side by side in roster order without overlapping.
    for (size_t i = 1; i < list->cards.size(); ++i)
        EXPECT_GT(rectOf(list->cards[i].get())->WorldCorners()[0].x,
                  rectOf(list->cards[i - 1].get())->WorldCorners()[2].x);

    // 1 is the far right end; the list opened at the left, where the first card was visible.
    scroll->SetHorizontalNormalizedPosition(1);
    Frames(1);
    EXPECT_TRUE(inBand(rectOf(list->cards.back().get()))) << "scrolled to the end";
    EXPECT_FALSE(inBand(rectOf(list->cards.front().get())));
    // A card scrolled out of view takes no taps.
    Data().SetCoin(1000);
    // The Pistol is the first card and is now off the band. With 1000 coins the upgrade is
    // affordable, so the unchanged level means the tap did not reach the button.
    Tap(Card(kPistol)->buyCoinBtn);
    EXPECT_EQ(Level(kPistol), 1);
}

}  // namespace upgradecharactertest
