/*
 * Runs the drone on two clocks: each Tick looks for a target and shoots at it, and each
 * PhysicsTick steers the body towards the followed object. FindEnemy refreshes
 * zombieTransformTarget at intervals; ShootEnemy and the skill cycle both read it. The skill cycle
 * is a named sequence that starts itself again at its end, and usingSkill tells it and the direct
 * calls whether the lasers are on. The lasers are taken from the pool once, in the first frame,
 * and from then on only switched on and off.
 */
#include "combat/DroneController.h"

#include <cmath>
#include <limits>

#include "combat/CharacterAudioController.h"
#include "combat/CharacterZombieBase.h"
#include "combat/LaserDroneController.h"
#include "combat/WeaponFiring.h"
#include "combat/ZombieBase.h"
#include "engine/Nearest.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/ParticleSystem.h"
#include "framework/pool/PoolingManager.h"

namespace {
constexpr float kRadToDeg = 57.29577951308232f;
constexpr float kHoverHeight = 3.5f;
}  // namespace

void DroneController::OnFirstFrame() {
    if (PoolingManager::Exists()) {
        PoolingManager& pools = *PoolingManager::Instance();
        for (int i = 0; i < countLaserSpawner; ++i) {
            engine::GameObject* object = pools.GetObject(NamePrefabPool::LaserBeamDrone, &transform());
            // A pool that runs short leaves the drone with fewer lasers; the skill works with
            // however many are in listLaser.
            if (!object) break;
            object->transform().SetLocalPosition({});
            auto* laser = object->GetComponent<LaserDroneController>();
            if (!laser) {
                engine::Log::Error("Drone: the pooled 'LaserBeamDrone' carries no orbiting laser");
                pools.DisableObject(object, 0);
                break;
            }
            // Damage and centre are set before the spawn call, so the laser has them when it
            // starts.
            laser->SetDame(dameLaserBeam, isLaserBeamCrit);
            laser->rotationCenter = rotateTrans;
            laser->StartSpawnLaserBeam();
            listLaser.emplace_back(laser);
        }
    }
    if (laserBeamStartVFX) laserBeamStartVFX->Stop(true);
    StartSequence("WaitTimeUseSkill", WaitTimeUseSkill());
}

void DroneController::Tick() {
    FindEnemy();
    ShootEnemy();
}

void DroneController::FindEnemy() {
    // The circle query and the ray per zombie run only about every 0.2 seconds, roughly each
    // twelfth frame at 60 frames per second. The target is kept in between.
    currentTimeFindEnemy += gameObject().world().engine().clock().deltaTime();
    if (currentTimeFindEnemy < maxTimeUpdateFindEnemy) return;
    currentTimeFindEnemy = 0;
    auto& physics = engine::PhysicsWorld::Of(gameObject().world().engine());
    const engine::Vec2 me = transform().position().xy();
    const std::vector<engine::Collider*> found = physics.OverlapCircleAll(me, rangeFindEnemy, characterLayerMask);
    if (found.empty()) {
        zombieTransformTarget.Reset();
        return;
    }
    listZombieFinded.clear();
    for (engine::Collider* collider : found) {
        auto* zombie = collider->gameObject().GetComponent<ZombieBase>();
        if (!zombie || !zombie->onBecamVisible()) continue;
        const engine::Vec3 p = zombie->transform().position();
        // Sight is checked to a point 1 unit above the zombie's position, and the ray is exactly
        // as long as that distance, so a wall behind the zombie does not hide it.
        const engine::Vec2 raised{p.x, p.y + 1};
        const engine::Vec2 d{raised.x - me.x, raised.y - me.y};
        const float distance = d.Length();
        if (physics.Raycast(me, d.Normalized(), distance, wallLayerMask)) continue;
        listZombieFinded.emplace_back(&zombie->gameObject());
    }
    zombieTransformTarget = GetClosestEnemy(listZombieFinded);
}

engine::GameObject* DroneController::GetClosestEnemy(const std::vector<engine::Ref<engine::GameObject>>& list) const {
    return engine::NearestTo(transform().position(), list);
}

void DroneController::ShootEnemy() {
    engine::GameObject* target = zombieTransformTarget.get();
    if (!canShoot || !target || !posSpawnBullet) return;
    engine::Transform& muzzle = posSpawnBullet->transform();
    const engine::Vec3 from = muzzle.position();
    const engine::Vec3 to = target->transform().position();
    // Turns the muzzle even in frames without a shot. A target 3 to the right and 3 below gives
    // atan2(-3, 3), which is -45 degrees.
    muzzle.SetRotation(std::atan2(to.y - from.y, to.x - from.x) * kRadToDeg);
    // The timer starts full, so the first target is shot at once. It grows only in frames with a
    // target and no shot: with 0.05 second frames, one shot is followed by two counting frames and
    // then the next shot.
    if (currentTimeBulletShoot >= timeDelayBulletShoot) {
        currentTimeBulletShoot = 0;
        FireBullet();
    } else {
        currentTimeBulletShoot += gameObject().world().engine().clock().deltaTime();
    }
}

int64_t DroneController::RandomDame() const {
    // Up to 3 the lower end would fall to 0 or below, so it is held at 1. A `dame` of 10 rolls 7
    // to 10, 2 rolls 1 or 2, and 0 gives 1.
    if (dame > 3) return engine::Random::Range(dame - 3, dame + 1);
    if (dame >= 1) return engine::Random::Range(1, dame + 1);
    return 1;
}

bool DroneController::IsBulletCritical() const { return percentCriticalDamage >= engine::Random::Value() * 100.0f; }

void DroneController::FireBullet() {
    engine::Transform& muzzle = posSpawnBullet->transform();
    const float a = muzzle.rotation();
    int64_t d = RandomDame();
    const bool critical = IsBulletCritical();
    // The upper bound is left out, so a critical hit doubles or triples the roll: 8 becomes 16 or
    // 24.
    if (critical) d *= engine::Random::Range(2, 4);
    const engine::Vec3 at = muzzle.position();
    WeaponFiring::SpawnMuzzleFlashAt(NamePrefabPool::LaserDroneFlash, at, a);
    // Only the bullet's angle goes through Spread; the flash keeps the exact angle of the muzzle.
    WeaponFiring::FireProjectile(NamePrefabPool::LaserDroneBullet, at,
                                 WeaponFiring::Spread(a, angleInscreaseRandomBullet), std::nullopt, {d, critical});
    if (characterAudioControl) characterAudioControl->ShotAudioClip("Ak47GunShot");
}

void DroneController::PhysicsTick() {
    engine::GameObject* follow = transFollow.get();
    if (!follow || !myBody) return;
    const float dt = gameObject().world().engine().clock().deltaTime();
    const engine::Vec3 f = follow->transform().position();
    const engine::Vec3 me = transform().position();
    const engine::Vec2 offset{f.x - me.x, f.y + kHoverHeight - me.y};
    // The speed is proportional to the distance, so the drone slows as it arrives. With a step of
    // 0.02 the factor is 0.02 x 400 = 8, so 1 unit away means 8 units per second; a different step
    // length changes the gain.
    myBody->SetVelocity(offset * (dt * moveSpeed));
}

void DroneController::SetCharacterFollow(engine::Transform* t) {
    transFollow = t ? &t->gameObject() : nullptr;
    if (t)
        if (auto* member = t->gameObject().GetComponent<CharacterZombieBase>()) characterZombieBase = member;
}

engine::Sequence DroneController::WaitTimeUseSkill() {
    maxTimeUseSkillLaserBeam = engine::Random::Range(minRandomTimeUseSkillLaserBeam, maxRandomTimeUseSkillLaserBeam);
    co_await engine::Wait::Seconds(maxTimeUseSkillLaserBeam);
    // After the random pause the skill still waits, for as long as it takes, until there is a
    // living target.
    co_await engine::Wait::Until([this] { return zombieTransformTarget.Alive(); });
    // UseSkill may have switched the lasers on during the wait, and StopUsingSkill may switch them
    // off before the end. The flag tests here and below keep SkillOn and SkillOff from running
    // twice.
    if (!usingSkill) {
        usingSkill = true;
        SkillOn();
    }
    co_await engine::Wait::Seconds(timeSkillLaserBeam);
    if (usingSkill) {
        usingSkill = false;
        SkillOff();
    }
    StartSequence("WaitTimeUseSkill", WaitTimeUseSkill());
}

void DroneController::SkillOn() {
    const float n = static_cast<float>(listLaser.size());
    for (size_t k = 0; k < listLaser.size(); ++k) {
        LaserDroneController* laser = listLaser[k].get();
        if (!laser) continue;
        // Passed on at every start, so a SetDame on the drone reaches the lasers with the next
        // skill.
        laser->SetDame(dame, isLaserBeamCrit);
        // The start angles are read as radians, so they fall where they fall
        // on the circle rather than evenly apart.
        laser->SetAngle(static_cast<float>(k) * 360.0f / (n + 1));
        laser->ActiveSkill();
    }
    if (laserBeamStartVFX) laserBeamStartVFX->Play(true);
}

void DroneController::SkillOff() {
    for (const auto& laser : listLaser)
        if (laser) laser->DisableSkill();
    if (laserBeamStartVFX) laserBeamStartVFX->Stop(true);
}

void DroneController::UseSkill() {
    if (usingSkill) return;
    usingSkill = true;
    SkillOn();
}

void DroneController::StopUsingSkill() {
    if (!usingSkill) return;
    usingSkill = false;
    SkillOff();
}

void DroneController::StopAll() {
    // The cycle is stopped first and can no longer reach its own SkillOff, so the skill must be
    // switched off explicitly below.
    StopAllSequences();
    canShoot = false;
    StopUsingSkill();
}

void DroneController::ResumeActive() {
    canShoot = true;
    // One cycle at a time: a resume without a stop before it restarts it.
    StopSequence("WaitTimeUseSkill");
    // An inactive drone gets canShoot back here but no new cycle.
    if (gameObject().activeInHierarchy()) StartSequence("WaitTimeUseSkill", WaitTimeUseSkill());
}
