/*
 * Connects the pistol to the shared firing code, with one set of prefab keys for every skin.
 * Unlike the other guns that use StandardShot, it also checks the firing state at each shooting
 * event.
 */
#include "combat/PlayerZombieController.h"

#include "combat/WeaponFiring.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"

void PlayerZombieController::OnFirstFrame() { CharacterZombieBase::OnFirstFrame(); }

void PlayerZombieController::UpdateStatsWithChangeSkin() {
    CharacterZombieBase::UpdateStatsWithChangeSkin();
    SetBulletNamePrefab();
}

void PlayerZombieController::Shoot() { WeaponFiring::StartFiring(*this, false, false); }

void PlayerZombieController::StopShoot() { WeaponFiring::StopFiring(*this); }

void PlayerZombieController::SetDeadPrivate() { CharacterZombieBase::SetDeadPrivate(); }

void PlayerZombieController::RevivePrivate() { CharacterZombieBase::RevivePrivate(); }

void PlayerZombieController::SpawnBulletShoot() {
    // StopShoot may come while the animation loop still has events left; this test makes those
    // late events fire nothing.
    if (!isShooting || !posSpawnBullet) return;
    WeaponFiring::StandardShot(*this, posSpawnBullet->transform(), "PlasmaGunShot");
}

void PlayerZombieController::SetBulletNamePrefab() {
    bulletNamePrefab = NamePrefabPool::PistolBullet0;
    flashBulletNamePrefab = NamePrefabPool::PistolBulletMuzzleFlash0;
    bulletHitNamePrefab = NamePrefabPool::PistolBulletHit0;
}
