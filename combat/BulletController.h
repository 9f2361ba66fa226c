#pragma once
// The ordinary bullet (pistol, AK, two pistols, gatling, shotgun; also the
// arrows and the drone's shots): ends with its hit effect and a hit sound by
// what it struck, and goes back to its pool a second later.
#include "combat/BulletBase.h"

class BulletController : public BulletBase {
public:
    void DestroyBullet(TypeBulletTrigger kind) override;
    // "BulletHitBody", "BulletHitWall", "BulletImpactMetal"; nothing for None.
    void SetAudioForBulletTrigger(TypeBulletTrigger kind) override;
};
