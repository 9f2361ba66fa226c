#pragma once
// The witch: two chain-lightning beams from her two hands, taken once at
// her first frame and only switched on with the shooting loop and off with
// the stop. The first beam hurts what its chain touches, rolling the
// member's damage on every hit (never critical); the second is drawn but
// harmless and silent. While she fires, each hand casts a ray towards the
// aim point; a beam's end follows its ray's hit and stays where it was when
// the ray meets nothing.
#include <vector>

#include "combat/CharacterZombieBase.h"

class ChainLightning;

class PlayerZombieWitchController : public CharacterZombieBase {
public:
    // How far the hands' rays reach.
    static constexpr float kLaserRayLength = 50;

    engine::Ref<engine::GameObject> posSpawnBullet2;  // second hand
    engine::Ref<engine::GameObject> posEndLaser1, posEndLaser2;
    engine::LayerMask layerRaycastLaser = 0;
    std::vector<engine::Ref<engine::ParticleSystem>> listParticleLightning;
    engine::Ref<ChainLightning> chainLightningController1;  // the beam that hurts
    engine::Ref<ChainLightning> chainLightningController2;  // drawn only

    void OnFirstFrame() override;
    void UpdateStatsPrivate() override;
    void Shoot() override;
    void StopShoot() override;
    // Takes and binds the two beams (once, from the first frame).
    void SpawnBulletShoot() override;
    void SetDeadPrivate() override;
    void RevivePrivate() override;
    void DisableStatusPrivate() override;

    void ActiveLaser();
    void DeactiveLaser();

    // The beams are the pool's: switched off and handed back when the witch
    // goes away, so they are not left taken for ever.
    void OnRemove() override;

private:
    // Moves `end` to where a ray from `hand` towards the aim point first
    // meets `layerRaycastLaser`; leaves it when the ray meets nothing.
    void FollowRay(engine::GameObject* hand, engine::GameObject* end);
    ChainLightning* TakeBeam();
};
