// The battle display's item buttons: a press uses one item and cools the
// button down on scaled time, a press that cannot act does nothing, a
// single-use booster empties its button, an empty stock opens the buy popup
// over a paused battle, and the shown stock follows every stock change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Tween.h"
#include "support/EngineFixture.h"
#include "support/ItemShopFixture.h"

namespace useitemslottest {

using itemshop::Item;

// Half opacity as an 8-bit channel stores it: 0.5 * 255 = 127.5, rounded to 128, or about 0.502.
// An exact comparison with 0.5 would fail.
constexpr float kHalf = 128.0f / 255;

// SetupStart gives a button its item and Tap presses it. The checks then compare three things that
// must agree: the battle's count of used items, the stock in the save, and what the button shows.
class UseItemIngameSlotTest : public itemshop::ItemShopTest {
protected:
    // Reads the object's own flag, so a hidden parent makes no difference.
    static bool Shown(const engine::Component* c) { return c->gameObject().activeSelf(); }
    // What the frame ring says: 0.8 available, 128/255 not.
    static bool LooksAvailable(const UseItemIngameSlotController* slot) {
        // The limit lies just under 0.8, leaving room for float rounding while staying far above
        // the 0.502 of an unavailable button.
        return slot->circleFrameImage->color().a > 0.79f;
    }
};

TEST_F(UseItemIngameSlotTest, AUseCountsDownOnScaledTimeThenTheButtonIsAvailableAgain) {
    SetStock(ItemIngameType::Shield, 2);
    UseItemIngameSlotController* slot = slots[0];
    slot->SetupStart(Item(ItemIngameType::Shield, 3));
    // Checked before the tap, so that the later "1" is known to come from the use.
    ASSERT_EQ(slot->amountText->text(), "2");
    ASSERT_TRUE(LooksAvailable(slot));

    Tap(slot);
    EXPECT_EQ(battle->usedItemCount, 1);
    EXPECT_EQ(Stock(ItemIngameType::Shield), 1) << "one taken from the save";
    EXPECT_EQ(slot->amountText->text(), "1");
    EXPECT_FALSE(slot->isItemCanUse);
    EXPECT_FALSE(LooksAvailable(slot));
    EXPECT_TRUE(Shown(slot->fillImage.get()));

    // The game paused: neither the seconds nor the fill move.
    eng().clock().SetTimeScale(0);
    // Read after the tap instead of assuming a full ring; only a change during the pause matters.
    const float fillPaused = slot->fillImage->fillAmount();
    Run(2);
    // Had the countdown run on real time, two of the three seconds would be gone and the text
    // would say "1s".
    EXPECT_EQ(slot->countdownText->text(), "3s");
    EXPECT_FLOAT_EQ(slot->fillImage->fillAmount(), fillPaused);
    eng().clock().SetTimeScale(1);

    struct Step {
        double after;  // seconds of play since the last step
        const char* seconds;
        bool counting;  // seconds and fill shown, button locked
        float fill;
    };
    // The seconds are rounded up and the fill is the share of the cooldown left. After 0.5 s there
    // are 2.5 s left, shown as "3s" with a fill of 2.5 / 3 = 0.833. The last row's text is not
    // compared, because the label is hidden by then.
    const std::vector<Step> steps = {
        {0.5, "3s", true, 0.833f}, {0.5, "2s", true, 0.667f}, {1.0, "1s", true, 0.333f}, {1.0, "0s", false, 0},
    };
    double played = 0;
    for (const Step& s : steps) {
        played += s.after;
        SCOPED_TRACE(std::to_string(played) + " s after the use");
        Run(s.after);
        if (s.counting) {
            EXPECT_EQ(slot->countdownText->text(), s.seconds);
            EXPECT_NEAR(slot->fillImage->fillAmount(), s.fill, 0.02f);
            // A press while cooling down does nothing.
            Tap(slot);
            // Still the one use from before the loop, with one item left to take.
            EXPECT_EQ(battle->usedItemCount, 1);
            EXPECT_EQ(Stock(ItemIngameType::Shield), 1);
        }
        EXPECT_EQ(Shown(slot->countdownText.get()), s.counting);
        EXPECT_EQ(Shown(slot->fillImage.get()), s.counting);
        EXPECT_EQ(slot->isItemCanUse, !s.counting);
        EXPECT_EQ(LooksAvailable(slot), !s.counting);
    }

    // The last item: the stock shows 0 and the plus sign.
    Tap(slot);
    // This press comes after the cooldown ended, and unlike those in the loop it counts.
    EXPECT_EQ(battle->usedItemCount, 2);
    EXPECT_EQ(Stock(ItemIngameType::Shield), 0);
    EXPECT_EQ(slot->amountText->text(), "0");
    EXPECT_TRUE(Shown(slot->plusIconImage.get()));
}

TEST_F(UseItemIngameSlotTest, APressAfterTheBattleEndedDoesNothing) {
    struct Case {
        const char* name;
        bool win;
        ItemIngameType type;
        int64_t stock;
    };
    // Each kind of press has its own way to go wrong after the end: a stocked item could be spent,
    // an empty stock could open the popup and pause the game, and a booster could empty its
    // button.
    const std::vector<Case> cases = {
        {"won, with stock", true, ItemIngameType::RocketRain, 3},
        {"lost, with stock", false, ItemIngameType::RocketRain, 3},
        {"won, empty stock", true, ItemIngameType::Shield, 0},
        {"lost, empty stock", false, ItemIngameType::Shield, 0},
        {"lost, single-use booster", false, ItemIngameType::BlackHole, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Exactly one of the two flags is set in each case, so both ends of a battle are tested.
        battle->isWin = c.win;
        battle->isLose = !c.win;
        SetStock(c.type, c.stock);
        UseItemIngameSlotController* slot = slots[1];
        slot->SetupStart(Item(c.type, 3));
        Tap(slot);
        // The counter is not reset between cases, so a use in an earlier case would show here as
        // well.
        EXPECT_EQ(battle->usedItemCount, 0);
        EXPECT_EQ(Stock(c.type), c.stock);
        // A booster that had been used would have left the button without its item.
        EXPECT_TRUE(slot->info.has_value());
        EXPECT_TRUE(slot->isItemCanUse);
        EXPECT_FALSE(CanvasManager::IsPopupShow(BuyItemPopup::kIdentifier));
        EXPECT_EQ(TimeScale(), 1.0f);
    }
}

TEST_F(UseItemIngameSlotTest, ASingleUseBoosterEmptiesItsButton) {
    SetStock(ItemIngameType::Shockware, 4);
    UseItemIngameSlotController* slot = slots[2];
    slot->SetupStart(Item(ItemIngameType::Shockware, 3));
    // The button first holds a stocked item, so the checks after the change also show that the old
    // amount is cleared.
    ASSERT_EQ(slot->amountText->text(), "4");
    // The air drop's booster takes the third button.
    slot->SetupStart(Item(ItemIngameType::FreezeArea, 10));
    EXPECT_EQ(slot->amountText->text(), "") << "a booster has no stock";
    EXPECT_FALSE(Shown(slot->plusIconImage.get()));
    EXPECT_TRUE(LooksAvailable(slot));

    Tap(slot);
    EXPECT_EQ(battle->usedItemCount, 1);
    // An empty `info` is what marks a button without an item; the blank picture and the dimmed
    // ring go with it.
    EXPECT_FALSE(slot->info.has_value());
    EXPECT_EQ(slot->iconImage->sprite(), "");
    EXPECT_FLOAT_EQ(slot->iconImage->color().a, 0) << "no picture shows";
    EXPECT_FALSE(LooksAvailable(slot));
    // The booster was set up with a cooldown of 10, yet none starts, as no item is left to wait
    // for.
    EXPECT_FALSE(Shown(slot->fillImage.get())) << "no cooldown";

    // Neither another press nor a stock change brings anything back.
    Tap(slot);
    // A stock change makes buttons refresh their amount. A button without an item has to ignore
    // it, or the 4 of its former Shockware could return.
    EventDispatcher::PostEvent(EventID::UpdateItem, nullptr);
    EXPECT_EQ(battle->usedItemCount, 1);
    EXPECT_FALSE(slot->info.has_value());
    EXPECT_EQ(slot->amountText->text(), "");
    EXPECT_EQ(Stock(ItemIngameType::Shockware), 4) << "the Shockware stock was not touched";
}

TEST_F(UseItemIngameSlotTest, AnEmptyStockOpensTheBuyPopupOverAPausedBattle) {
    SetStock(ItemIngameType::Shield, 0);
    UseItemIngameSlotController* slot = slots[0];
    slot->SetupStart(Item(ItemIngameType::Shield, 3));
    EXPECT_TRUE(Shown(slot->plusIconImage.get()));
    EXPECT_FALSE(LooksAvailable(slot));

    Tap(slot);
    // The pause comes with the popup; compare the last test, where the popup cannot open and time
    // keeps running.
    EXPECT_EQ(TimeScale(), 0.0f);
    BuyItemPopup* popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->typeItemSelected, ItemIngameType::Shield);
    EXPECT_EQ(pauses, 1);
    EXPECT_EQ(battle->usedItemCount, 0);

    // A second press (as code, the popup covers the button) opens no second popup.
    slot->UseItem();
    EXPECT_EQ(CanvasManager::GetUIStackCount(eUILayer::Popup), 1);
}

TEST_F(UseItemIngameSlotTest, TheButtonShowsWhetherItCanBeUsed) {
    struct Case {
        const char* name;
        std::optional<ItemIngameInfo> item;
        int64_t stock;
        bool coolingDown;
        bool available;
        float iconAlpha;
    };
    // Stock alone does not decide: five Shields do not help a button without an item, and a
    // booster works with none. The icon has three levels: 0 without an item, 0.4 when it cannot be
    // used, 0.8 when it can.
    const std::vector<Case> cases = {
        {"no item", std::nullopt, 5, false, false, 0},
        {"stocked", Item(ItemIngameType::Shield, 3), 1, false, true, 0.8f},
        {"out of stock", Item(ItemIngameType::Shield, 3), 0, false, false, 0.4f},
        {"cooling down", Item(ItemIngameType::Shield, 3), 2, true, false, 0.4f},
        {"single-use booster", Item(ItemIngameType::BlackHole, 3), 0, false, true, 0.8f},
    };
    UseItemIngameSlotController* slot = slots[0];
    // A colour off the 8-bit grid, to see it kept on it.
    slot->circleInsideImage->SetColor({0.3f, 0.5f, 0.7f, 1});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetStock(ItemIngameType::Shield, c.stock);
        // Set before SetupStart, which paints the button from this flag and leaves it as it is;
        // otherwise the cooling case would look available.
        slot->isItemCanUse = !c.coolingDown;
        slot->SetupStart(c.item);
        EXPECT_FLOAT_EQ(slot->circleFrameImage->color().a, c.available ? 0.8f : kHalf);
        const engine::Color inside = slot->circleInsideImage->color();
        EXPECT_FLOAT_EQ(inside.a, c.available ? 1.0f : kHalf);
        // Each case repaints the same image without resetting its colour, so this also shows that
        // only the alpha changes and the green does not drift.
        EXPECT_FLOAT_EQ(inside.g, 128.0f / 255) << "0.5 on the 8-bit grid";
        EXPECT_FLOAT_EQ(slot->iconImage->color().a, c.iconAlpha);
    }
}

TEST_F(UseItemIngameSlotTest, TheShownStockFollowsEveryChangeAndAGrowthPlaysTheCollectEffect) {
    SetStock(ItemIngameType::RocketRain, 0);
    UseItemIngameSlotController* slot = slots[1];
    slot->SetupStart(Item(ItemIngameType::RocketRain, 3));
    ASSERT_TRUE(Shown(slot->plusIconImage.get()));

    // Paused, as under the buy popup: the effect runs on real time.
    eng().clock().SetTimeScale(0);
    // This changes only the saved amount; the event on the next line is what makes the button read
    // it.
    Data().SetAmountItemIngame(ItemIngameType::RocketRain, 1);
    EventDispatcher::PostEvent(EventID::UpdateItem, nullptr);
    EXPECT_EQ(slot->amountText->text(), "1");
    EXPECT_FALSE(Shown(slot->plusIconImage.get()));
    Run(0.3);
    // At 0.3 s the pulse is near its peak of 1.2 and the effect has not begun. At 0.55 s the
    // button is back at scale 1 and the effect plays. Both happen at time scale 0.
    EXPECT_NEAR(slot->transform().localScale().x, 1.2f, 0.03f);
    EXPECT_NE(slot->vfxAnimator->currentState(), "Effect");
    Run(0.25);
    EXPECT_FLOAT_EQ(slot->transform().localScale().x, 1.0f);
    EXPECT_EQ(slot->vfxAnimator->currentState(), "Effect");

    // A drop (another button of the kind used one) shows without the effect.
    eng().clock().SetTimeScale(1);
    // No event is posted by the test here: taking the item through the battle is enough to update
    // the button.
    ASSERT_TRUE(battle->TakeItemFromStock(ItemIngameType::RocketRain));
    EXPECT_EQ(slot->amountText->text(), "0");
    EXPECT_TRUE(Shown(slot->plusIconImage.get()));
    // Checked before any further frame, so a pulse that had just been created would still be
    // counted.
    EXPECT_EQ(engine::Tweens().Count(slot->transform()), 0) << "no pulse for a smaller stock";

    // A hidden button no longer listens.
    slot->gameObject().SetActive(false);
    Data().SetAmountItemIngame(ItemIngameType::RocketRain, 3);
    EventDispatcher::PostEvent(EventID::UpdateItem, nullptr);
    // The save now holds 3, but the label keeps the last amount shown before the button was
    // hidden.
    EXPECT_EQ(slot->amountText->text(), "0");
}

// Only the setup changes. gtest ties a test to the fixture named in its TEST_F, so the tests above
// do not run again for this class.
class UseItemWithoutBuyPopupTest : public UseItemIngameSlotTest {
protected:
    bool WithBuyPopup() const override { return false; }
};

TEST_F(UseItemWithoutBuyPopupTest, AnEmptyStockWithoutThePopupLeavesTheBattleRunning) {
    // Opened before the tap so that the warning about the popup is caught.
    engine::LogCapture log;
    SetStock(ItemIngameType::Shield, 0);
    slots[0]->SetupStart(Item(ItemIngameType::Shield, 3));
    Tap(slots[0]);
    // With no popup there would be nothing on screen to end a pause, so the failed opening must
    // leave time running.
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_EQ(CanvasManager::GetUIStackCount(eUILayer::Popup), 0);
    EXPECT_EQ(log.CountContaining(engine::LogLevel::Warning, "Popup/BuyItemPopup"), 1);
}

}  // namespace useitemslottest
