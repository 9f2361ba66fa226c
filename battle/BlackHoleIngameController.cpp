/*
 * Passes set-up, hop and collection to inherited helpers; which character collects it makes no
 * difference.
 */
#include "battle/BlackHoleIngameController.h"

void BlackHoleIngameController::SetupStart() { SetupItemPickup(); }

void BlackHoleIngameController::EffectMoveItem(engine::Vec2 charPos) { ItemHop(charPos, kHopOffsetX, kHopOffsetY, kHopHeight); }

void BlackHoleIngameController::CollectBy(CharacterZombieBase&) {
    Collect();
}
