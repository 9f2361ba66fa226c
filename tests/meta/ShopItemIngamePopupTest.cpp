// The item shop over the home view: purchases for diamonds and for ads, each
// ending in the balances, the stock and the save file; the shown price being
// the charged one; the equip slots (filled out of order, moved, unequipped
// when the stock runs out, the chosen slot kept across an empty item); and
// the refusals of kinds that are not sold.
#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "data/GameConfiguration.h"
#include "data/ItemIngameData.h"
#include "engine/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "meta/ItemIngameBuySlotController.h"
#include "meta/ItemIngameEquipSlotController.h"
#include "support/ShopItemFixture.h"

namespace shopitempopuptest {

using shopitem::kHealPrice;
using shopitem::kShieldPrice;
using shopitem::Slot;
using shopitem::Slots;
using shopitem::StoreProbe;

// Taps go through the popup's own buttons, so the tests exercise the same handlers a player
// reaches. The helpers take the popup as an argument, except Icon, which reads shopPopup and needs
// the test to have assigned it.
class ShopItemIngamePopupTest : public shopitem::ShopItemTest {
protected:
    // Null entries in the list are skipped. The returned pointer stays owned by the popup. A
    // missing cell records a failure without ending the test, so callers must still check for
    // null.
    ItemIngameBuySlotController* Cell(ShopItemIngamePopup* popup, ItemIngameType type) {
        for (const auto& cell : popup->listItemIngameBuySlot)
            if (cell && cell->itemType == type) return cell.get();
        ADD_FAILURE() << "no cell for " << ToString(type);
        return nullptr;
    }
    // The assertion leaves this helper only; the calling test runs on with the previous selection.
    // A test that depends on the press has to check typeItemSelected itself.
    void PressCell(ShopItemIngamePopup* popup, ItemIngameType type) {
        ItemIngameBuySlotController* cell = Cell(popup, type);
        ASSERT_NE(cell, nullptr);
        Tap(cell->btnSelect);
    }
    // at() throws for an index outside the list instead of reading past its end.
    void ChooseSlot(ShopItemIngamePopup* popup, int slot) { Tap(popup->listItemIngameEquipSlot.at(slot)->equipButton); }
    // One flag per equip slot in list order, so slot 1 chosen out of three reads {false, true,
    // false}.
    std::vector<bool> Markers(ShopItemIngamePopup* popup) {
        std::vector<bool> out;
        for (const auto& slot : popup->listItemIngameEquipSlot) out.push_back(slot->eqObject->activeSelf());
        return out;
    }
    // The "?" fallback turns missing item data into a failed sprite comparison rather than a null
    // dereference.
    std::string Icon(ItemIngameType type) {
        const ItemIngameInfo* info = shopPopup->itemIngameData->GetItemIngameInfo(type);
        return info ? info->icon : "?";
    }
    // Replaces the whole list and saves at once. Without the clear and the save, slots from the
    // preceding case would still be in the file when Saved() is compared.
    void SetSlots(const Slots& slots) {
        auto& list = Data().ListItemIngameSlotEquiped();
        list.clear();
        for (const auto& [id, kind] : slots) list.push_back({id, static_cast<ItemIngameType>(kind)});
        Data().Save();
    }

    // Assigned by the EquipSlots test alone; the other tests keep a local pointer, so Icon must
    // not be called from them.
    ShopItemIngamePopup* shopPopup = nullptr;
};

// ---- Purchases -------------------------------------------------------------------

TEST_F(ShopItemIngamePopupTest, PurchasesEndInTheExpectedBalancesStockAndSave) {
    // Lets the "one too few" case open the store, where StoreProbe records it. The next test
    // leaves this out and expects a warning instead.
    RegisterStore();
    enum class Pay { Diamonds, Ad };
    struct Case {
        const char* name;
        ItemIngameType kind;
        int64_t diamonds;
        Pay pay;
        int taps;                   // taps on the button bought with
        std::vector<bool> answers;  // the ads service's answers, in order
        bool priced;                // the price record holds the kind's price
        // Stock starts at zero in each case, so stockAfter is also the number of items granted.
        int64_t diamondsAfter, stockAfter;
        bool storeOpened;
    };
    // The first three rows fix the boundary: a balance equal to the price buys, one diamond less
    // buys nothing and opens the store. A missing price record blocks the diamond purchase but not
    // the ad.
    const std::vector<Case> cases = {
        {"enough diamonds", ItemIngameType::Heal, 50, Pay::Diamonds, 1, {}, true, 50 - kHealPrice, 1, false},
        {"exactly the price", ItemIngameType::Heal, kHealPrice, Pay::Diamonds, 1, {}, true, 0, 1, false},
        {"one too few", ItemIngameType::Heal, kHealPrice - 1, Pay::Diamonds, 1, {}, true, kHealPrice - 1, 0, true},
        {"two purchases", ItemIngameType::Shield, 20, Pay::Diamonds, 2, {}, true, 20 - 2 * kShieldPrice, 2, false},
        {"no price record", ItemIngameType::Shield, 50, Pay::Diamonds, 1, {}, false, 50, 0, false},
        {"ad watched", ItemIngameType::Shield, 3, Pay::Ad, 1, {true}, true, 3, 1, false},
        {"ad failed", ItemIngameType::Shield, 3, Pay::Ad, 1, {false}, true, 3, 0, false},
        {"ad double tap", ItemIngameType::Heal, 3, Pay::Ad, 2, {true}, true, 3, 1, false},
        {"ad answered twice", ItemIngameType::Heal, 3, Pay::Ad, 1, {true, true}, true, 3, 1, false},
        {"ad without a price record", ItemIngameType::Heal, 3, Pay::Ad, 1, {true}, false, 3, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so the popup of the previous case is closed and the
        // recorded openings, ad requests, events and counters are reset before the shop opens
        // again.
        CanvasManager::PopAllLayer(eUILayer::Popup);
        Frames(1);
        eng().assets().Put("RemoteDefaults", c.priced ? shopitem::Prices() : nlohmann::json::object());
        StoreProbe::openings.clear();
        ads->rewards.clear();
        ads->rewardPlaces.clear();
        SetStock(c.kind, 0);
        Data().SetDiamond(c.diamonds);
        backend->events.clear();
        updateItems = 0;
        // Capturing starts before the shop opens, so a missing-price warning from opening or
        // selecting counts as well as one from buying.
        engine::LogCapture log;

        ShopItemIngamePopup* popup = OpenShop();
        ASSERT_NE(popup, nullptr);
        PressCell(popup, c.kind);
        ASSERT_EQ(popup->typeItemSelected, c.kind);
        const int64_t price = GameConfiguration::PriceShopItemIngame(c.kind, true);
        EXPECT_EQ(popup->txtPriceDiamond->text(), c.priced ? std::to_string(price) : "-");
        EXPECT_EQ(popup->buyDiamondBtn->IsInteractable(), c.priced);

        if (c.pay == Pay::Diamonds) {
            for (int i = 0; i < c.taps; ++i) Tap(popup->buyDiamondBtn);
            // The direct call goes around the disabled button, so the handler's own refusal is
            // tested too.
            if (!c.priced) popup->BuyWithDiamondButtonClick();  // as code too: still refused
            EXPECT_TRUE(ads->rewards.empty());
        } else {
            for (int i = 0; i < c.taps; ++i) Tap(popup->buyAdsBtn);
            // In "ad double tap" this makes three attempts, two taps and one call, and still a
            // single request may be recorded.
            popup->BuyWithAdsButtonClick();  // as code while waiting: ignored too
            ASSERT_EQ(ads->rewards.size(), 1u) << "one request until the answer";
            EXPECT_EQ(ads->rewardPlaces[0], AnalyticID::LocationTracking::GetDiamiondAds);
            EXPECT_FALSE(popup->buyAdsBtn->IsInteractable());
            // Answers are delivered here by hand, which leaves time to check the waiting state
            // above. With {true, true} the same callback runs twice and the stock must still end
            // at 1.
            for (bool answer : c.answers) ads->rewards[0](answer);
            EXPECT_TRUE(popup->buyAdsBtn->IsInteractable()) << "on offer again after the answer";
            EXPECT_FALSE(popup->adPending());
        }

        EXPECT_EQ(Data().Diamond(), c.diamondsAfter);
        EXPECT_EQ(Stock(c.kind), c.stockAfter);
        // Memory and save file are checked separately: a purchase that was never saved would pass
        // the two checks above and fail here.
        const shopitem::SavedItems saved = Saved();
        EXPECT_EQ(saved.diamond, c.diamondsAfter);
        EXPECT_EQ(saved.Stock(c.kind), c.stockAfter);
        // The selected item and its cell show the new stock.
        EXPECT_EQ(popup->txtAmount->text(), std::to_string(c.stockAfter));
        EXPECT_EQ(Cell(popup, c.kind)->txtAmountItem->text(), std::to_string(c.stockAfter));
        EXPECT_EQ(updateItems, static_cast<int>(c.stockAfter)) << "UpdateItem once per item granted";

        ASSERT_EQ(StoreProbe::openings.size(), c.storeOpened ? 1u : 0u);
        for (const InitParams& params : StoreProbe::openings) {
            // The size is asserted first because the next line indexes the parameters; any_cast
            // throws if the page is not stored as an int.
            ASSERT_EQ(params.size(), 1u);
            EXPECT_EQ(std::any_cast<int>(params[0]), ShopItemPurchase::kStoreDiamondPage);
        }
        // A grown stock marks a completed purchase; the refused ones must send no tracking event.
        const bool paidDiamonds = c.pay == Pay::Diamonds && c.stockAfter > 0;
        // Sent is expected to give -1 when nothing was sent, which keeps that apart from a real
        // balance of 0 in "exactly the price". After two purchases the value is the balance left
        // by the second.
        EXPECT_EQ(Sent("diamond_tracking", "current_diamond"), paidDiamonds ? c.diamondsAfter : -1);
        // Checked in both directions: the warning must appear without a price record and must stay
        // away with one.
        EXPECT_EQ(log.CountContaining(engine::LogLevel::Warning, "no diamond price") > 0, !c.priced);
    }
}

TEST_F(ShopItemIngamePopupTest, TooFewDiamondsWithoutAStoreTemplateWarnsAndTakesNothing) {
    Data().SetDiamond(kHealPrice - 1);
    SetStock(ItemIngameType::Heal, 0);
    ShopItemIngamePopup* popup = OpenShop();
    // Created after the opening, so the exact count of one belongs to the tap alone.
    engine::LogCapture log;
    // No cell is pressed first: the shop opens with Heal selected.
    Tap(popup->buyDiamondBtn);
    EXPECT_EQ(log.CountContaining(engine::LogLevel::Warning, "Popup/IAPShopPopup"), 1);
    EXPECT_EQ(Data().Diamond(), kHealPrice - 1);
    EXPECT_EQ(Stock(ItemIngameType::Heal), 0);
    EXPECT_TRUE(CanvasManager::IsPopupShow(ShopItemIngamePopup::kIdentifier)) << "the shop stays open";
}

TEST_F(ShopItemIngamePopupTest, AnAdAnsweredAfterTheShopClosedIsCreditedOnceToTheSave) {
    SetStock(ItemIngameType::Shield, 0);
    ShopItemIngamePopup* popup = OpenShop();
    PressCell(popup, ItemIngameType::Shield);
    Tap(popup->buyAdsBtn);
    ASSERT_EQ(ads->rewards.size(), 1u);
    CloseShop(popup);
    // Reset after closing, so the count below covers only what the late answers grant.
    updateItems = 0;

    ads->rewards[0](true);
    // The second answer must change nothing, although the popup is no longer shown to keep track
    // of it.
    ads->rewards[0](true);
    EXPECT_EQ(Stock(ItemIngameType::Shield), 1);
    EXPECT_EQ(Saved().Stock(ItemIngameType::Shield), 1);
    EXPECT_EQ(updateItems, 1);

    ASSERT_EQ(OpenShop(), popup);  // the cached instance comes back
    PressCell(popup, ItemIngameType::Shield);
    EXPECT_EQ(popup->txtAmount->text(), "1");
    // The instance is the same one that was waiting when it closed; a waiting state left behind
    // would keep this button disabled.
    EXPECT_TRUE(popup->buyAdsBtn->IsInteractable());
}

TEST_F(ShopItemIngamePopupTest, ThePriceShownIsThePriceCharged) {
    Data().SetDiamond(100);
    ShopItemIngamePopup* popup = OpenShop();
    ASSERT_EQ(popup->txtPriceDiamond->text(), std::to_string(kHealPrice));
    // A new price record arrives while the shop is open.
    nlohmann::json prices = shopitem::Prices();
    // The new value has to differ from kHealPrice, or the two charges could not be told apart.
    prices["ShopItemIngame"]["HealthPackDiamond"] = 9;
    eng().assets().Put("RemoteDefaults", prices);

    // The first tap takes kHealPrice from 100 and then refreshes the label; the second takes the 9
    // now shown.
    Tap(popup->buyDiamondBtn);
    EXPECT_EQ(Data().Diamond(), 100 - kHealPrice) << "what the player saw";
    EXPECT_EQ(popup->txtPriceDiamond->text(), "9") << "the next purchase shows the new price";
    Tap(popup->buyDiamondBtn);
    EXPECT_EQ(Data().Diamond(), 100 - kHealPrice - 9);
}

// ---- Equip slots -----------------------------------------------------------------

TEST_F(ShopItemIngamePopupTest, EquipSlots) {
    using Step = std::function<void(ShopItemIngamePopup*)>;
    // Builds a step to be run later, so the slot is captured by value; the popup is passed in when
    // the step runs.
    auto choose = [this](int slot) -> Step { return [this, slot](ShopItemIngamePopup* p) { ChooseSlot(p, slot); }; };
    auto press = [this](ItemIngameType type) -> Step {
        return [this, type](ShopItemIngamePopup* p) { PressCell(p, type); };
    };
    const Step buy = [this](ShopItemIngamePopup* p) { Tap(p->buyDiamondBtn); };
    auto stockThenReopen = [this](ItemIngameType type, int64_t amount) -> Step {
        return [this, type, amount](ShopItemIngamePopup* p) {
            // The stock changes while the shop is closed, so the next show has to notice it.
            // Getting the same instance back keeps shopPopup valid for the checks after the steps.
            CloseShop(p);
            SetStock(type, amount);
            ASSERT_EQ(OpenShop(), p);
        };
    };
    const auto None = ItemIngameType::None;
    const auto Heal = ItemIngameType::Heal;
    const auto Shield = ItemIngameType::Shield;
    const auto Rocket = ItemIngameType::RocketRain;
    const auto Shock = ItemIngameType::Shockware;
    struct Case {
        const char* name;
        Slots before;
        // Kinds not listed here get a stock of 1.
        std::map<ItemIngameType, int64_t> stock;
        std::vector<Step> steps;
        std::vector<ItemIngameType> shown;  // per slot
        // A slot never filled has no entry, while an emptied one keeps its entry with None: moving
        // Shield from 0 to 1 saves both slots.
        Slots saved;
    };
    // In the last row, slot 1 is chosen and Heal pressed with no stock, which equips nothing.
    // Buying raises the stock to 1, and the second press then puts Heal into the slot still
    // waiting.
    const std::vector<Case> cases = {
        {"fresh progress: every slot empty", {}, {}, {}, {None, None, None}, {}},
        {"slot 2 filled first", {}, {}, {choose(2), press(Shield)}, {None, None, Shield}, {Slot(2, Shield)}},
        {"moved from slot 0 to slot 1", {Slot(0, Shield)}, {}, {choose(1), press(Shield)},
         {None, Shield, None}, {Slot(0, None), Slot(1, Shield)}},
        {"put again into its own slot", {Slot(0, Shield)}, {}, {choose(0), press(Shield)},
         {Shield, None, None}, {Slot(0, Shield)}},
        {"another item takes an occupied slot", {Slot(0, Shield)}, {}, {choose(0), press(Rocket)},
         {Rocket, None, None}, {Slot(0, Rocket)}},
        {"no slot chosen: nothing equipped", {}, {}, {press(Shield)}, {None, None, None}, {}},
        {"no stock at the show: unequipped", {Slot(0, Shield), Slot(1, Rocket)}, {{Shield, 0}}, {},
         {None, Rocket, None}, {Slot(0, None), Slot(1, Rocket)}},
        {"stock ran out while closed", {Slot(1, Shock)}, {}, {stockThenReopen(Shock, 0)}, {None, None, None},
         {Slot(1, None)}},
        {"an empty item keeps the chosen slot", {}, {{Heal, 0}}, {choose(1), press(Heal), buy, press(Heal)},
         {None, Heal, None}, {Slot(1, Heal)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CanvasManager::PopAllLayer(eUILayer::Popup);
        Frames(1);
        // Slots and stock are both set before the shop opens, because the show itself unequips
        // items whose stock is zero.
        SetSlots(c.before);
        for (ItemIngameType type : {Heal, Shield, Rocket, Shock}) {
            auto it = c.stock.find(type);
            SetStock(type, it == c.stock.end() ? 1 : it->second);
        }
        Data().SetDiamond(100);

        shopPopup = OpenShop();
        ASSERT_NE(shopPopup, nullptr);
        for (const Step& step : c.steps) step(shopPopup);

        // Asserted, since the loop below indexes the popup's slots by the expected ones.
        ASSERT_EQ(shopPopup->listItemIngameEquipSlot.size(), c.shown.size());
        for (size_t i = 0; i < c.shown.size(); ++i) {
            SCOPED_TRACE("slot " + std::to_string(i));
            const auto& slot = shopPopup->listItemIngameEquipSlot[i];
            EXPECT_EQ(slot->itemType, c.shown[i]);
            const bool filled = c.shown[i] != None;
            EXPECT_EQ(slot->iconImage->enabled(), filled);
            // The sprite is compared for filled slots only; an empty slot just has to hide its
            // icon.
            if (filled) {
                EXPECT_EQ(slot->iconImage->sprite(), Icon(c.shown[i]));
            }
            EXPECT_EQ(slot->amountItemText->text(), filled ? std::to_string(Stock(c.shown[i])) : "");
        }
        EXPECT_EQ(Saved().slots, c.saved);
        // -1 means no slot is chosen. Equipping an item must release the choice, and its marker
        // with it.
        EXPECT_EQ(shopPopup->idSlot, -1);
        EXPECT_EQ(Markers(shopPopup), std::vector<bool>(c.shown.size(), false));
    }
}

TEST_F(ShopItemIngamePopupTest, AChosenSlotShowsItsMarkerAloneUntilTheNextShow) {
    // With no stock, pressing Heal below cannot equip it and so cannot use up the chosen slot.
    SetStock(ItemIngameType::Heal, 0);
    ShopItemIngamePopup* popup = OpenShop();
    ChooseSlot(popup, 1);
    EXPECT_EQ(popup->idSlot, 1);
    EXPECT_EQ(Markers(popup), (std::vector<bool>{false, true, false}));
    ChooseSlot(popup, 2);
    EXPECT_EQ(Markers(popup), (std::vector<bool>{false, false, true}));

    // An item without stock hides the marker; the slot stays chosen.
    PressCell(popup, ItemIngameType::Heal);
    EXPECT_EQ(Markers(popup), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(popup->idSlot, 2);

    engine::LogCapture log;
    // With slots 0 to 2, index 3 is the first invalid one; it is refused and the earlier choice of
    // 2 survives.
    popup->WaitSetItemPos(3);
    EXPECT_EQ(log.CountContaining(engine::LogLevel::Warning, "no equip slot 3"), 1);
    EXPECT_EQ(popup->idSlot, 2);

    CloseShop(popup);
    OpenShop();
    EXPECT_EQ(popup->idSlot, -1);
    EXPECT_EQ(popup->typeItemSelected, ItemIngameType::Heal);
    EXPECT_EQ(Markers(popup), (std::vector<bool>{false, false, false}));
}

// ---- Refusals ----------------------------------------------------------------------

TEST_F(ShopItemIngamePopupTest, AKindThatIsNotSoldIsNeitherChargedNorGranted) {
    Data().SetDiamond(100);
    SetStock(ItemIngameType::BlackHole, 0);
    ShopItemIngamePopup* popup = OpenShop();
    // Taken after the opening, so anything saved by the show itself is not mistaken for an effect
    // of the refused calls.
    const shopitem::SavedItems before = Saved();
    engine::LogCapture log;

    popup->ShowItemSelected(ItemIngameType::BlackHole);
    EXPECT_EQ(popup->txtPriceDiamond->text(), "-");
    EXPECT_FALSE(popup->buyDiamondBtn->IsInteractable());
    // Unlike a sold kind without a price, which can still be had for an ad, this kind is offered
    // neither way.
    EXPECT_FALSE(popup->buyAdsBtn->IsInteractable());
    popup->BuyWithDiamondButtonClick();
    popup->BuyWithAdsButtonClick();
    EXPECT_TRUE(ads->rewards.empty());
    // A kind beside the shop's own cannot be equipped either.
    popup->WaitSetItemPos(0);
    // Slot 0 was chosen just before, so the refusal is due to the kind and not to a missing slot.
    popup->EquipItem(ItemIngameType::Coin);

    EXPECT_EQ(Data().Diamond(), 100);
    EXPECT_EQ(Stock(ItemIngameType::BlackHole), 0);
    const shopitem::SavedItems after = Saved();
    EXPECT_EQ(after.diamond, before.diamond);
    EXPECT_EQ(after.stock, before.stock);
    EXPECT_TRUE(after.slots.empty());
    // The lower bound matches the three calls made for this kind, one selection and two purchases;
    // additional warnings are accepted.
    EXPECT_GE(log.CountContaining(engine::LogLevel::Warning, "BlackHole is not sold"), 3);
    EXPECT_EQ(log.CountContaining(engine::LogLevel::Warning, "Coin cannot be equipped"), 1);
}

}  // namespace shopitempopuptest
