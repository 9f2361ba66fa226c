/*
 * Keeps a pooled flame emitter attached to the muzzle and turns it on and off instead of spawning
 * bullets. OnFirstFrame takes the emitter, stat updates pass it the current damage, and Shoot and
 * StopShoot switch it together with isShooting. Since the emitter may be absent, each use goes
 * through a checked reference.
 */
#include "combat/PlayerZombieFlamethrowerController.h"

#include "combat/CharacterAnimationController.h"
#include "combat/FlameThrowerBulletController.h"
#include "combat/WeaponFiring.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "framework/pool/PoolingManager.h"

void PlayerZombieFlamethrowerController::OnFirstFrame() {
    CharacterZombieBase::OnFirstFrame();
    TakeFlameEmitter();
}

void PlayerZombieFlamethrowerController::TakeFlameEmitter() {
    if (!PoolingManager::Exists() || !posSpawnBullet) return;
    PoolingManager& pools = *PoolingManager::Instance();
    // The prefab key must already be chosen here, since it decides which emitter is taken.
    engine::GameObject* emitter = pools.GetObject(bulletNamePrefab, &posSpawnBullet->transform());
    if (!emitter) return;
    // A pooled object can carry a placement from earlier use, so it is put exactly on the muzzle
    // at normal scale.
    emitter->transform().SetLocalPosition({});
    emitter->transform().SetLocalScale({1, 1, 1});
    auto* flame = emitter->GetComponent<FlameThrowerBulletController>();
    if (!flame) {
        engine::Log::Error("Flamethrower: the pooled '" + std::string(ToString(bulletNamePrefab)) +
                           "' carries no flame emitter");
        // Without the flame component the object is useless here, so it goes back to the pool and
        // the reference stays unset.
        pools.DisableObject(emitter, 0);
        return;
    }
    flameThrowerBulletControl = flame;
    flame->SetDame(dameShoot, false, this);
    flame->DisableFlame();
}

void PlayerZombieFlamethrowerController::UpdateStatsWithChangeSkin() {
    CharacterZombieBase::UpdateStatsWithChangeSkin();
    SetBulletNamePrefab();
    // The new key is set before this swap, so TakeFlameEmitter picks the new skin's emitter. With
    // no emitter held, for example before the first frame, there is nothing to swap.
    if (FlameThrowerBulletController* old = flameThrowerBulletControl.get()) {
        if (PoolingManager::Exists()) PoolingManager::Instance()->DisableObject(&old->gameObject(), 0);
        flameThrowerBulletControl.Reset();
        TakeFlameEmitter();
    }
}

void PlayerZombieFlamethrowerController::UpdateStatsPrivate() {
    CharacterZombieBase::UpdateStatsPrivate();
    // The emitter is given the damage as a value, so a changed dameShoot has to be passed on
    // again.
    if (FlameThrowerBulletController* flame = flameThrowerBulletControl.get()) flame->SetDame(dameShoot, false, this);
}

void PlayerZombieFlamethrowerController::Shoot() {
    // The isShooting test makes repeated calls harmless: the loop is not queued twice.
    if (isDead || isWin || isLose || !canShoot || isShooting) return;
    isShooting = true;
    endAnimShooting = false;
    if (characterAnimationControl) characterAnimationControl->ClearTrackAdd();
    WeaponFiring::QueueShootingLoop(*this, 1, false);
    ActiveFlameThrower();
}

void PlayerZombieFlamethrowerController::StopShoot() {
    // A second stop returns here, so it neither clears the target nor restarts the idle animation.
    if (!isShooting) return;
    isShooting = false;
    zombieTransformTarget.Reset();
    DisableFlameThrower();
    Idle();
}

void PlayerZombieFlamethrowerController::SetBulletNamePrefab() {
    bulletNamePrefab = WeaponFiring::KeyPlusSkin(NamePrefabPool::FlameThrowerBullet0, skinID);
}

void PlayerZombieFlamethrowerController::SetDeadPrivate() { CharacterZombieBase::SetDeadPrivate(); }

void PlayerZombieFlamethrowerController::RevivePrivate() { CharacterZombieBase::RevivePrivate(); }

void PlayerZombieFlamethrowerController::DisableStatusPrivate() {
    CharacterZombieBase::DisableStatusPrivate();
    // Puts the flame out even when StopShoot was not called first.
    DisableFlameThrower();
}

void PlayerZombieFlamethrowerController::ActiveFlameThrower() {
    if (FlameThrowerBulletController* flame = flameThrowerBulletControl.get()) flame->EnableFlame();
}

void PlayerZombieFlamethrowerController::DisableFlameThrower() {
    if (FlameThrowerBulletController* flame = flameThrowerBulletControl.get()) flame->DisableFlame();
}
