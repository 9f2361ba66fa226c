/*
 * Turns one shooting event into a burst of pellets. Angle and damage are worked out once at the
 * event, then each pellet gets its own small delay and spread and is launched by its own
 * DelayPellet sequence. Smoke, flash and shot sound come at once, and the pump sound follows
 * later.
 */
#include "combat/PlayerZombieShotgunController.h"

#include "combat/WeaponFiring.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "combat/BulletBase.h"
#include "engine/DelayedCalls.h"
#include "engine/Random.h"

void PlayerZombieShotgunController::OnFirstFrame() { CharacterZombieBase::OnFirstFrame(); }

void PlayerZombieShotgunController::UpdateStatsWithChangeSkin() {
    CharacterZombieBase::UpdateStatsWithChangeSkin();
    SetBulletNamePrefab();
}

void PlayerZombieShotgunController::Shoot() { WeaponFiring::StartFiring(*this, true, false); }

void PlayerZombieShotgunController::StopShoot() { WeaponFiring::StopFiring(*this); }

void PlayerZombieShotgunController::SetDeadPrivate() { CharacterZombieBase::SetDeadPrivate(); }

void PlayerZombieShotgunController::RevivePrivate() { CharacterZombieBase::RevivePrivate(); }

void PlayerZombieShotgunController::SpawnBulletShoot() {
    if (!posSpawnBullet) return;
    engine::Transform& muzzle = posSpawnBullet->transform();
    const float angle = WeaponFiring::FiringAngle(*this, muzzle);
    // Rolled once for the whole burst, so the pellets all carry the same damage and are either all
    // critical or all not.
    const WeaponFiring::Roll roll = WeaponFiring::RollDamage(*this);
    const engine::Vec3 muzzleAt = muzzle.position();
    WeaponFiring::SpawnSmoke(muzzleAt);
    WeaponFiring::SpawnMuzzleFlashOn(flashBulletNamePrefab, muzzle, {0.5f, 0.5f, 0});
    // Every pellet leaves from where the muzzle was at the shot, even if the
    // member has turned or walked on by the time its delay is over.
    const engine::Vec3 at{muzzleAt.x, muzzleAt.y, 0};
    // With countBullet at 0 no pellet leaves, yet smoke, flash and sounds still play.
    for (int i = 0; i < countBullet; ++i) {
        // A pellet waits up to 0.1 s, so the burst leaves slightly scattered in time.
        const float delay = engine::Random::Range(0.0f, 0.1f);
        const float rotation = WeaponFiring::Spread(angle, angleInscreaseRandomBullet);
        // Tested for each pellet, because a sequence should start only on an active object.
        if (gameObject().activeInHierarchy())
            StartSequence("DelayPellet", DelayPellet(delay, at, rotation, roll.dame, roll.critical));
    }
    WeaponFiring::PlayShotSound(*this, "ShotgunShot");
    // At 0.2 s the pump comes after the longest pellet delay of 0.1 s.
    engine::Invoke(*this, "DelayShotPump", 0.2f, [this] { DelayShotPump(); });
}

void PlayerZombieShotgunController::SetBulletNamePrefab() {
    bulletNamePrefab = NamePrefabPool::ShotgunBullet0;
    flashBulletNamePrefab = NamePrefabPool::ShotgunBulletMuzzleFlash0;
    bulletHitNamePrefab = NamePrefabPool::ShotgunBulletHit0;
}

void PlayerZombieShotgunController::DelayShotPump() { WeaponFiring::PlayShotSound(*this, "ShotgunPump"); }

// Arguments are taken by value because the sequence resumes after SpawnBulletShoot has returned;
// references to its locals would dangle.
engine::Sequence PlayerZombieShotgunController::DelayPellet(float delay, engine::Vec3 at, float angle, int64_t dame,
                                                            bool critical) {
    co_await engine::Wait::Seconds(delay);
    // Position, angle and damage date from the shot, while the prefab keys are read only now,
    // after the wait.
    WeaponFiring::FireProjectile(bulletNamePrefab, at, angle, bulletHitNamePrefab, {dame, critical});
}
