/*
 * Runs a boss that draws each attack ahead and takes its range test, body mode and sound from that
 * draw. CheckEnemyFollowPlayer calls Attack once the drawn attack's test passes; the animation's
 * event lands the blow through the hitbox, and its end calls OnAttackCompleted, which rests the
 * body, draws again and resumes the chase. A charge also starts a sequence that throws the body
 * one physics step later. Death records the defeat at once, but the return to the pool waits for
 * the death animation and the shadow's fade.
 */
#include "combat/Boss10ZombieController.h"

#include <cmath>
#include <memory>

#include "combat/BossBookkeeping.h"
#include "combat/CharacterAnimationController.h"
#include "combat/CharacterAudioController.h"
#include "combat/CharacterState.h"
#include "combat/ZombieAttackCollider.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace {
constexpr std::string_view kAppearSound = "Boss1ZombieAppear";
constexpr std::string_view kDieSound = "Boss4ZombieDie";
constexpr std::string_view kChargeSound = "Boss10ZombieAttack1";
constexpr std::string_view kStrikeSound = "Boss10ZombieAttack2";
constexpr std::string_view kAchievement = "31";
constexpr std::string_view kDefeatEvent = "Boss_10_Defeat";
}  // namespace

void Boss10ZombieController::OnCreate() {
    ZombieBase::OnCreate();
    bossInfoConfig = BossBookkeeping::LookUp(bossType);
    valueCoreMoveSpeedAnim = 0.1f;
}

void Boss10ZombieController::OnRemove() { ZombieBase::OnRemove(); }

void Boss10ZombieController::SpawInRoom(ZombieRoom* room, int level, bool tutorialZombie, bool idleInHomeZombie,
                                        int waveID) {
    // The look-up in OnCreate is empty when the game data or the entry was not there yet, so each
    // spawn tries again until one is found.
    if (!bossInfoConfig) bossInfoConfig = BossBookkeeping::LookUp(bossType);
    ZombieBase::SpawInRoom(room, level, tutorialZombie, idleInHomeZombie, waveID);
    BossBookkeeping::StandUp(*this);
    BossBookkeeping::PlayAppear(kAppearSound);
}

void Boss10ZombieController::OnLose(engine::Component* sender, const std::any& param) {
    if (isDead) return;
    ZombieBase::OnLose(sender, param);
    if (characterAudioControl) characterAudioControl->ShotAudioClip("BossZombieLaugh");
}

void Boss10ZombieController::SetBodyTrigger(bool trigger) {
    if (myCollider) myCollider->SetIsTrigger(trigger);
}

void Boss10ZombieController::InitZombiePrivate() {
    ZombieBase::InitZombiePrivate();
    // Every initialisation starts as a trigger, which also covers a boss that died in mid-charge:
    // OnAttackCompleted returns early for the dead and leaves the body solid.
    SetBodyTrigger(true);
    RandomAttackAnim();
}

void Boss10ZombieController::RandomAttackAnim() {
    attack = engine::Random::Value() <= kChargeChance ? kChargeAttack : kStrikeAttack;
}

// The draw is not changed here, so a boss holding the strike does not fall back on a charge when
// the strike's test fails. With the target 4 units across and 3 up, the distance is 5: a charge
// starts at the default range, while a strike is refused because the height of 3 is over 1.
void Boss10ZombieController::CheckEnemyFollowPlayer() {
    if (!playerTrans || !isFollowPlayer) return;
    const engine::Vec2 own = transform().position().xy();
    const engine::Vec2 target = playerTrans->transform().position().xy();
    const float d = (target - own).Length();
    if (IsChargeNext()) {
        if (d <= rangeCanAttackSkill1Player) Attack();
    } else if (d <= rangeCanAttackPlayer && std::fabs(own.y - target.y) <= 1) {
        Attack();
    }
}

engine::Vec2 Boss10ZombieController::ChargeDirection() const {
    if (playerTrans) {
        const engine::Vec2 to = playerTrans->transform().position().xy() - transform().position().xy();
        const float length = to.Length();
        // The unit vector keeps the impulse the same at any distance: an offset of (3, 4) has
        // length 5 and gives (0.6, 0.8). The length test avoids dividing by zero.
        return length < 0.00001f ? engine::Vec2{} : to * (1 / length);
    }
    const bool facesLeft = mainSkeleton && mainSkeleton->gameObject().transform().localScale().x < 0;
    return {facesLeft ? -1.0f : 1.0f, 0};
}

void Boss10ZombieController::Attack() {
    ZombieBase::Attack();
    SetVelocityRigidBody({});
    // Kept in a local so that the steps below follow the attack being played, even once `attack`
    // has been redrawn.
    const bool charge = IsChargeNext();
    // Both attacks land their blow through the hitbox at the "attack" event.
    auto struck = std::make_shared<bool>(false);
    PlayAnimationWithEvent(
        attack, 1,
        [this, struck] {
            // The flag is new for each attack and shared by all copies of the callback, so a
            // repeated event lands no second blow, and a boss killed in mid-swing lands none.
            if (*struck || isDead) return;
            *struck = true;
            if (attackCollider) attackCollider->Strike();
        },
        [this] { OnAttackCompleted(); });
    if (charge) {
        SetBodyTrigger(false);  // the charge collides with the squad
        // The path agent brings the body to rest in the physics step after
        // it was stopped (which the attack has just done), so the throw is
        // given once that step is past; given now, it would be cancelled.
        StartSequence(std::string(kChargeSequence), ThrowCharge(this));
        PlaySound(kChargeSound);
    } else {
        PlaySound(kStrikeSound);
    }
}

engine::Sequence Boss10ZombieController::ThrowCharge(Boss10ZombieController* self) {
    co_await engine::Wait::NextFixedStep();
    // The direction is worked out after the wait, so the throw aims at where the target stands
    // then, not where it stood when the attack began.
    self->AddForceWithDirection(self->ChargeDirection(), kChargeImpulse);
}

void Boss10ZombieController::OnAttackCompleted() {
    if (isDead) return;
    // The sequence is stopped before the velocity is cleared, so a throw still waiting cannot push
    // the body after it has come to rest.
    StopSequence(kChargeSequence);
    SetVelocityRigidBody({});
    SetBodyTrigger(true);
    // Drawn before the chase resumes, so the next range test already goes by the new attack.
    RandomAttackAnim();
    ResumeAfterAttack();
}

void Boss10ZombieController::SetDamePrivate(int64_t value) { ZombieBase::SetDamePrivate(value); }

void Boss10ZombieController::ActionDeadPrivate() {
    BossBookkeeping::Vibrate();
    PlayAnimation(CharacterState::ZombieDie, false, 1, [this] { OnDieCompleted(); });
    if (BossBookkeeping::ShouldSendDefeatEvent(bossInfoConfig, false)) BossBookkeeping::TrackEvent(kDefeatEvent);
    BossBookkeeping::SetAchievement(kAchievement);
    PlaySound(kDieSound);
    BossBookkeeping::RecordDefeat(*this, bossInfoConfig);
}

void Boss10ZombieController::OnDieCompleted() {
    if (characterAnimationControl) characterAnimationControl->SetFadeOpacity(0);
    // The return is handed over as the step after the fade, so the object stays out of its pool
    // until the shadow is gone.
    FadeShadowThen(0, [this] { ReturnToPool(0); });
}

void Boss10ZombieController::StartWaitFollowPlayer(bool value) { BossBookkeeping::StartWaitFollowPlayer(*this, value); }
