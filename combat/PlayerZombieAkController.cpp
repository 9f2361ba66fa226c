/*
 * Supplies the AK's sound, prefab keys and skin extra, and leaves the firing itself to
 * WeaponFiring and the rest to CharacterZombieBase. Shoot and StopShoot start and end the firing;
 * SpawnBulletShoot makes a single shot using the keys that SetBulletNamePrefab stored.
 */
#include "combat/PlayerZombieAkController.h"

#include "combat/WeaponFiring.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"

void PlayerZombieAkController::OnFirstFrame() { CharacterZombieBase::OnFirstFrame(); }

void PlayerZombieAkController::UpdateStatsWithChangeSkin() {
    CharacterZombieBase::UpdateStatsWithChangeSkin();
    SetBulletNamePrefab();
}

void PlayerZombieAkController::Shoot() { WeaponFiring::StartFiring(*this, true, false); }

void PlayerZombieAkController::StopShoot() { WeaponFiring::StopFiring(*this); }

void PlayerZombieAkController::SetDeadPrivate() { CharacterZombieBase::SetDeadPrivate(); }

void PlayerZombieAkController::RevivePrivate() { CharacterZombieBase::RevivePrivate(); }

void PlayerZombieAkController::SpawnBulletShoot() {
    // Without a muzzle object there is no position to fire from, so the shot is dropped.
    if (!posSpawnBullet) return;
    WeaponFiring::StandardShot(*this, posSpawnBullet->transform(), "Ak47GunShot");
}

void PlayerZombieAkController::SetBulletNamePrefab() {
    bulletNamePrefab = NamePrefabPool::AKBullet0;
    flashBulletNamePrefab = NamePrefabPool::AKBulletMuzzleFlash0;
    bulletHitNamePrefab = NamePrefabPool::AKBulletHit0;
}

void PlayerZombieAkController::SetSkinPrivate() {
    CharacterZombieBase::SetSkinPrivate();
    // Set on each call, so changing from skin 3 to another skin hides the piece again.
    if (akHead) akHead->SetActive(skinID == 3);
}
