/*
 * Supplies the freeze-specific steps of an area item: config values at creation, a sound on
 * landing, and a slow-down that is applied on entry and undone on leaving.
 */
#include "battle/FreezeAreaItemController.h"

#include "combat/CharacterAudioController.h"
#include "combat/ZombieBase.h"
#include "data/ItemIngameStatsConfig.h"

void FreezeAreaItemController::OnCreate() {
    ItemAreaControllerBase::OnCreate();
    freezeForcePecent = ItemIngameStatsConfig::FreezeAreaItemFreezeForcePecent;
    timeActiveIce = ItemIngameStatsConfig::FreezeAreaItemTimeActive;
}

void FreezeAreaItemController::OnLanding() {
    if (CharacterAudioController* audio = characterAudioController.get()) audio->ShotAudioClipNoAdd("FreezeExplosion");
}

void FreezeAreaItemController::ZombieEnter(ZombieBase& zombie) {
    zombie.SetFreeze(true);
    // With 80 percent, a zombie keeps a fifth of its path speed.
    zombie.ChangeSpeedMoveWithPercent(false, freezeForcePecent);
}

void FreezeAreaItemController::ZombieLeave(ZombieBase& zombie) {
    // A zombie whose freeze has already ended keeps its current speed.
    if (!zombie.isFreeze) return;
    zombie.SetFreeze(false);
    zombie.ResetSpeedMove();
}
