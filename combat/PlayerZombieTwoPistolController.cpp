/*
 * Fires single shots from two muzzles in turn. WeaponFiring runs the firing state and the shot
 * itself, while isShootHandLeft is kept here between shots to pick the muzzle.
 */
#include "combat/PlayerZombieTwoPistolController.h"

#include "combat/WeaponFiring.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"

void PlayerZombieTwoPistolController::OnFirstFrame() { CharacterZombieBase::OnFirstFrame(); }

void PlayerZombieTwoPistolController::UpdateStatsWithChangeSkin() {
    CharacterZombieBase::UpdateStatsWithChangeSkin();
    SetBulletNamePrefab();
}

void PlayerZombieTwoPistolController::Shoot() { WeaponFiring::StartFiring(*this, true, false); }

// The hand is reset only when StopFiring returns true; otherwise the alternation carries on.
void PlayerZombieTwoPistolController::StopShoot() { if (WeaponFiring::StopFiring(*this)) isShootHandLeft = false; }

void PlayerZombieTwoPistolController::SetDeadPrivate() { CharacterZombieBase::SetDeadPrivate(); }

void PlayerZombieTwoPistolController::RevivePrivate() { CharacterZombieBase::RevivePrivate(); }

void PlayerZombieTwoPistolController::SpawnBulletShoot() {
    // If the second muzzle is missing, its turn is fired from the first.
    engine::GameObject* muzzle = isShootHandLeft && posSpawnBullet2 ? posSpawnBullet2.get() : posSpawnBullet.get();
    if (!muzzle) return;
    WeaponFiring::StandardShot(*this, muzzle->transform(), "PlasmaGunShot");
    // Flipped only after a shot, so a call without a muzzle does not use up a turn.
    isShootHandLeft = !isShootHandLeft;
}

void PlayerZombieTwoPistolController::SetBulletNamePrefab() {
    bulletNamePrefab = NamePrefabPool::TwoPistolBullet0;
    flashBulletNamePrefab = NamePrefabPool::TwoPistolBulletMuzzleFlash0;
    bulletHitNamePrefab = NamePrefabPool::TwoPistolBulletHit0;
}
