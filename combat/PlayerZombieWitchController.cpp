/*
 * Drives two pooled chain-lightning beams that stay bound to the witch between firings. The first
 * frame takes them and leaves them off; the first Shoot call starts the loop and switches them on,
 * and further calls while shooting move the beam ends. Stopping, dying, a status disable and
 * removal all go through DeactiveLaser. Each beam reference may be null, so every use tests it.
 */
#include "combat/PlayerZombieWitchController.h"

#include "combat/ChainLightning.h"
#include "combat/CharacterAnimationController.h"
#include "combat/WeaponFiring.h"
#include "engine/DelayedCalls.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/ParticleSystem.h"
#include "framework/pool/PoolingManager.h"

void PlayerZombieWitchController::OnFirstFrame() {
    CharacterZombieBase::OnFirstFrame();
    // The beams are bound first and then switched off, so she starts with both ready but dark.
    SpawnBulletShoot();
    DeactiveLaser();
}

// Returns null when there is no pooling manager, the pool gives no object or the object lacks the
// component. In the last case the object goes back to the pool at once, since nobody would hold it
// afterwards.
ChainLightning* PlayerZombieWitchController::TakeBeam() {
    if (!PoolingManager::Exists()) return nullptr;
    PoolingManager& pools = *PoolingManager::Instance();
    engine::GameObject* object = pools.GetObject(NamePrefabPool::LightningChain, transform().parent());
    if (!object) return nullptr;
    auto* chain = object->GetComponent<ChainLightning>();
    if (!chain) {
        engine::Log::Error("Witch: the pooled 'LightningChain' carries no chain lightning");
        pools.DisableObject(object, 0);
    }
    return chain;
}

void PlayerZombieWitchController::SpawnBulletShoot() {
    // The beams live as long as the witch; a second call keeps them.
    if (chainLightningController1 || chainLightningController2) return;
    // The beams are taken independently: if one is not available, the other is still set up.
    if (ChainLightning* beam = TakeBeam()) {
        chainLightningController1 = beam;
        beam->SetDame(dameShoot, false, this);
        beam->SetStartPosTrans(posSpawnBullet ? &posSpawnBullet->transform() : nullptr,
                               posEndLaser1 ? &posEndLaser1->transform() : nullptr);
        beam->SetStartTriger(true);
        beam->SetEnableAudio(true);
    }
    if (ChainLightning* beam = TakeBeam()) {
        chainLightningController2 = beam;
        beam->SetDame(dameShoot, false, this);
        beam->SetStartPosTrans(posSpawnBullet2 ? &posSpawnBullet2->transform() : nullptr,
                               posEndLaser2 ? &posEndLaser2->transform() : nullptr);
        // Trigger and audio are on for the first beam only, so one firing gives one source of
        // damage and one sound.
        beam->SetStartTriger(false);
        beam->SetEnableAudio(false);
    }
}

void PlayerZombieWitchController::UpdateStatsPrivate() {
    CharacterZombieBase::UpdateStatsPrivate();
    // The beams were given dameShoot when they were taken, so a stats change has to hand it over
    // again. Before the first frame both references are null and nothing happens.
    if (ChainLightning* beam = chainLightningController1.get()) beam->SetDame(dameShoot, false, this);
    if (ChainLightning* beam = chainLightningController2.get()) beam->SetDame(dameShoot, false, this);
}

void PlayerZombieWitchController::Shoot() {
    // This also guards the calls that move the beam ends: once she may not shoot, the ends stay
    // put until StopShoot or another path switches the beams off.
    if (isDead || isWin || isLose || !canShoot) return;
    // Only the call that starts the firing sets up the loop and the beams; repeating that on later
    // calls would queue the loop and restart the lightning again.
    if (!isShooting) {
        isShooting = true;
        endAnimShooting = false;
        if (characterAnimationControl) characterAnimationControl->ClearTrackAdd();
        WeaponFiring::QueueShootingLoop(*this, 1, false);
        ActiveLaser();
        return;
    }
    FollowRay(posSpawnBullet.get(), posEndLaser1.get());
    FollowRay(posSpawnBullet2.get(), posEndLaser2.get());
}

void PlayerZombieWitchController::FollowRay(engine::GameObject* hand, engine::GameObject* end) {
    if (!hand || !end || !aimTrans) return;
    const engine::Vec2 from = hand->transform().position().xy();
    const engine::Vec2 to = aimTrans->transform().position().xy();
    const engine::Vec2 direction{to.x - from.x, to.y - from.y};
    // With the aim point on the hand there is no direction to normalize, so the end keeps its
    // place.
    if (direction.SqrLength() < 1e-12f) return;
    auto& physics = engine::PhysicsWorld::Of(gameObject().world().engine());
    if (auto hit = physics.Raycast(from, direction.Normalized(), kLaserRayLength, layerRaycastLaser))
        end->transform().SetPosition({hit->point.x, hit->point.y, 0});
}

void PlayerZombieWitchController::StopShoot() {
    // A stop without a running firing does nothing, so it neither drops the target nor forces the
    // idle animation.
    if (!isShooting) return;
    isShooting = false;
    zombieTransformTarget.Reset();
    DeactiveLaser();
    Idle();
}

void PlayerZombieWitchController::ActiveLaser() {
    if (ChainLightning* beam = chainLightningController1.get()) beam->SetEnabled(true);
    if (ChainLightning* beam = chainLightningController2.get()) beam->SetEnabled(true);
    for (const auto& particles : listParticleLightning)
        if (particles) particles->Play(true);
    // StartLightning goes to the first beam alone and comes after it has been enabled;
    // DeactiveLaser ends it in the same one-sided way.
    if (ChainLightning* beam = chainLightningController1.get()) beam->StartLightning();
}

// May be called when the beams are already off or were never taken, as the first frame and removal
// do. Both beams are disabled before either is cleared.
void PlayerZombieWitchController::DeactiveLaser() {
    engine::CancelInvoke(*this, "ActiveLaser");
    ChainLightning* first = chainLightningController1.get();
    ChainLightning* second = chainLightningController2.get();
    if (first) first->SetEnabled(false);
    if (second) second->SetEnabled(false);
    if (first) first->Clear();
    if (second) second->Clear();
    for (const auto& particles : listParticleLightning)
        if (particles) particles->Stop(true);
    if (first) first->EndLightning();
}

void PlayerZombieWitchController::SetDeadPrivate() {
    CharacterZombieBase::SetDeadPrivate();
    DeactiveLaser();
}

void PlayerZombieWitchController::RevivePrivate() { CharacterZombieBase::RevivePrivate(); }

void PlayerZombieWitchController::DisableStatusPrivate() {
    CharacterZombieBase::DisableStatusPrivate();
    DeactiveLaser();
}

void PlayerZombieWitchController::OnRemove() {
    CharacterZombieBase::OnRemove();
    DeactiveLaser();
    for (ChainLightning* beam : {chainLightningController1.get(), chainLightningController2.get()})
        if (beam) beam->gameObject().SetActive(false);
    // Dropping the references stops this object from driving beams the pool may give to someone
    // else, and lets SpawnBulletShoot take new ones if it is called again.
    chainLightningController1.Reset();
    chainLightningController2.Reset();
}
