#pragma once
// One use-item button of the battle display. Button 0 serves the Shield,
// button 1 the RocketRain, button 2 the Shockware or, after an air drop, the
// booster put into item slot 3.
//
// Stocked kinds (Shockware, RocketRain, Shield) keep their stock in the save;
// a press with stock uses one, lowers the saved stock and cools the button
// down for the item's countdown time (scaled time). A press with no stock
// sets the time scale to 0 and opens the buy-item popup ("Popup/BuyItemPopup"
// with {kind}). Any other kind is a single-use booster: it has no stock and
// the button empties after its one use.
//
// A button pressed after the battle is won or lost, while cooling down, or
// with no item does nothing; so does a press without a battle state, or with
// an empty stock while the buy popup is already open or has no template
// (a warning: the battle must not be left at time scale 0). The shown stock follows every `UpdateItem`
// event; a stock that grew plays the collect effect.
//
// Timing: the cooldown (its seconds and its fill) runs on scaled time, so it
// stands still while the game is paused. The collect effect (the button's
// pulse and its "Effect" state) runs on real time: the stock grows while the
// buy-item popup holds the game at time scale 0, and the player sees it then.
//
// References are set by the button's template; a missing one is skipped.
// Main thread only.
#include <cstdint>
#include <optional>
#include <string>

#include "data/ItemIngameData.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Sequence.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/core/EventDispatcher.h"

namespace engine {
class World;
class Transform;
}  // namespace engine

class UseItemIngameSlotController : public engine::Component {
public:
    static constexpr const char* kBuyItemPopup = "Popup/BuyItemPopup";
    static constexpr const char* kEffectState = "Effect";
    static constexpr const char* kCollectSound = "UnlockNewItem";
    // The collect pulse: up to 1.2 over 0.3 s, back to 1 over 0.2 s (real time).
    static constexpr float kPulseScale = 1.2f;
    static constexpr float kPulseUpSeconds = 0.3f;
    static constexpr float kPulseDownSeconds = 0.2f;

    engine::Ref<engine::Button> useButton;
    // The plus sign shown when a stocked kind's stock is 0.
    engine::Ref<engine::Image> plusIconImage;
    // Its state "Effect" plays when the stock grows.
    engine::Ref<engine::Animator> vfxAnimator;
    engine::Ref<engine::Image> circleFrameImage;
    engine::Ref<engine::Image> circleInsideImage;
    engine::Ref<engine::Image> iconImage;
    // The cooldown fill, 1 to 0 over the item's countdown time.
    engine::Ref<engine::Image> fillImage;
    engine::Ref<engine::Text> amountText;
    // Whole seconds of cooldown left, followed by "s".
    engine::Ref<engine::Text> countdownText;

    // The item record the button serves (none: an empty button).
    std::optional<ItemIngameInfo> info;
    float timeCountdown = 0;
    bool isItemCanUse = true;
    // The stock shown last.
    int64_t currentValue = 0;

    // The stocked kinds: Shockware, RocketRain and Shield.
    static bool IsStocked(ItemIngameType type);

    // Binds useButton's click to UseItem.
    void OnFirstFrame() override;
    // Listens for UpdateItem (UpdateAmountValue) while shown.
    void OnShow() override;
    void OnHide() override;
    void OnRemove() override;

    // Stores the item (none empties the button), hides the cooldown fill and
    // seconds, shows the icon, reads the stock; the cooldown state is kept.
    void SetupStart(std::optional<ItemIngameInfo> item);
    // The shown stock (a stocked kind) or nothing (none, a single-use kind);
    // a stock that grew since currentValue plays EffectCollectItem.
    void UpdateAmountValue();
    void EffectCollectItem();
    // Available: an item and, for a stocked kind, stock above 0 and not
    // cooling down.
    void UpdateColorImage();
    void SetColorElement(bool available);
    // The button's click (see the header comment).
    void UseItem();

    // "3" for 3 seconds, "2.5" for 2.5: the seconds as the countdown shows them.
    static std::string SecondsText(float seconds);

private:
    // One second of cooldown (scaled time); while seconds are left it starts
    // a fresh sequence of its own name and ends.
    engine::Sequence CountdownTime();
    void StartCooldown();

    engine::ListenerId clickListener_ = -1;
    engine::Ref<engine::Button> boundButton_;
    bool listening_ = false;
};

// The button's objects under `parent` at `position` (anchored at the bottom
// right of the screen): frame, inside, icon, cooldown fill, stock and
// seconds texts, plus sign and effect animator, with the component wired.
UseItemIngameSlotController* MakeUseItemIngameSlot(engine::World& world, engine::Transform& parent,
                                                   const std::string& name, engine::Vec2 position);
