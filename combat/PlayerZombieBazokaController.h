#pragma once
// The bazooka: one rocket per shooting event (the rocket also bursts over
// an area where it lands), with smoke and a muzzle flash.
#include "combat/CharacterZombieBase.h"

class PlayerZombieBazokaController : public CharacterZombieBase {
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
