/*
 * Prepares a placed coin, makes it hop and pays its value into the battle's coins; SetupStart
 * shows the ring again that CollectPrivate hides.
 */
#include "battle/SmallCoinIngameController.h"

#include "battle/ZombieModeManager.h"
#include "framework/audio/AudioManager.h"

void SmallCoinIngameController::SetupStart() {
    ActiveDisplayValueText(false);
    int64_t coin = 0;
    // A level value of 5 makes the coin worth 10. If no level value is found, valueCollect keeps
    // what it held before.
    if (LevelCoinValue(coin)) valueCollect = coin * kValueFactor;
    hasCollect = false;
    SetColliderEnabled(false);
    if (displayRangeObj) displayRangeObj->SetActive(true);
    SetOrderLayer(kLayerInLevel);
}

void SmallCoinIngameController::EffectMoveItem(engine::Vec2 charPos) {
    ItemHop(charPos, kHopOffsetX, kHopOffsetY, kHopHeight);
}

void SmallCoinIngameController::CollectBy(CharacterZombieBase&) {
    if (AudioManager::Exists()) AudioManager::Instance()->Shot("CollectCoin");
    Collect();
}

void SmallCoinIngameController::CollectPrivate() {
    if (displayRangeObj) displayRangeObj->SetActive(false);
    if (ZombieModeManager::Exists()) ZombieModeManager::Instance()->CollectCoin(valueCollect);
}
