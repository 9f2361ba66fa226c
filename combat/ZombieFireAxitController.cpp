/*
 * Drives a zombie that alternates between chasing and throwing volleys. Tick runs the countdown,
 * CheckEnemyFollowPlayer starts the AttackAxit sequence when time and distance allow, and that
 * sequence calls ThrowAxit once per flask. The `isThrowing` flag links the sequence to the
 * animation callbacks, while `isThrowBoom` marks the whole volley. A flask in flight carries its
 * own damage and no longer depends on its thrower.
 */
#include "combat/ZombieFireAxitController.h"

#include "combat/AxitFireBase.h"
#include "combat/CharacterAnimationController.h"
#include "combat/CharacterState.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "framework/pool/PoolingManager.h"
#include "framework/util/Utils.h"

namespace {
constexpr const char* kAttackAxit = "AttackAxit";
}

void ZombieFireAxitController::SetupStatsDataPrivate() {
    if (hasInfo) SetRangeTargetAxit(info.rangeTargetAxit);
}

void ZombieFireAxitController::InitZombiePrivate() {
    // A pooled zombie may have died in mid-volley with its flags still set, so all of them are
    // cleared here. The full countdown keeps a fresh zombie from throwing at once.
    isJumping = false;
    isAttacking = false;
    isThrowing = false;
    isThrowBoom = false;
    _timeCountDown = timeDelayFire;
}

void ZombieFireAxitController::Tick() {
    ZombieBase::Tick();
    // The countdown stands still during a volley, so the pause between volleys is measured from
    // the end of one, not from its start.
    if (isDead || isSpawning || isThrowBoom) return;
    if (_timeCountDown > 0) _timeCountDown -= gameObject().world().engine().clock().deltaTime();
}

void ZombieFireAxitController::CheckEnemyFollowPlayer() {
    // The countdown may end slightly below 0, hence the test for above 0 rather than for equality.
    if (!playerTrans || !isFollowPlayer || _timeCountDown > 0) return;
    const float d = (playerTrans->transform().position().xy() - Position2D()).Length();
    if (d > rangeTargetAxit) return;
    SetFollowPlayer(false);
    if (gameObject().activeInHierarchy()) StartSequence(kAttackAxit, AttackAxit());
}

engine::Sequence ZombieFireAxitController::AttackAxit() {
    isRunning = false;
    isThrowBoom = true;
    _timeCountDown = timeDelayFire;
    // Waits out a throw that is still playing, so that two throw animations never overlap.
    co_await engine::Wait::Until([this] { return !isThrowing; });
    for (int i = 0; i < kThrowsPerVolley; ++i) {
        ThrowAxit();
        co_await engine::Wait::Until([this] { return !isThrowing; });
    }
    // Set again before the chase resumes: with the default of 4, the next volley can start no
    // sooner than 4 s after this point.
    _timeCountDown = timeDelayFire;
    SetFollowPlayer(true);
    isThrowBoom = false;
}

void ZombieFireAxitController::ThrowAxit() {
    isThrowing = true;
    if (!playerTrans) {
        PlayAnimation(CharacterState::Idle, true, 1);
        // Without a target the throw counts as finished at once; leaving the flag set would hold
        // AttackAxit in its wait for good.
        isThrowing = false;
        return;
    }
    // Copied now, so a target that moves during the wind-up is not tracked.
    const engine::Vec2 aimed = playerTrans->transform().position().xy();
    FaceTarget();
    // One flask per throw, even if the animation's event came twice.
    auto launched = std::make_shared<bool>(false);
    PlayAnimationWithEvent(
        "attack", 1,
        [this, aimed, launched] {
            if (*launched || isDead) return;
            *launched = true;
            LaunchFlask(aimed);
        },
        [this] {
            // On death `isThrowing` stays true, which keeps the sequence from starting another
            // throw; InitZombiePrivate clears it at the next spawn.
            if (isDead) return;
            PlayAnimation(CharacterState::Idle, true, 1);
            isThrowing = false;
        });
    PlaySound("PoisonZombieAttack");
}

void ZombieFireAxitController::LaunchFlask(engine::Vec2 at) {
    if (!PoolingManager::Exists()) return;
    PoolingManager* pools = PoolingManager::Instance();
    const engine::Vec3 from = posFire ? posFire->transform().position() : transform().position();
    engine::GameObject* flask = pools->GetObject(NamePrefabPool::AxitFire, from);
    if (!flask) return;
    flask->transform().SetRotation(0);
    PlaySound("ThrowPoison");
    // The damage is copied because the zombie may be dead or reused by the time the flask lands.
    const int64_t damage = dame;
    engine::Ref<engine::GameObject> held(flask);
    engine::DoJump(flask->transform(), {at.x, at.y, 0}, kFlaskArc, 1, kFlaskSpeed)
        ->SetSpeedBased(true)
        ->SetEase(engine::Ease::Linear)
        ->OnComplete([held, damage] {
            engine::GameObject* obj = held.get();
            // The flask may have been destroyed in flight, in which case the reference is empty
            // and nothing bursts.
            if (!obj) return;
            if (auto* acid = obj->GetComponent<AxitFireBase>()) {
                acid->Boom(damage);
            } else {
                engine::Log::Warning("Poison flask: the 'AxitFire' pool's object has no acid pool; it is put away");
                obj->SetActive(false);
            }
        });
}

void ZombieFireAxitController::Attack() {
    ZombieBase::Attack();
    const std::string animation = Utils::GetRandom(CharacterState::ZombieNormalAttack);
    PlaySound(animation == "attack" ? "ZombieAttackOneHand" : "ZombieAttackTwoHand");
    PlayMeleeAnimation(animation, [this] { ResumeAfterAttack(); });
}

void ZombieFireAxitController::ActionDeadPrivate() {
    // Stopped first, so that no later step of the volley turns the chase back on for a dead
    // zombie.
    StopSequence(kAttackAxit);
    PlayAnimation(CharacterState::ZombieDie, false, 1, [this] {
        if (characterAnimationControl) characterAnimationControl->SetFadeOpacity(0);
        FadeShadowThen(3, [this] {
            if (characterAnimationControl) characterAnimationControl->SetOrderLayer(0);
            ReturnToPool(2);
        });
    });
    if (characterAnimationControl) characterAnimationControl->SetOrderLayer(0);
    PlaySound("ZombieDie");
    ReportDeathToRoom();
}
