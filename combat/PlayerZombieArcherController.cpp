/*
 * Assembles its shot step by step where the other single-shot guns call StandardShot, because
 * flash and hit effect are handled differently. The arrow and flash keys depend on the skin, so
 * they are chosen again after each stats update for a skin change.
 */
#include "combat/PlayerZombieArcherController.h"

#include "combat/WeaponFiring.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include <optional>

void PlayerZombieArcherController::OnFirstFrame() { CharacterZombieBase::OnFirstFrame(); }

void PlayerZombieArcherController::UpdateStatsWithChangeSkin() {
    CharacterZombieBase::UpdateStatsWithChangeSkin();
    SetBulletNamePrefab();
}

void PlayerZombieArcherController::Shoot() { WeaponFiring::StartFiring(*this, true, true); }

void PlayerZombieArcherController::StopShoot() { WeaponFiring::StopFiring(*this); }

void PlayerZombieArcherController::SetDeadPrivate() { CharacterZombieBase::SetDeadPrivate(); }

void PlayerZombieArcherController::RevivePrivate() { CharacterZombieBase::RevivePrivate(); }

void PlayerZombieArcherController::SpawnBulletShoot() {
    if (!posSpawnBullet) return;
    engine::Transform& muzzle = posSpawnBullet->transform();
    // Measured once, so flash and arrow start from the same direction; the random spread is then
    // applied to the arrow alone.
    const float angle = WeaponFiring::FiringAngle(*this, muzzle);
    const WeaponFiring::Roll roll = WeaponFiring::RollDamage(*this);
    const engine::Vec3 at = muzzle.position();
    WeaponFiring::SpawnMuzzleFlashAt(flashBulletNamePrefab, at, angle);
    // An empty optional in place of a hit key leaves the template's own effect in use, so
    // bulletHitNamePrefab is not passed on.
    WeaponFiring::FireProjectile(bulletNamePrefab, at, WeaponFiring::Spread(angle, angleInscreaseRandomBullet),
                                 std::nullopt, roll);
    WeaponFiring::PlayShotSound(*this, "BowArrowShot");
}

void PlayerZombieArcherController::SetBulletNamePrefab() {
    bulletNamePrefab = WeaponFiring::KeyPlusSkin(NamePrefabPool::Arrow0, skinID);
    // Skins 0 to 3 use the AK flash and any other number the pistol flash: skin 3 gives the AK's,
    // skin 4 the pistol's.
    flashBulletNamePrefab = skinID >= 0 && skinID <= 3 ? NamePrefabPool::AKBulletMuzzleFlash0
                                                       : NamePrefabPool::PistolBulletMuzzleFlash0;
    // Stored for symmetry with the other kinds; the arrow keeps its own.
    bulletHitNamePrefab = NamePrefabPool::AKBulletHit0;
}
