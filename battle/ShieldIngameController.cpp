/*
 * Adds the shield to the stock before collecting the pickup, and posts the item update only if the
 * stock accepted it.
 */
#include "battle/ShieldIngameController.h"

#include "battle/ZombieModeManager.h"

void ShieldIngameController::SetupStart() { SetupItemPickup(); }

void ShieldIngameController::EffectMoveItem(engine::Vec2 charPos) { ItemHop(charPos, kHopOffsetX, kHopOffsetY, kHopHeight); }

void ShieldIngameController::CollectBy(CharacterZombieBase&) {
    const bool added = AddToStock(valueCollect);
    Collect();
    if (added) PostUpdateItem();
}

void ShieldIngameController::CollectPrivate() {
    // Outside a battle there is no manager, and no coins are paid.
    if (ZombieModeManager::Exists()) ZombieModeManager::Instance()->CollectCoin(valueCollect);
}
