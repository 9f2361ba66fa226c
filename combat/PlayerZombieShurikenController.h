#pragma once
// The ninja: one spinning star per shooting event, spinning the way the
// member faces; no smoke, no flash; the star keeps its own hit effect.
#include "combat/CharacterZombieBase.h"

class PlayerZombieShurikenController : public CharacterZombieBase {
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
