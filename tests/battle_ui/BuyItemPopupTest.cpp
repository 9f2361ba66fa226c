// The buy-item popup opened from an empty item button: the diamond and ad
// purchases with their refusals, the stock and the button following each
// purchase, the refused parameter arrays, and the resume through the
// countdown panel once the popup has closed.
#include <gtest/gtest.h>

#include <any>
#include <optional>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "support/EngineFixture.h"
#include "support/ItemShopFixture.h"

namespace buyitempopuptest {

using itemshop::Item;
using itemshop::kShieldPrice;
using itemshop::StoreProbe;

// Opens the buy-item popup as a player or other code would, presses its buttons and compares the
// whole outcome: diamonds, stock, the item button's text, analytics, posted events and the time
// scale. OpenFromButton goes through an item button, which pauses the battle; Push opens the popup
// directly, so those tests set the scale themselves. The table tests run their rows against one
// world, so each row first closes the former popup and resets the state it compares. An ad
// purchase stays pending until the test calls the stored reward callback.
class BuyItemPopupTest : public itemshop::ItemShopTest {
protected:
    // Closes whatever popup is open and puts the battle back at time scale 1.
    void CloseAll() {
        CanvasManager::PopAllLayer(eUILayer::Popup);
        // A row can end with the popup open and the battle paused. Popping the layer is not relied
        // on to resume it, so the scale is set by hand.
        eng().clock().SetTimeScale(1);
        Frames(1);
    }
    // Looks from the newest event back and returns the first value with that parameter name. -1
    // means none was found, which no balance here can equal, while 0 is a real report when the
    // last diamond is spent. std::get throws if the value is not an int64_t.
    int64_t Sent(const char* event, const char* parameter) {
        const auto events = backend->Named(event);
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            for (const auto& [name, value] : it->parameters)
                if (name == parameter) return std::get<int64_t>(value.value());
        return -1;
    }
};

TEST_F(BuyItemPopupTest, BuyingForDiamonds) {
    RegisterStore();
    struct Case {
        const char* name;
        int64_t diamonds;
        bool priced;  // the price record holds the kind's price
        int64_t diamondsAfter, stockAfter;
        bool storeOpened;
    };
    // With the shield's price of 6, 50 diamonds leave 44, 6 leave 0, and 5 stay 5 and open the
    // store. Without a price record nothing is sold and the store stays closed, even with 50
    // diamonds.
    const std::vector<Case> cases = {
        {"enough diamonds", 50, true, 50 - kShieldPrice, 1, false},
        {"exactly the price", kShieldPrice, true, 0, 1, false},
        {"one too few", kShieldPrice - 1, true, kShieldPrice - 1, 0, true},
        {"none at all", 0, true, 0, 0, true},
        {"no price record", 50, false, 50, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CloseAll();
        StoreProbe::openings.clear();
        backend->events.clear();
        // Emptied before the popup opens, since the price is on show from then on, and put back at
        // the end of the row because the rows share the assets.
        if (!c.priced) eng().assets().Put("RemoteDefaults", nlohmann::json::object());
        Data().SetDiamond(c.diamonds);
        engine::LogCapture log;

        BuyItemPopup* popup = OpenFromButton(0, ItemIngameType::Shield);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->priceTxt->text(), c.priced ? std::to_string(kShieldPrice) : "-");
        EXPECT_EQ(popup->priceBtn->IsInteractable(), c.priced);
        Tap(popup->priceBtn);
        if (!c.priced) popup->BuyWithDiamondButtonClick();  // as code too: still refused

        EXPECT_EQ(Data().Diamond(), c.diamondsAfter);
        EXPECT_EQ(Stock(ItemIngameType::Shield), c.stockAfter) << "one item per purchase, once";
        ASSERT_EQ(StoreProbe::openings.size(), c.storeOpened ? 1u : 0u);
        for (const InitParams& params : StoreProbe::openings) {
            ASSERT_EQ(params.size(), 1u);
            EXPECT_EQ(std::any_cast<int>(params[0]), BuyItemPopup::kStoreDiamondPage);
        }
        if (c.stockAfter > 0) EXPECT_EQ(Sent("diamond_tracking", "current_diamond"), c.diamondsAfter);
        else EXPECT_EQ(Sent("diamond_tracking", "current_diamond"), -1) << "nothing spent, nothing reported";
        // One warning per row without a price, although the purchase is tried both by tap and by
        // code, so the refusals add none.
        EXPECT_EQ(log.CountContaining(engine::LogLevel::Warning, "no diamond price"), c.priced ? 0 : 1);
        EXPECT_TRUE(CanvasManager::IsPopupShow(BuyItemPopup::kIdentifier)) << "the popup stays open";
        EXPECT_EQ(TimeScale(), 0.0f);
        if (!c.priced) eng().assets().Put("RemoteDefaults", nlohmann::json::parse(itemshop::kPrices));
    }
}

TEST_F(BuyItemPopupTest, TooFewDiamondsWithoutAStoreChargeNothing) {
    // RegisterStore is not called here, so the store's template is missing and the attempt to open
    // it ends in one warning.
    Data().SetDiamond(1);
    engine::LogCapture log;
    BuyItemPopup* popup = OpenFromButton(0, ItemIngameType::Shield);
    ASSERT_NE(popup, nullptr);
    Tap(popup->priceBtn);
    EXPECT_EQ(log.CountContaining(engine::LogLevel::Warning, "Popup/IAPShopPopup"), 1);
    EXPECT_EQ(Data().Diamond(), 1);
    EXPECT_EQ(Stock(ItemIngameType::Shield), 0);
    EXPECT_EQ(CanvasManager::GetUIStackCount(eUILayer::Popup), 1);
}

TEST_F(BuyItemPopupTest, TwoPurchasesAddTwoItemsAndTheButtonFollowsWithItsEffect) {
    Data().SetDiamond(20);
    BuyItemPopup* popup = OpenFromButton(1, ItemIngameType::RocketRain);
    ASSERT_NE(popup, nullptr);
    UseItemIngameSlotController* slot = slots[1];
    ASSERT_TRUE(slot->plusIconImage->gameObject().activeSelf());
    int updates = 0;
    CountBus(EventID::UpdateItem, "items", updates);

    Tap(popup->priceBtn);
    EXPECT_EQ(slot->amountText->text(), "1");
    EXPECT_FALSE(slot->plusIconImage->gameObject().activeSelf());
    Run(0.6);  // at time scale 0: the collect effect plays on real time
    EXPECT_EQ(slot->vfxAnimator->currentState(), "Effect");
    Tap(popup->priceBtn);

    EXPECT_EQ(Stock(ItemIngameType::RocketRain), 2);
    EXPECT_EQ(Data().Diamond(), 20 - 2 * itemshop::kRocketPrice);
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(popup->amountItemTxt->text(), "1") << "the number each purchase adds";
    EXPECT_EQ(slot->amountText->text(), "2");
    EXPECT_EQ(TimeScale(), 0.0f);
}

TEST_F(BuyItemPopupTest, BuyingForAnAd) {
    struct Case {
        const char* name;
        int taps;
        std::vector<bool> answers;  // given by the ads service, in order
        bool closeFirst;            // the popup closed before the answer
        int64_t stockAfter;
    };
    // The answers all go to the first stored callback. A second answer adds nothing, so {true,
    // true} still gives one item, and a watched ad is paid even when its popup has already closed.
    const std::vector<Case> cases = {
        {"ad watched", 1, {true}, false, 1},
        {"ad failed", 1, {false}, false, 0},
        {"double tap", 2, {true}, false, 1},
        {"answered twice", 1, {true, true}, false, 1},
        {"answered after the popup closed", 1, {true}, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CloseAll();
        ads->rewards.clear();
        ads->rewardPlaces.clear();
        Data().SetDiamond(0);
        BuyItemPopup* popup = OpenFromButton(0, ItemIngameType::Shield);
        ASSERT_NE(popup, nullptr);

        for (int i = 0; i < c.taps; ++i) Tap(popup->adsBtn);
        popup->BuyWithAdsButtonClick();  // as code while waiting: ignored too
        ASSERT_EQ(ads->rewards.size(), 1u) << "one request until the answer";
        EXPECT_EQ(ads->rewardPlaces[0], AnalyticID::LocationTracking::GetItemAdsIngame);
        EXPECT_FALSE(popup->adsBtn->IsInteractable());
        EXPECT_TRUE(popup->adPending());

        if (c.closeFirst) {
            Tap(popup->closeBtn);
            // Half a second covers the closing animation. The popup pointer is not used after
            // this, which is why the checks on its button are skipped for this row.
            Run(0.5);
            ASSERT_FALSE(CanvasManager::IsPopupShow(BuyItemPopup::kIdentifier));
        }
        for (bool answer : c.answers) ads->rewards[0](answer);
        EXPECT_EQ(Stock(ItemIngameType::Shield), c.stockAfter);
        EXPECT_EQ(Data().Diamond(), 0);
        if (!c.closeFirst) {
            EXPECT_TRUE(popup->adsBtn->IsInteractable()) << "on offer again after the answer";
            EXPECT_FALSE(popup->adPending());
            EXPECT_EQ(slots[0]->amountText->text(), std::to_string(c.stockAfter));
        }
        // A countdown started by the close ends within this time, so it does not run on past the
        // row.
        Run(itemshop::kCountdownSeconds + 0.6);
    }
}

TEST_F(BuyItemPopupTest, ClosingResumesTheBattleOnlyThroughTheCountdown) {
    std::vector<float> scales{TimeScale()};
    // Notes only changes, so the list ends up as the order of scales and not one entry per frame.
    auto note = [&] {
        if (scales.back() != TimeScale()) scales.push_back(TimeScale());
    };
    SetStock(ItemIngameType::Shield, 0);
    // Pressed step by step instead of through OpenFromButton, so the scale can be noted between
    // the press and the popup.
    slots[0]->SetupStart(Item(ItemIngameType::Shield, 3));
    Tap(slots[0]);
    note();
    BuyItemPopup* popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    for (int i = 0; i < 30; ++i, Frames(1)) note();
    EXPECT_EQ(ads->bannerShows, 1);

    Tap(popup->closeBtn);
    note();
    Tap(popup->closeBtn);  // a second tap while closing changes nothing
    const double end = eng().clock().unscaledTime() + 0.5 + itemshop::kCountdownSeconds + 0.2;
    bool panelShownWhilePaused = false;
    // Checked after each frame, because a scale that came and went between two checks would be
    // missing from the list.
    while (eng().clock().unscaledTime() < end) {
        Frames(1);
        note();
        if (ui->countdownPanel->activeSelf() && TimeScale() == 0) panelShownWhilePaused = true;
    }

    EXPECT_EQ(scales, (std::vector<float>{1, 0, 1, 0, 1}))
        << "paused by the press, running while the popup closes, paused by the countdown, then running";
    EXPECT_TRUE(panelShownWhilePaused);
    EXPECT_FALSE(ui->countdownPanel->activeSelf());
    EXPECT_FALSE(CanvasManager::IsPopupShow(BuyItemPopup::kIdentifier));
    // The scale drops to 0 twice but one pause is counted: the countdown stops time itself.
    EXPECT_EQ(pauses, 1);
    EXPECT_EQ(continues, 2) << "the close button, then the end of the countdown";
    EXPECT_EQ(ads->bannerHides, 1);
}

TEST_F(BuyItemPopupTest, ARefusedParameterArrayClosesThePopupAndChargesNothing) {
    struct Case {
        const char* name;
        InitParams params;
    };
    // Covers an empty array, a wrong type, one value too many, and kinds outside the four on sale,
    // down to a number with no enumerator.
    const std::vector<Case> cases = {
        {"no parameter", {}},
        {"a number, not a kind", {std::any(3)}},
        {"two kinds", {std::any(ItemIngameType::Shield), std::any(ItemIngameType::Shield)}},
        {"a kind it does not sell", {std::any(ItemIngameType::BlackHole)}},
        {"no kind", {std::any(ItemIngameType::None)}},
        {"a value that is no kind", {std::any(static_cast<ItemIngameType>(77))}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CloseAll();
        Data().SetDiamond(100);
        SetStock(ItemIngameType::Shield, 0);
        // The counter runs on through the rows, so each row checks its own increase of 2.
        const int continuesBefore = continues;
        engine::LogCapture log;

        // Push skips the item button that would have paused the battle. Without this line the
        // scale would be 1 already and the later check would prove nothing.
        eng().clock().SetTimeScale(0);
        auto* popup = dynamic_cast<BuyItemPopup*>(CanvasManager::Push(BuyItemPopup::kIdentifier, c.params));
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(log.CountContaining(engine::LogLevel::Warning, "BuyItemPopup: "), 1);
        EXPECT_FALSE(popup->selling());
        // Called before another frame runs, while the refused popup still exists.
        popup->BuyWithDiamondButtonClick();
        popup->BuyWithAdsButtonClick();
        Run(0.5 + itemshop::kCountdownSeconds + 0.2);

        EXPECT_FALSE(CanvasManager::IsPopupShow(BuyItemPopup::kIdentifier));
        EXPECT_EQ(TimeScale(), 1.0f) << "resumed through the countdown";
        EXPECT_EQ(continues - continuesBefore, 2);
        EXPECT_EQ(Data().Diamond(), 100);
        EXPECT_EQ(Stock(ItemIngameType::Shield), 0);
        EXPECT_TRUE(ads->rewards.empty());
    }
}

TEST_F(BuyItemPopupTest, ThePopupShowsTheKindItSells) {
    struct Case {
        ItemIngameType type;
        ItemResourceType resource;
        int64_t price;
    };
    const std::vector<Case> cases = {
        {ItemIngameType::Shield, ItemResourceType::Shield, 6},
        {ItemIngameType::RocketRain, ItemResourceType::RocketRain, 8},
        {ItemIngameType::Shockware, ItemResourceType::Shockware, 7},
        {ItemIngameType::Heal, ItemResourceType::Heal, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(ToString(c.type)));
        CloseAll();
        eng().clock().SetTimeScale(0);
        auto* popup = dynamic_cast<BuyItemPopup*>(CanvasManager::Push(BuyItemPopup::kIdentifier, {std::any(c.type)}));
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->itemResourceType, c.resource);
        // The icon follows the resource type's name, not the item kind's; the two are separate
        // enums that the popup maps onto each other.
        EXPECT_EQ(popup->itemIconImage->sprite(), "Sprites/Items/" + std::string(ToString(c.resource)));
        EXPECT_EQ(popup->price, c.price);
        EXPECT_EQ(popup->priceTxt->text(), std::to_string(c.price));
        EXPECT_EQ(popup->amountItemTxt->text(), "1");
    }
}

}  // namespace buyitempopuptest
