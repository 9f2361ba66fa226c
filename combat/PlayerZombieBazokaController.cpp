/*
 * Fires through the shared standard shot with the rocket's sound and keys. SetBulletNamePrefab has
 * to run before a shot, and again when the skin changes, because the rocket's key is derived from
 * the skin number.
 */
#include "combat/PlayerZombieBazokaController.h"

#include "combat/WeaponFiring.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"

void PlayerZombieBazokaController::OnFirstFrame() { CharacterZombieBase::OnFirstFrame(); }

void PlayerZombieBazokaController::UpdateStatsWithChangeSkin() {
    CharacterZombieBase::UpdateStatsWithChangeSkin();
    SetBulletNamePrefab();
}

void PlayerZombieBazokaController::Shoot() { WeaponFiring::StartFiring(*this, true, false); }

void PlayerZombieBazokaController::StopShoot() { WeaponFiring::StopFiring(*this); }

void PlayerZombieBazokaController::SetDeadPrivate() { CharacterZombieBase::SetDeadPrivate(); }

void PlayerZombieBazokaController::RevivePrivate() { CharacterZombieBase::RevivePrivate(); }

void PlayerZombieBazokaController::SpawnBulletShoot() {
    if (!posSpawnBullet) return;
    // The null test above must come first, as the muzzle's transform is reached through the
    // pointer.
    WeaponFiring::StandardShot(*this, posSpawnBullet->transform(), "RocketShot");
}

void PlayerZombieBazokaController::SetBulletNamePrefab() {
    // Only the rocket varies with skinID; flash and hit effect are the same for every skin.
    bulletNamePrefab = WeaponFiring::KeyPlusSkin(NamePrefabPool::BazookaRocketBullet0, skinID);
    flashBulletNamePrefab = NamePrefabPool::BazookaRocketBulletMuzzleFlash0;
    bulletHitNamePrefab = NamePrefabPool::BazookaRocketBulletHit0;
}
