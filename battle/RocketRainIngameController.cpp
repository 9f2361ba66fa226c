/*
 * Adds the pickup to the stock and collects it; the item update is posted last, and only if the
 * stock changed.
 */
#include "battle/RocketRainIngameController.h"

void RocketRainIngameController::SetupStart() { SetupItemPickup(); }

void RocketRainIngameController::EffectMoveItem(engine::Vec2 charPos) { ItemHop(charPos, kHopOffsetX, kHopOffsetY, kHopHeight); }

void RocketRainIngameController::CollectBy(CharacterZombieBase&) {
    const bool added = AddToStock(valueCollect);
    Collect();
    if (added) PostUpdateItem();
}
