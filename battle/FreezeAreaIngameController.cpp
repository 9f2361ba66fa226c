/*
 * Passes set-up, hop and collection on to the shared pickup code, with no effect of its own.
 */
#include "battle/FreezeAreaIngameController.h"

void FreezeAreaIngameController::SetupStart() { SetupItemPickup(); }

void FreezeAreaIngameController::EffectMoveItem(engine::Vec2 charPos) { ItemHop(charPos, kHopOffsetX, kHopOffsetY, kHopHeight); }

void FreezeAreaIngameController::CollectBy(CharacterZombieBase&) {
    Collect();
}
