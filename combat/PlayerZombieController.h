#pragma once
// The pistol: plasma shots, one per shooting event while the trigger is
// held. It starts again at once after a stop (no wait for the loop to end),
// and the events of a loop that runs out after a stop fire nothing.
#include "combat/CharacterZombieBase.h"

class PlayerZombieController : public CharacterZombieBase {
public:
    void OnFirstFrame() override;
    void UpdateStatsWithChangeSkin() override;
    void Shoot() override;
    void StopShoot() override;
    void SpawnBulletShoot() override;
    void SetBulletNamePrefab() override;
    void SetDeadPrivate() override;
    void RevivePrivate() override;
};
