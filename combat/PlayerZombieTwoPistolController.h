#pragma once
// The two pistols: shots alternate between the two muzzles, shot by shot;
// the first shot after a stop leaves from `posSpawnBullet`.
#include "combat/CharacterZombieBase.h"

class PlayerZombieTwoPistolController : public CharacterZombieBase {
public:
    engine::Ref<engine::GameObject> posSpawnBullet2;  // second muzzle
    bool isShootHandLeft = false;                     // the next shot leaves from the second muzzle

    void OnFirstFrame() override;
    void UpdateStatsWithChangeSkin() override;
    void Shoot() override;
    void StopShoot() override;
    void SpawnBulletShoot() override;
    void SetBulletNamePrefab() override;
    void SetDeadPrivate() override;
    void RevivePrivate() override;
};
