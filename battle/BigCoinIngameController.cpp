/*
 * Prices the coin from the level at set-up; on collection it plays a sound, hides the ring and
 * pays the stored value to the zombie mode manager.
 */
#include "battle/BigCoinIngameController.h"

#include "battle/ZombieModeManager.h"
#include "framework/audio/AudioManager.h"

void BigCoinIngameController::SetupStart() {
    ActiveDisplayValueText(false);
    int64_t coin = 0;
    // A level value of 20 gives 100; if LevelCoinValue returns false, valueCollect keeps what it
    // held.
    if (LevelCoinValue(coin)) valueCollect = coin * kValueFactor;
    hasCollect = false;
    SetColliderEnabled(false);
    if (displayRangeObj) displayRangeObj->SetActive(true);
    SetOrderLayer(kLayerInLevel);
}

void BigCoinIngameController::EffectMoveItem(engine::Vec2 charPos) {
    ItemHop(charPos, kHopOffsetX, kHopOffsetY, kHopHeight);
}

void BigCoinIngameController::CollectBy(CharacterZombieBase&) {
    if (AudioManager::Exists()) AudioManager::Instance()->Shot("CollectCoin");
    Collect();
}

void BigCoinIngameController::CollectPrivate() {
    if (displayRangeObj) displayRangeObj->SetActive(false);
    if (ZombieModeManager::Exists()) ZombieModeManager::Instance()->CollectCoin(valueCollect);
}
