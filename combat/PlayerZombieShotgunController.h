#pragma once
// The shotgun: each shooting event rolls damage once and sends
// `countBullet` pellets, each with its own spread and a delay of up to
// 0.1 s, from where the muzzle was at the shot; the pump follows 0.2 s
// later.
#include "combat/CharacterZombieBase.h"

class PlayerZombieShotgunController : public CharacterZombieBase {
public:
    int countBullet = 2;  // pellets per shot

    // Plays the pump sound.
    void DelayShotPump();

    void OnFirstFrame() override;
    void UpdateStatsWithChangeSkin() override;
    void Shoot() override;
    void StopShoot() override;
    void SpawnBulletShoot() override;
    void SetBulletNamePrefab() override;
    void SetDeadPrivate() override;
    void RevivePrivate() override;

private:
    // One pellet: waits `delay`, then leaves from `at` turned to `angle`.
    engine::Sequence DelayPellet(float delay, engine::Vec3 at, float angle, int64_t dame, bool critical);
};
