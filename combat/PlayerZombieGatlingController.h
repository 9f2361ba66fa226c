#pragma once
// The gatling: the AK's shot, with four shooting events to a short loop.
#include "combat/CharacterZombieBase.h"

class PlayerZombieGatlingController : public CharacterZombieBase {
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
