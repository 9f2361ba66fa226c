/*
 * Sets up, hops and pays out the placed coins; the value worked out in SetupStart is the amount
 * CollectPrivate later adds to the level's coins.
 */
#include "battle/PlacedCoinIngameController.h"

#include "battle/ZombieModeManager.h"
#include "framework/audio/AudioManager.h"

void PlacedCoinIngameController::SetupStart() {
    ActiveDisplayValueText(false);
    int64_t coin = 0;
    // Without a level coin value valueCollect keeps what it had; a value of 5 with factor 3 gives
    // 15.
    if (LevelCoinValue(coin)) valueCollect = coin * valueFactor_;
    hasCollect = false;
    SetColliderEnabled(false);
    if (displayRangeObj) displayRangeObj->SetActive(true);
    SetOrderLayer(kLayerInLevel);
}

void PlacedCoinIngameController::EffectMoveItem(engine::Vec2 charPos) {
    ItemHop(charPos, kHopOffsetX, kHopOffsetY, kHopHeight);
}

void PlacedCoinIngameController::CollectBy(CharacterZombieBase&) {
    if (AudioManager::Exists()) AudioManager::Instance()->Shot("CollectCoin");
    Collect();
}

void PlacedCoinIngameController::CollectPrivate() {
    if (displayRangeObj) displayRangeObj->SetActive(false);
    if (ZombieModeManager::Exists()) ZombieModeManager::Instance()->CollectCoin(valueCollect);
}
