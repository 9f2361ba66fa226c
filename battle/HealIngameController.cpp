/*
 * Leaves setup and hop to inherited pickup code and posts UpdateItem once the shared collect has
 * run.
 */
#include "battle/HealIngameController.h"

void HealIngameController::SetupStart() { SetupItemPickup(); }

void HealIngameController::EffectMoveItem(engine::Vec2 charPos) { ItemHop(charPos, kHopOffsetX, kHopOffsetY, kHopHeight); }

void HealIngameController::CollectBy(CharacterZombieBase&) {
    Collect();
    PostUpdateItem();
}
