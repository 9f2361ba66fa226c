/*
 * Throws one star per shooting event. Shoot and StopShoot leave the firing state to WeaponFiring;
 * SpawnBulletShoot aims from the muzzle, rolls the damage and launches the projectile under
 * bulletNamePrefab. That key is built from skinID, so it has to be set before the first throw and
 * again after a skin change.
 */
#include "combat/PlayerZombieShurikenController.h"

#include "combat/WeaponFiring.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "combat/ShurikenController.h"
#include "engine/skeleton/SkeletonAnimation.h"

void PlayerZombieShurikenController::OnFirstFrame() { CharacterZombieBase::OnFirstFrame(); }

void PlayerZombieShurikenController::UpdateStatsWithChangeSkin() {
    CharacterZombieBase::UpdateStatsWithChangeSkin();
    // Without this, throws after a skin change would still use the key of the earlier skin.
    SetBulletNamePrefab();
}

void PlayerZombieShurikenController::Shoot() { WeaponFiring::StartFiring(*this, true, false); }

void PlayerZombieShurikenController::StopShoot() { WeaponFiring::StopFiring(*this); }

void PlayerZombieShurikenController::SetDeadPrivate() { CharacterZombieBase::SetDeadPrivate(); }

void PlayerZombieShurikenController::RevivePrivate() { CharacterZombieBase::RevivePrivate(); }

void PlayerZombieShurikenController::SpawnBulletShoot() {
    // With no muzzle the event ends here: no damage roll, no star, no sound.
    if (!posSpawnBullet) return;
    engine::Transform& muzzle = posSpawnBullet->transform();
    const float angle = WeaponFiring::FiringAngle(*this, muzzle);
    const WeaponFiring::Roll roll = WeaponFiring::RollDamage(*this);
    // Facing right is a skeleton x scale of 0 or more.
    const bool isRight = !mainSkeleton || mainSkeleton->transform().localScale().x >= 0;
    WeaponFiring::FireProjectile(bulletNamePrefab, muzzle.position(),
                                 WeaponFiring::Spread(angle, angleInscreaseRandomBullet), std::nullopt, roll,
                                 [isRight](BulletBase& bullet) {
                                     // The callback receives the base type; a projectile of
                                     // another class skips the spin setting.
                                     if (auto* star = dynamic_cast<ShurikenController*>(&bullet))
                                         star->SetDirectionRotate(isRight);
                                 });
    WeaponFiring::PlayShotSound(*this, "ShurikenThrow");
}

void PlayerZombieShurikenController::SetBulletNamePrefab() {
    bulletNamePrefab = WeaponFiring::KeyPlusSkin(NamePrefabPool::Shuriken0, skinID);
}
