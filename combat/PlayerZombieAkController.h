#pragma once
// The AK: one bullet per shooting event, with smoke and a muzzle flash.
// Skin 3 shows the extra head piece `akHead` (when the template has one).
#include "combat/CharacterZombieBase.h"

class PlayerZombieAkController : public CharacterZombieBase {
public:
    engine::Ref<engine::GameObject> akHead;  // shown only with skin 3

    void OnFirstFrame() override;
    void UpdateStatsWithChangeSkin() override;
    void SetSkinPrivate() override;
    void Shoot() override;
    void StopShoot() override;
    void SpawnBulletShoot() override;
    void SetBulletNamePrefab() override;
    void SetDeadPrivate() override;
    void RevivePrivate() override;
};
