#pragma once
// The archer: one arrow per shooting event. Its draw resets the whole
// skeleton; no smoke; the flash stands free at the bow, turned along the
// shot; the arrow keeps its template's own hit effect.
#include "combat/CharacterZombieBase.h"

class PlayerZombieArcherController : public CharacterZombieBase {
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
