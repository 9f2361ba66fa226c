#pragma once
// The drone: an assistant machine that hovers 3.5 units above what it
// follows, picks the nearest on-screen zombie in range with no wall in
// between, and fires pooled laser bullets at it ten times a second. From
// time to time it switches on its skill: orbiting lasers whose end points
// circle and pulse below `rotateTrans` (LaserDroneController), on for
// `timeSkillLaserBeam` seconds after a random pause and once it has a
// target.
//
// Everything it needs comes from its template's fields; the followed object
// is set with SetCharacterFollow. Main thread only; every timer is scaled
// time (a time scale of 0 stops searching, shooting, following and the
// skill cycle).
#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Sequence.h"
#include "engine/physics/PhysicsLayers.h"

namespace engine {
class GameObject;
class ParticleSystem;
class PhysicsBody;
class Transform;
}  // namespace engine
class CharacterAudioController;
class CharacterZombieBase;
class LaserDroneController;

class DroneController : public engine::Component {
public:
    engine::Ref<engine::PhysicsBody> myBody;
    engine::Ref<engine::GameObject> posSpawnBullet;  // muzzle; turned towards the target
    engine::Ref<CharacterAudioController> characterAudioControl;
    engine::Ref<engine::GameObject> transFollow;
    engine::Ref<CharacterZombieBase> characterZombieBase;
    float moveSpeed = 400;  // follow gain
    engine::LayerMask characterLayerMask = 0;
    engine::LayerMask wallLayerMask = 0;
    bool usingSkill = false;
    bool canShoot = true;
    float rangeFindEnemy = 20;
    int32_t dame = 10;
    float percentCriticalDamage = 10;
    float angleInscreaseRandomBullet = 5;
    float currentTimeBulletShoot = 0.1f;
    float timeDelayBulletShoot = 0.1f;
    float currentTimeFindEnemy = 0;
    float maxTimeUpdateFindEnemy = 0.2f;
    std::vector<engine::Ref<engine::GameObject>> listZombieFinded;
    engine::Ref<engine::GameObject> zombieTransformTarget;
    engine::Ref<engine::ParticleSystem> laserBeamStartVFX;  // optional
    engine::Ref<engine::GameObject> rotateTrans;            // centre of the skill's lasers
    std::vector<engine::Ref<LaserDroneController>> listLaser;
    int countLaserSpawner = 3;
    float timeSkillLaserBeam = 10;
    float minRandomTimeUseSkillLaserBeam = 5;
    float maxRandomTimeUseSkillLaserBeam = 10;
    float maxTimeUseSkillLaserBeam = 5;
    int32_t dameLaserBeam = 50;
    bool isLaserBeamCrit = false;

    void OnFirstFrame() override;
    void Tick() override;
    void PhysicsTick() override;

    // Follows `t` (none stops following); also keeps the squad member on it.
    void SetCharacterFollow(engine::Transform* t);
    void SetDame(int32_t v) { dame = v; }
    // From dame - 3 to dame (1 to dame for 1 to 3; 1 otherwise).
    int64_t RandomDame() const;
    bool IsBulletCritical() const;
    // The nearest of `list` to the drone (3D distance), the earlier one on a tie.
    engine::GameObject* GetClosestEnemy(const std::vector<engine::Ref<engine::GameObject>>& list) const;
    void UseSkill();
    void StopUsingSkill();
    // Stops every timed sequence, no more bullets, skill off.
    void StopAll();
    void ResumeActive();

private:
    void FindEnemy();
    void ShootEnemy();
    void FireBullet();
    void SkillOn();
    void SkillOff();
    engine::Sequence WaitTimeUseSkill();
};
