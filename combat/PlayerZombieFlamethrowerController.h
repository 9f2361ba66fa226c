#pragma once
// The flamethrower: holds one flame emitter under its muzzle for its whole
// life and only switches it on with the shooting loop and off with the
// stop. Every flame hit rolls the member's damage (never critical). A skin
// change swaps the emitter for the new skin's, switched off: a member that
// was firing stays without flame until it stops and fires again.
#include "combat/CharacterZombieBase.h"

class FlameThrowerBulletController;

class PlayerZombieFlamethrowerController : public CharacterZombieBase {
public:
    engine::Ref<FlameThrowerBulletController> flameThrowerBulletControl;

    void OnFirstFrame() override;
    void UpdateStatsWithChangeSkin() override;
    void UpdateStatsPrivate() override;
    void Shoot() override;
    void StopShoot() override;
    // The flame is not fired per event.
    void SpawnBulletShoot() override {}
    void SetBulletNamePrefab() override;
    void SetDeadPrivate() override;
    void RevivePrivate() override;
    void DisableStatusPrivate() override;

    void ActiveFlameThrower();
    void DisableFlameThrower();

private:
    // Takes the emitter of `bulletNamePrefab` under the muzzle, bound to the
    // member's damage and switched off.
    void TakeFlameEmitter();
};
