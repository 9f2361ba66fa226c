// Placeholder bodies until the item buttons are built.
#include "battle_ui/UseItemIngameSlotController.h"

#include "engine/World.h"
#include "engine/ui/RectTransform.h"

// Decided by the type alone, with no look at an amount: these three give true, every other type
// false.
bool UseItemIngameSlotController::IsStocked(ItemIngameType type) {
    return type == ItemIngameType::Shockware || type == ItemIngameType::RocketRain || type == ItemIngameType::Shield;
}
void UseItemIngameSlotController::OnFirstFrame() {}
void UseItemIngameSlotController::OnShow() {}
void UseItemIngameSlotController::OnHide() {}
// Replaces whatever item was held; passing std::nullopt leaves the slot without one.
void UseItemIngameSlotController::SetupStart(std::optional<ItemIngameInfo> item) { info = std::move(item); }
void UseItemIngameSlotController::UpdateAmountValue() {}
void UseItemIngameSlotController::EffectCollectItem() {}
void UseItemIngameSlotController::UpdateColorImage() {}
void UseItemIngameSlotController::SetColorElement(bool) {}
void UseItemIngameSlotController::UseItem() {}
// The co_return makes this a coroutine, so callers get a real sequence that finishes without
// waiting.
engine::Sequence UseItemIngameSlotController::CountdownTime() { co_return; }

// Creates the slot's object under `parent` and returns the controller on it. No item is passed on
// here; that takes a separate SetupStart call.
UseItemIngameSlotController* MakeUseItemIngameSlot(engine::World& world, engine::Transform& parent,
                                                   const std::string& name, engine::Vec2 position) {
    auto* rect = engine::RectTransform::Create(world, name, &parent);
    rect->SetAnchoredPosition(position);
    return rect->gameObject().AddComponent<UseItemIngameSlotController>();
}
