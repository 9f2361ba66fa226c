// The offer button: the amounts and prices it writes, the three coin boxes
// paid with diamonds (enough, too few, exactly the price, a double tap, a
// price that fails its checks), the two free offers paid with a rewarded ad
// (success, failure, a double tap, the answer after the popup closed) and a
// paid offer through the store (off, on, a double tap, after the close).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "meta/BuyIAP.h"
#include "tests/meta/IAPFixture.h"

namespace iaptest {

using Kind = BuyIAP::ItemType;

// Fixture for one offer button at a time. MakeButton() replaces popup and button, so Tap() and the
// checks go to the newest offer. Remote values are set before MakeButton() where the texts matter,
// since they are written when the button is shown.
class BuyIAPTest : public IAPTest {
protected:
    // A button with all its texts inside a popup object, shown.
    BuyIAP* MakeButton(Kind kind) {
        engine::World& w = eng().world();
        popup = &engine::RectTransform::Create(w, "Popup", *CanvasManager::UIRectTrans())->gameObject();
        auto* rt = engine::RectTransform::Create(w, "Offer", &popup->transform());
        button = rt->gameObject().AddComponent<engine::Button>();
        // Each label starts as "template", so a test can tell a text that the offer wrote from one
        // it left alone.
        auto label = [&](const char* name) {
            auto* text = engine::RectTransform::Create(w, name, &rt->transform())->gameObject().AddComponent<engine::Text>();
            text->SetText("template");
            return engine::Ref<engine::Text>(text);
        };
        BuyIAP* offer = rt->gameObject().AddComponent<BuyIAP>();
        offer->itemType = kind;
        offer->priceText = label("Price");
        offer->priceTextmesh = label("PriceRich");
        offer->txtAmountCoin = label("Coins");
        offer->txtAmountDiamon = label("Diamonds");
        offer->txtOther = label("Other");
        offer->textOther = "REMOVE ADS";
        // Shown again so the texts are written with the fields set.
        rt->gameObject().SetActive(false);
        rt->gameObject().SetActive(true);
        Frames(1);
        return offer;
    }
    // Fires the click event directly, so a second tap also tests the offer's own guard and not
    // only the disabled button.
    void Tap() { button->onClick.Invoke(); }

    engine::Ref<engine::GameObject> popup;
    engine::Ref<engine::Button> button;
};

// ---- Texts -------------------------------------------------------------

struct TextRow {
    // The texts expected for one kind of offer. "template" means that this kind does not write
    // that label.
    Kind kind;
    std::string coins, diamonds, other, price;
};

TEST_F(BuyIAPTest, TextsShowWhatAPressGrantsAndCharges) {
    SetRemote("GameConfig", "ValueXCoinShopFollowUpgrade", 3);
    SetRemote("IAPShopConfig", "BoxOfGoldPack", 3000);
    SetRemote("IAPShopConfig", "PriceBoxOfGoldPack", 55);
    // The other record's price of the same box is not what is charged.
    SetRemote("IAPConfig", "priceBoxOfGold", 40);
    SetRemote("IAPShopConfig", "BagOfGoldPack", 1000);
    SetRemote("IAPShopConfig", "GunslingerRecruitGold", 5000);
    SetRemote("IAPShopConfig", "GunslingerRecruitDiamond", 100);
    SetRemote("IAPConfig", "AmountDiamonPackStarter", 60);
    // The coin offer has no fixed amount: it grants the highest current upgrade cost times the
    // remote multiplier, which is set to 3 above.
    const std::string h3 = "+" + std::to_string(3 * Data().HighestCoinUpgradeCharacterCurrent());
    // The gold box shows 55, its price in diamonds, and not the 40 from the other record. The ad
    // offer leaves its price alone, and the weapon offer writes nothing but its price.
    const std::vector<TextRow> rows = {
        {Kind::buyCoin, h3, "template", "template", "$0.99"},
        {Kind::buyBoxOfGoldPack, "+3000", "template", "template", "55"},
        {Kind::coinFree, "+1000", "template", "template", "template"},
        {Kind::buyRamboRecruit, "+5000", "+100", "REMOVE ADS", "$4.99"},
        {Kind::buyStarterPack, "template", "+60", "REMOVE ADS", "$1.99"},
        {Kind::buyWeaponSupport, "template", "template", "template", "$2.99"},
    };
    for (const TextRow& row : rows) {
        SCOPED_TRACE(std::string(EnumName(row.kind)));
        BuyIAP* offer = MakeButton(row.kind);
        EXPECT_EQ(offer->txtAmountCoin->text(), row.coins);
        EXPECT_EQ(offer->txtAmountDiamon->text(), row.diamonds);
        EXPECT_EQ(offer->txtOther->text(), row.other);
        EXPECT_EQ(offer->priceText->text(), row.price);
        EXPECT_EQ(offer->priceTextmesh->text(), row.price);
        // The old popup is destroyed and a frame is run, so that the next row starts without a
        // leftover offer.
        eng().world().Destroy(popup.get());
        Frames(1);
    }
}

// ---- Coin boxes paid with diamonds -------------------------------------

struct BoxRow {
    // diamonds is the balance before the tap, and bought tells whether that balance is enough.
    const char* what;
    int64_t diamonds;
    bool bought;
};

// The price is 50, and the balance may be used up completely: 50 diamonds buy the box and leave 0,
// while 49 buy nothing and stay 49.
TEST_F(BuyIAPTest, CoinBoxChargesItsPriceOnlyWhenTheDiamondsReach) {
    SetRemote("IAPShopConfig", "PriceBoxOfGoldPack", 50);
    SetRemote("IAPShopConfig", "BoxOfGoldPack", 3000);
    const std::vector<BoxRow> rows = {
        {"one short", 49, false},
        {"exactly the price", 50, true},
        {"more than the price", 51, true},
        {"none", 0, false},
    };
    for (const BoxRow& row : rows) {
        SCOPED_TRACE(row.what);
        MakeButton(Kind::buyBoxOfGoldPack);
        Data().SetDiamond(row.diamonds);
        const int64_t coin0 = Data().Coin();
        // The pages are kept in a static list, so the visits of the row before have to be cleared.
        StoreProbe::pages.clear();
        Tap();
        // The fly-ins have to land before the coins are compared.
        LandFlyIns();
        EXPECT_EQ(Data().Diamond(), row.bought ? row.diamonds - 50 : row.diamonds);
        EXPECT_EQ(Data().Coin() - coin0, row.bought ? 3000 : 0);
        // Too few: the store screen opens on its diamond page.
        EXPECT_EQ(StoreProbe::pages, row.bought ? std::vector<int>{} : std::vector<int>{2});
        // When the diamonds were too few the store screen is still open, so all popups are closed
        // before the next row.
        CanvasManager::PopAllLayer(eUILayer::Popup);
        eng().world().Destroy(popup.get());
        Frames(1);
    }
}

// The price of 120 is taken once from 500, which leaves 380. A frame runs between the taps, so the
// offer has to stay locked beyond the frame of the first tap. The later purchase leaves 260, which
// shows that the lock is lifted again.
TEST_F(BuyIAPTest, CoinBoxDoubleTapChargesOnce) {
    SetRemote("IAPShopConfig", "PriceBigBoxOfGoldPack", 120);
    SetRemote("IAPShopConfig", "BigBoxOfGoldPack", 8000);
    BuyIAP* offer = MakeButton(Kind::buyBigBoxOfGoldPack);
    Data().SetDiamond(500);
    const int64_t coin0 = Data().Coin();
    Tap();
    Frames(1);
    EXPECT_FALSE(button->interactable());
    Tap();
    LandFlyIns();
    EXPECT_EQ(Data().Diamond(), 380);
    EXPECT_EQ(Data().Coin() - coin0, 8000);
    // Once its coins are in, the box can be bought again.
    EXPECT_TRUE(button->interactable());
    EXPECT_FALSE(offer->waiting());
    Tap();
    LandFlyIns();
    EXPECT_EQ(Data().Diamond(), 260);
}

// A price of zero or less, or an amount of zero, makes the box not offered. Charging -250 would
// even add diamonds. The balance of 1000 makes sure that a shortage is not what stops the
// purchase, and the store screen must not open either.
TEST_F(BuyIAPTest, CoinBoxWithAPriceOrAmountThatFailsItsChecksChargesNothing) {
    for (auto [field, value] : std::vector<std::pair<const char*, int>>{
             {"PriceLargeBoxOfGoldPack", 0}, {"PriceLargeBoxOfGoldPack", -250}, {"LargeBoxOfGoldPack", 0}}) {
        SCOPED_TRACE(field);
        const nlohmann::json saved = remote;
        SetRemote("IAPShopConfig", field, value);
        MakeButton(Kind::buyLargeBoxOfGoldPack);
        Data().SetDiamond(1000);
        const int64_t coin0 = Data().Coin();
        engine::LogCapture capture;
        Tap();
        LandFlyIns();
        EXPECT_EQ(Data().Diamond(), 1000);
        EXPECT_EQ(Data().Coin(), coin0);
        EXPECT_EQ(capture.CountContaining(engine::LogLevel::Warning, "not offered"), 1);
        EXPECT_TRUE(StoreProbe::pages.empty());
        // Each row breaks one field only. Without putting the old values back, the bad price would
        // still be there in the last row and the zero amount would not be what is tested.
        remote = saved;
        eng().assets().Put("RemoteDefaults", remote);
        eng().world().Destroy(popup.get());
        Frames(1);
    }
}

// ---- Free offers paid with a rewarded ad -------------------------------

struct FreeRow {
    // adSucceeds is the answer the test gives for the ad, coins and diamonds are the gains
    // expected, and place is the location the ad request must name.
    Kind kind;
    bool adSucceeds;
    int64_t coins, diamonds;
    AnalyticID::LocationTracking place;
};

// The ad object keeps the answer callbacks in rewards, so the test decides when and how each ad
// ends. Nothing may be granted before that answer, and a failed ad grants nothing but frees the
// button again.
TEST_F(BuyIAPTest, FreeOfferGrantsOnlyAfterTheAdAndOnce) {
    SetRemote("IAPShopConfig", "BagOfGoldPack", 1000);
    SetRemote("IAPShopConfig", "HandfulOfDiamond", 50);
    using Place = AnalyticID::LocationTracking;
    const std::vector<FreeRow> rows = {
        {Kind::coinFree, true, 1000, 0, Place::GetCoinAds},
        {Kind::coinFree, false, 0, 0, Place::GetCoinAds},
        {Kind::diamonFree, true, 0, 50, Place::GetDiamiondAds},
        {Kind::diamonFree, false, 0, 0, Place::GetDiamiondAds},
    };
    for (const FreeRow& row : rows) {
        SCOPED_TRACE(std::string(EnumName(row.kind)) + (row.adSucceeds ? " watched" : " failed"));
        // The requests of the row before are dropped, so that index 0 is this row's ad.
        ads->rewards.clear();
        ads->rewardPlaces.clear();
        MakeButton(row.kind);
        const int64_t coin0 = Data().Coin(), diamond0 = Data().Diamond();
        Tap();
        Tap();  // a double tap asks for one ad
        ASSERT_EQ(ads->rewards.size(), 1u);
        EXPECT_EQ(ads->rewardPlaces[0], row.place);
        EXPECT_FALSE(button->interactable());
        ads->rewards[0](row.adSucceeds);
        ads->rewards[0](row.adSucceeds);  // a second answer grants nothing
        Frames(40);  // the facade answers after its short delay
        EXPECT_TRUE(button->interactable());
        LandFlyIns();
        EXPECT_EQ(Data().Coin() - coin0, row.coins);
        EXPECT_EQ(Data().Diamond() - diamond0, row.diamonds);
        eng().world().Destroy(popup.get());
        Frames(1);
    }
}

// The popup is destroyed while the ad is still running. The later answer must credit the 50
// diamonds without relying on the button or its popup.
TEST_F(BuyIAPTest, FreeOfferAnsweredAfterThePopupClosedIsCreditedOnce) {
    SetRemote("IAPShopConfig", "HandfulOfDiamond", 50);
    MakeButton(Kind::diamonFree);
    const int64_t diamond0 = Data().Diamond();
    Tap();
    ASSERT_EQ(ads->rewards.size(), 1u);
    eng().world().Destroy(popup.get());
    Frames(1);
    ads->rewards[0](true);
    Frames(40);
    LandFlyIns();
    EXPECT_EQ(Data().Diamond() - diamond0, 50);
}

// ---- Paid offers through the store -------------------------------------

TEST_F(BuyIAPTest, PaidOfferWithoutAStoreToastsAndGrantsNothing) {
    // The sandbox store is not switched on in this test, so the purchase ends with the store
    // unavailable.
    MakeButton(Kind::buyStarterPack);
    const int64_t diamond0 = Data().Diamond();
    const int64_t heal0 = Data().AmountItemIngame(ItemIngameType::Heal);
    Tap();
    // The button is locked from the tap until the answer arrives, also when that answer is a
    // failure.
    EXPECT_FALSE(button->interactable());
    Answer();
    Frames(1);
    EXPECT_TRUE(button->interactable());
    EXPECT_EQ(ToastText(), "Store unavailable");
    LandFlyIns();
    EXPECT_EQ(Data().Diamond(), diamond0);
    // The starter pack is not marked as bought, so a failed purchase leaves it on offer.
    EXPECT_FALSE(Data().RemoveStartPack());
    EXPECT_EQ(Data().AmountItemIngame(ItemIngameType::Heal), heal0);
}

// Both taps come before the answer. The store must see one request, and every part of the pack
// must arrive once: 60 diamonds, 5 heal items and one BuyStarterPack event.
TEST_F(BuyIAPTest, PaidOfferDoubleTapBuysAndGrantsOnce) {
    SetRemote("IAPConfig", "AmountDiamonPackStarter", 60);
    SetRemote("IAPConfig", "AmountItemInGameEvent", 5);
    eng().device().SetSandboxStore(true);
    MakeButton(Kind::buyStarterPack);
    const int64_t diamond0 = Data().Diamond();
    const int64_t heal0 = Data().AmountItemIngame(ItemIngameType::Heal);
    Tap();
    Tap();
    Answer();
    LandFlyIns();
    EXPECT_EQ(Store().requests().size(), 1u);
    EXPECT_EQ(Data().Diamond() - diamond0, 60);
    EXPECT_EQ(Data().AmountItemIngame(ItemIngameType::Heal) - heal0, 5);
    EXPECT_EQ(Count(EventID::BuyStarterPack), 1);
    EXPECT_TRUE(button->interactable());
}

// The store holds its answer until the popup has been hidden and then destroyed. Neither step may
// drop the pending purchase, because the approval that follows still has to grant the 3000
// diamonds, and only once.
TEST_F(BuyIAPTest, PaidOfferApprovedAfterThePopupClosedIsGrantedOnce) {
    SetRemote("IAPShopConfig", "EpicOfDiamond", 3000);
    eng().device().SetSandboxStore(true);
    Store().SetHoldAnswers(true);
    MakeButton(Kind::buyEpicBoxOfDiamondPack);
    const int64_t diamond0 = Data().Diamond();
    Tap();
    popup->SetActive(false);
    Frames(1);
    eng().world().Destroy(popup.get());
    Frames(1);
    Store().ReleaseHeld();
    Answer();
    LandFlyIns();
    EXPECT_EQ(Data().Diamond() - diamond0, 3000);
}

}  // namespace iaptest
