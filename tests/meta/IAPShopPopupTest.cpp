// The store screen over the home view: the page it opens on, the limited
// packs' countdown, "SOLD" and "CLOSED", the pack amounts from the remote
// records (also in the in-battle form), the banner and the battle's sounds
// around it, the subscription panel, one offer button per offer kind; and
// the starter-pack popup.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <functional>
#include <string>
#include <vector>

#include "data/GameConfiguration.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/ui/ScrollSnapRect2.h"
#include "meta/BuyIAP.h"
#include "meta/IAPShopPopup.h"
#include "meta/StarterPackPopup.h"
#include "meta/SubInfoPopup.h"
#include "tests/meta/HomeFixture.h"

namespace hometest {

// Adds to the home view's fixture a way to open and close the store, and a table that lets one
// loop check the four limited packs alike.
class IAPShopPopupTest : public HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        Data().SetCurrentLevel(2);  // no daily gift over the store
        // Comes after the level change, so that the reopened home view starts from the new level.
        ReopenHome();
    }
    // The menu stack keeps the screen, so callers may go on using the pointer after CloseStore. It
    // is no longer good once the store has been taken away with PopSelf and its flag set to true.
    IAPShopPopup* OpenStore(const InitParams& params = {}) {
        auto* store = dynamic_cast<IAPShopPopup*>(CanvasManager::Push(GlobalUIInfo::IAPShopPopup, params));
        EXPECT_NE(store, nullptr);
        Run(0.5);  // past the opening animation
        return store;
    }
    // Closes as a player would, and waits for the closing animation before checking that the store
    // has left the stack.
    void CloseStore(IAPShopPopup* store) {
        store->CloseButtonClick();
        Run(0.5);
        ASSERT_FALSE(CanvasManager::IsPopupShow(GlobalUIInfo::IAPShopPopup));
    }
    // Looks at the button's own switch and not at its parents, so a button on another page still
    // counts as shown. A missing button counts as hidden.
    static bool Shown(const engine::Ref<engine::Button>& b) { return b && b->gameObject().activeSelf(); }

    // The four limited packs by their texts, buttons and bought flags.
    struct Pack {
        // The texts and buttons are held as pointers to members, so the table is tied to no
        // particular store: store->*pack.time picks the field on whichever one is open.
        const char* name;
        engine::Ref<engine::Text> IAPShopPopup::*time;
        engine::Ref<engine::Button> IAPShopPopup::*buy;
        void (*setBought)(bool);
        // The event the manager sends when this pack is granted; an open store reacts to it.
        EventID event;
    };
    static std::vector<Pack> Packs() {
        return {
            {"starter", &IAPShopPopup::timeStarterPackText, &IAPShopPopup::buyStarterPackButton,
             API::SetIsRemoveStarterPack, EventID::BuyStarterPack},
            {"rambo", &IAPShopPopup::timeRamboPackText, &IAPShopPopup::buyRamboPackButton, API::SetIsRemoveRamboPack,
             EventID::BuyRamboPack},
            {"weapon", &IAPShopPopup::timeWeaponPackText, &IAPShopPopup::buyWeaponPackButton,
             API::SetIsRemoveWeaponPack, EventID::BuyWeaponPack},
            {"billionare", &IAPShopPopup::timeBillionarePackText, &IAPShopPopup::buyBillionarePackButton,
             API::SetIsRemoveBillionarePack, EventID::BuyBillionarePack},
        };
    }
};

TEST_F(IAPShopPopupTest, APageParameterJumpsAndNoParameterKeepsThePage) {
    // The parameter travels as std::any and must hold an int; the page is in place, with no
    // scrolling left, by the time the opening is over.
    IAPShopPopup* store = OpenStore({std::any(IAPShopPopup::kCoinPage)});
    ScrollSnapRect2& pages = *store->scrollSnapRect;
    EXPECT_EQ(pages.currentPage(), IAPShopPopup::kCoinPage);
    EXPECT_FALSE(pages.settling());
    CloseStore(store);
    // Getting the same pointer back shows that closing keeps the screen, which is why it still
    // stands on the coin page and why the pages reference stays valid.
    EXPECT_EQ(OpenStore(), store);  // the cached screen again
    EXPECT_EQ(pages.currentPage(), IAPShopPopup::kCoinPage);
    CloseStore(store);
    // Bad parameters leave the page where it is, with a line.
    engine::LogCapture log;
    // The wrong type is caught and logged once, without an exception leaving the push.
    OpenStore({std::any(std::string("coins"))});
    EXPECT_EQ(log.CountContaining(engine::LogLevel::Warning, "IAPShopPopup"), 1);
    CloseStore(store);
    OpenStore({std::any(7)});
    EXPECT_EQ(pages.currentPage(), IAPShopPopup::kCoinPage);
    EXPECT_GE(pages.pageCount(), 4);
    CloseStore(store);
    // A good parameter still works after the bad ones.
    OpenStore({std::any(IAPShopPopup::kLimitedPage)});
    EXPECT_EQ(pages.currentPage(), IAPShopPopup::kLimitedPage);
}

// Runs each of the four packs through four states, 16 in all. The bought flag is looked at before
// the time, so a pack that is both bought and out of time reads SOLD.
TEST_F(IAPShopPopupTest, ALimitedPackShowsTheCountdownSoldOrClosedAndSoldWins) {
    struct Case {
        const char* name;
        bool bought;
        bool offerOver;
        std::string text;  // after one second
        bool buyShown;
    };
    const std::vector<Case> cases = {
        {"on offer", false, false, "23:59:59", true},
        {"bought while on offer", true, false, IAPShopPopup::kSold, false},
        {"the offer ran out", false, true, IAPShopPopup::kClosed, false},
        {"bought, then the offer ran out", true, true, IAPShopPopup::kSold, false},
    };
    for (const Pack& pack : Packs()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(pack.name) + ": " + c.name);
            // The flags lie in the save and outlast the store, so those of the earlier passes are
            // cleared first.
            for (const Pack& p : Packs()) p.setBought(false);
            pack.setBought(c.bought);
            // The offer runs for 24 hours from the stored time. A start at 10:00:00 on the same
            // day leaves 23:59:59 after one second, while the earlier date lies 25 hours back and
            // is over.
            Data().SetTimeEvent(c.offerOver ? "2026-04-09 09:00:00" : "2026-04-10 10:00:00");
            // The home view is reopened after the time is changed, so its countdown starts from
            // the new value.
            ReopenHome();
            IAPShopPopup* store = OpenStore();
            // With the half second inside OpenStore this makes 1.1 seconds, enough for one tick of
            // the countdown but not for two.
            Run(0.6);
            EXPECT_EQ(TextOf(store->*pack.time), c.text);
            EXPECT_EQ(Shown(store->*pack.buy), c.buyShown);
            // A pack never comes back once sold or closed: the next case
            // gets a new store.
            CanvasManager::PopSelf(engine::Ref<BaseUIMenu>(store), true);
            Frames(1);
        }
    }
}

// One store stays open for all four packs, so the bought ones add up while the countdown goes on
// for the rest.
TEST_F(IAPShopPopupTest, APackBoughtWhileTheStoreIsOpenTurnsSold) {
    IAPShopPopup* store = OpenStore();
    for (const Pack& bought : Packs()) {
        SCOPED_TRACE(bought.name);
        // The flag is set before the event, in the order flag, then news. The text is checked with
        // no frame in between, so the store must update inside the post itself.
        bought.setBought(true);
        EventDispatcher::PostEvent(bought.event, nullptr);
        EXPECT_EQ(TextOf(store->*bought.time), IAPShopPopup::kSold);
        EXPECT_FALSE(Shown(store->*bought.buy));
        // The countdown goes on for the others and leaves this one sold.
        Run(1);
        // A tick has passed by now; if it still wrote to this pack, SOLD would have been replaced
        // by a time.
        EXPECT_EQ(TextOf(store->*bought.time), IAPShopPopup::kSold);
    }
    // With the last pack bought the countdown has stopped.
    EXPECT_EQ(HomePopup::Instance()->RunningSequences(HomePopup::kTimeCountDownEvent), 0);
}

TEST_F(IAPShopPopupTest, TheCountdownRunningOutClosesEveryPackOfAnOpenStore) {
    // Two seconds before the 24 hours are up, so that the end falls while the store is open.
    eng().device().clock().SetNow(TenUtc().AddHours(24).AddSeconds(-2));
    ReopenHome();
    // This pack is already bought, yet the loop below expects CLOSED for it too. Running out in an
    // open store closes all four, unlike a store opened after the end, which shows SOLD for a
    // bought pack.
    API::SetIsRemoveRamboPack(true);
    IAPShopPopup* store = OpenStore();
    Run(2.5);
    for (const Pack& pack : Packs()) {
        SCOPED_TRACE(pack.name);
        EXPECT_EQ(TextOf(store->*pack.time), IAPShopPopup::kClosed);
        EXPECT_FALSE(Shown(store->*pack.buy));
    }
}

// With the home view hidden there is no running countdown to listen to, so the store has to work
// out the time left when it opens.
TEST_F(IAPShopPopupTest, AStoreOpenedInABattleShowsTheTimeLeftFromTheSave) {
    menu->Play();  // the home view hides with its countdown
    ASSERT_FALSE(HomePopup::Instance()->isActiveAndEnabled());
    // One hour into the 24 leaves 23:00:00.
    eng().device().clock().SetNow(TenUtc().AddHours(1));
    IAPShopPopup* store = OpenStore();
    for (const Pack& pack : Packs()) {
        SCOPED_TRACE(pack.name);
        EXPECT_EQ(TextOf(store->*pack.time), "23:00:00");
        EXPECT_TRUE(Shown(store->*pack.buy));
    }
    CanvasManager::PopSelf(engine::Ref<BaseUIMenu>(store), true);
    Frames(1);
    // 25 hours is past the end, so the store opened next must show CLOSED without having seen a
    // countdown run out.
    eng().device().clock().SetNow(TenUtc().AddHours(25));
    store = OpenStore();
    for (const Pack& pack : Packs()) EXPECT_EQ(TextOf(store->*pack.time), IAPShopPopup::kClosed);
}

TEST_F(IAPShopPopupTest, PackAmountsComeFromTheRemoteRecordsAndDropTheUnitInBattle) {
    remote["IAPShopConfig"]["BagOfGoldPack"] = 1200;
    remote["IAPShopConfig"]["LargeBoxOfGoldPack"] = 20000;
    remote["IAPShopConfig"]["HandfulOfDiamond"] = 40;
    remote["IAPShopConfig"]["EpicOfDiamond"] = 3500;
    remote["IAPShopConfig"]["VipMemberGold"] = 700;
    remote["IAPShopConfig"]["VipMemberDiamond"] = 25;
    remote["IAPShopConfig"]["GunslingerRecruitGold"] = 5000;
    remote["IAPShopConfig"]["GunslingerRecruitDiamond"] = 100;
    remote["IAPConfig"]["AmountItemInGameEvent"] = 5;
    // The edits above change just the fixture's copy; the game sees them once the whole record is
    // put back.
    eng().assets().Put("RemoteDefaults", remote);
    struct Row {
        engine::Ref<engine::Text> IAPShopPopup::*text;
        std::string atHome, inBattle;
    };
    // The coin and diamond packs lose their unit word in battle, while the other texts stay the
    // same in both forms. The weapon pack shows twice the event amount, 2 * 5 = 10, which matches
    // what the purchase grants.
    const std::vector<Row> rows = {
        {&IAPShopPopup::bagOfGoldInfoText, "+ 1200 Coins", "+ 1200"},
        {&IAPShopPopup::largeBoxOfGoldInfoText, "+ 20000 Coins", "+ 20000"},
        {&IAPShopPopup::handfulOfDiamondInfoText, "+ 40 Diamonds", "+ 40"},
        {&IAPShopPopup::epicBoxOfDiamondInfoText, "+ 3500 Diamonds", "+ 3500"},
        {&IAPShopPopup::item1WeaponPackText, "+10 ROCKETS", "+10 ROCKETS"},
        {&IAPShopPopup::item2WeaponPackText, "+10 HEALS", "+10 HEALS"},
        {&IAPShopPopup::itemRamboPackText, "+5000 Coins \n+100 Diamonds", "+5000 Coins \n+100 Diamonds"},
        {&IAPShopPopup::unlockHeroRamboPackText, "UNLOCK DOUBLE GUN HERO", "UNLOCK DOUBLE GUN HERO"},
        {&IAPShopPopup::vipmemberInfoText, "- Remove Ads \n- 700 Coins Every Day \n- 25 Diamonds Every Day",
         "- Remove Ads \n- 700 Coins Every Day \n- 25 Diamonds Every Day"},
        {&IAPShopPopup::subInforTxt, "Remove Ads \n700 Coins Every Day \n25 Diamonds Every Day",
         "Remove Ads \n700 Coins Every Day \n25 Diamonds Every Day"},
    };
    IAPShopPopup* store = OpenStore();
    // The store is already open when the loop begins, so each pass can start by closing it.
    for (bool inBattle : {false, true}) {
        SCOPED_TRACE(inBattle ? "in-battle store" : "home store");
        CloseStore(store);
        // Set between closing and opening, because the texts are written when the store opens. The
        // cached screen comes back, so the setting is still there.
        store->isPopupIngame = inBattle;
        OpenStore();
        for (const Row& row : rows) EXPECT_EQ(TextOf(store->*row.text), inBattle ? row.inBattle : row.atHome);
    }
}

TEST_F(IAPShopPopupTest, ClosingTheStoreShowsTheBannerAgainOnlyOnTheHomeView) {
    struct Case {
        const char* name;
        // Brings about the situation in which the store is then opened.
        std::function<void()> context;
        bool banner;
    };
    const std::vector<Case> cases = {
        {"home view", [] {}, true},
        {"over the hero roster", [] { CanvasManager::Push(GlobalUIInfo::CharacterPopup); }, false},
        {"over the lottery", [] { CanvasManager::Push(GlobalUIInfo::LotteryPopup); }, false},
        {"during a battle", [] { GameplayMenu::isGamePlay = true; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes what the case before may have left: the battle flag is static, and the roster or
        // lottery would still lie on the popup layer.
        GameplayMenu::isGamePlay = false;
        CanvasManager::PopAllLayer(eUILayer::Popup);
        Run(0.1);
        c.context();
        // The ads component is shared by all cases, so the calls are counted as differences.
        // Opening hides the banner once everywhere; closing shows it again just over the bare home
        // view.
        const int hides = ads->bannerHides;
        IAPShopPopup* store = OpenStore();
        EXPECT_EQ(ads->bannerHides, hides + 1);
        const int shows = ads->bannerShows;
        CloseStore(store);
        EXPECT_EQ(ads->bannerShows, shows + (c.banner ? 1 : 0));
    }
}

// Each mute needs its matching unmute, or the battle would stay silent after the store has gone.
TEST_F(IAPShopPopupTest, TheBattlesSoundsGoQuietWhileTheStoreShows) {
    int mutes = 0, unmutes = 0;
    EventDispatcher::RegisterListener(EventID::ShowPopupMuteAudioGameplay,
                                      EventCallback(nullptr, "mute", [&](engine::Component*, const std::any&) { ++mutes; }));
    EventDispatcher::RegisterListener(EventID::ClosePopupUnMuteAudioGameplay,
                                      EventCallback(nullptr, "unmute", [&](engine::Component*, const std::any&) { ++unmutes; }));
    IAPShopPopup* store = OpenStore();
    EXPECT_EQ(mutes, 1);
    EXPECT_EQ(unmutes, 0);
    CloseStore(store);
    EXPECT_EQ(unmutes, 1);
    // A store taken away without its closing animation gives the sounds back too.
    OpenStore();
    // No time runs between this call and the checks, so the unmute must be sent while the store is
    // being removed and not at the end of an animation.
    CanvasManager::PopAllLayer(eUILayer::Popup);
    EXPECT_EQ(mutes, 2);
    EXPECT_EQ(unmutes, 2);
}

TEST_F(IAPShopPopupTest, TheSubscriptionPanelOpensAndClosesInsideTheStore) {
    IAPShopPopup* store = OpenStore({std::any(IAPShopPopup::kSubscriptionPage)});
    // Stops here if the panel is missing, since the next lines use it.
    ASSERT_TRUE(store->subInfo);
    EXPECT_FALSE(store->subInfo->gameObject().activeSelf());
    store->OpenSubPopup();
    Run(0.5);
    EXPECT_TRUE(store->subInfo->gameObject().activeSelf());
    store->CloseSubPopup();
    Run(0.5);
    EXPECT_FALSE(store->subInfo->gameObject().activeSelf());
    // The panel is a part of the store, so closing it must leave the store itself on the stack.
    EXPECT_TRUE(CanvasManager::IsPopupShow(GlobalUIInfo::IAPShopPopup));
}

TEST_F(IAPShopPopupTest, EveryOfferKindStandsOnTheStoreOnce) {
    IAPShopPopup* store = OpenStore();
    // A list and not a set, so that a kind standing on two buttons stays visible as a duplicate.
    std::vector<int> kinds;
    // Held in a std::function so that the lambda can call itself for the children.
    std::function<void(engine::Transform&)> walk = [&](engine::Transform& t) {
        if (auto* offer = t.gameObject().GetComponent<BuyIAP>()) kinds.push_back(static_cast<int>(offer->itemType));
        for (engine::Transform* child : t.children()) walk(*child);
    };
    walk(store->transform());
    std::sort(kinds.begin(), kinds.end());
    // The full list 0, 1, 2 and so on, which relies on the kinds being numbered from 0 without
    // gaps. A missing kind or a doubled one, such as 0, 1, 1, makes the sorted lists differ.
    std::vector<int> all(EnumCount<BuyIAP::ItemType>());
    for (size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int>(i);
    EXPECT_EQ(kinds, all);
    // A coin box shows the diamonds it takes.
    engine::Transform* coins = TranformExtensions::FindDeepChild(store->transform(), "CoinPage");
    // Each step down the tree is checked before the next one uses it, so a renamed object ends the
    // test with a clear message instead of a crash.
    ASSERT_NE(coins, nullptr);
    ASSERT_NE(coins->Find("BoxCard"), nullptr);
    engine::Transform* buy = coins->Find("BoxCard")->Find("BuyButton");
    ASSERT_NE(buy, nullptr);
    engine::Transform* price = buy->Find("Text");
    ASSERT_NE(price, nullptr);
    EXPECT_EQ(price->gameObject().GetComponent<engine::Text>()->text(),
              std::to_string(GameConfiguration::IAPShopRecord().PriceBoxOfGoldPack));
}

TEST_F(IAPShopPopupTest, TheStarterPackPopupShowsThePackAndItsCountdown) {
    // The popup shows the starter pack's own amounts: 60 diamonds and the event amount undivided,
    // 5 of each item, as the purchase grants them.
    remote["IAPConfig"]["AmountDiamonPackStarter"] = 60;
    remote["IAPConfig"]["AmountItemInGameEvent"] = 5;
    eng().assets().Put("RemoteDefaults", remote);
    auto* popup = dynamic_cast<StarterPackPopup*>(CanvasManager::Push(GlobalUIInfo::StarterPackPopup));
    ASSERT_NE(popup, nullptr);
    Run(1.1);
    EXPECT_EQ(TextOf(popup->diamondText), "+60 DIAMONDS");
    EXPECT_EQ(TextOf(popup->itemText), "+5 Rockets \n+5 Heals");
    EXPECT_EQ(TextOf(popup->timeText), "23:59:59");
    // Called directly with the two states, without waiting for a countdown: 1 hides the buy button
    // and 2 brings it back.
    popup->CheckTimeEvent(1);
    EXPECT_FALSE(popup->buyBtn->gameObject().activeSelf());
    popup->CheckTimeEvent(2);
    EXPECT_TRUE(popup->buyBtn->gameObject().activeSelf());
    // The buy button takes the popup away at once; its offer goes on.
    popup->buyBtn->onClick.Invoke();
    // No time has run since the press, so the popup left without an animation.
    EXPECT_FALSE(CanvasManager::IsPopupShow(GlobalUIInfo::StarterPackPopup));
    // The popup object must outlive its removal from the stack, because the offer on its button is
    // still waiting for the store's answer.
    EXPECT_TRUE(popup->buyBtn->GetComponent<BuyIAP>()->waiting());
    // The close button plays the closing animation first.
    popup = dynamic_cast<StarterPackPopup*>(CanvasManager::Push(GlobalUIInfo::StarterPackPopup));
    Run(0.5);
    popup->closeBtn->onClick.Invoke();
    // Still on the stack right after the press, and gone half a second later, once the animation
    // has finished.
    EXPECT_TRUE(CanvasManager::IsPopupShow(GlobalUIInfo::StarterPackPopup));
    Run(0.5);
    EXPECT_FALSE(CanvasManager::IsPopupShow(GlobalUIInfo::StarterPackPopup));
}

}  // namespace hometest
