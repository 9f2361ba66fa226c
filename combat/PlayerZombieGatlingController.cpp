/*
 * Uses the shared standard shot unchanged, so what sets this gun apart here is its sound and its
 * three prefab keys. Its rate of fire is not set in this code: each SpawnBulletShoot call makes
 * one shot, and the number of calls follows from the shooting events.
 */
#include "combat/PlayerZombieGatlingController.h"

#include "combat/WeaponFiring.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"

void PlayerZombieGatlingController::OnFirstFrame() { CharacterZombieBase::OnFirstFrame(); }

void PlayerZombieGatlingController::UpdateStatsWithChangeSkin() {
    CharacterZombieBase::UpdateStatsWithChangeSkin();
    SetBulletNamePrefab();
}

void PlayerZombieGatlingController::Shoot() { WeaponFiring::StartFiring(*this, true, false); }

void PlayerZombieGatlingController::StopShoot() { WeaponFiring::StopFiring(*this); }

void PlayerZombieGatlingController::SetDeadPrivate() { CharacterZombieBase::SetDeadPrivate(); }

void PlayerZombieGatlingController::RevivePrivate() { CharacterZombieBase::RevivePrivate(); }

void PlayerZombieGatlingController::SpawnBulletShoot() {
    // A missing muzzle skips the whole shot, sound included.
    if (!posSpawnBullet) return;
    WeaponFiring::StandardShot(*this, posSpawnBullet->transform(), "GatlingGunShot");
}

void PlayerZombieGatlingController::SetBulletNamePrefab() {
    // None of the keys depends on skinID, so each skin fires the same bullet.
    bulletNamePrefab = NamePrefabPool::GatlingBullet0;
    flashBulletNamePrefab = NamePrefabPool::GatlingBulletMuzzleFlash0;
    bulletHitNamePrefab = NamePrefabPool::GatlingBulletHit0;
}
