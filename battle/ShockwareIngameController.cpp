/*
 * Adds the pickup's value to the stock before collecting it, and posts the item update only if the
 * stock accepted it.
 */
#include "battle/ShockwareIngameController.h"

void ShockwareIngameController::SetupStart() { SetupItemPickup(); }

void ShockwareIngameController::EffectMoveItem(engine::Vec2 charPos) { ItemHop(charPos, kHopOffsetX, kHopOffsetY, kHopHeight); }

void ShockwareIngameController::CollectBy(CharacterZombieBase&) {
    const bool added = AddToStock(valueCollect);
    Collect();
    if (added) PostUpdateItem();
}
