/*
 * Adds a generic boss's sounds, double hitbox and defeat to the life that ZombieBase runs, with
 * names taken from the boss's profile row. Attack starts an animation whose event strikes the
 * hitboxes, and the animation's end resumes the chase. ActionDeadPrivate does the defeat's
 * bookkeeping at once, while the die animation runs on to OnDieCompleted and the return to the
 * pool. Objects are reused, so SpawInRoom clears what the last life left.
 */
#include "combat/BossZombieController.h"

#include <memory>

#include "combat/BossBookkeeping.h"
#include "combat/BossProfile.h"
#include "combat/CharacterAnimationController.h"
#include "combat/CharacterAudioController.h"
#include "combat/CharacterState.h"
#include "combat/ZombieAttackCollider.h"
#include "framework/util/Utils.h"

const BossProfile* BossZombieController::profile() const { return BossProfile::Of(bossType); }

void BossZombieController::OnCreate() {
    ZombieBase::OnCreate();
    bossInfoConfig = BossBookkeeping::LookUp(bossType);
    if (type == ZombieType::Boss) valueCoreMoveSpeedAnim = kBossMoveSpeedAnim;
}

void BossZombieController::OnRemove() { ZombieBase::OnRemove(); }

void BossZombieController::SpawInRoom(ZombieRoom* room, int level, bool tutorialZombie, bool idleInHomeZombie,
                                      int waveID) {
    // A roster that came after the pool made the object is still found.
    if (!bossInfoConfig) bossInfoConfig = BossBookkeeping::LookUp(bossType);
    lastAttack_.clear();
    ZombieBase::SpawInRoom(room, level, tutorialZombie, idleInHomeZombie, waveID);
    BossBookkeeping::StandUp(*this);
    if (const BossProfile* p = profile()) BossBookkeeping::PlayAppear(p->appearSound);
}

void BossZombieController::OnLose(engine::Component* sender, const std::any& param) {
    // A dead boss must not laugh at a lost battle; the base class's reaction is skipped along with
    // the sound.
    if (isDead) return;
    ZombieBase::OnLose(sender, param);
    if (characterAudioControl) characterAudioControl->ShotAudioClip("BossZombieLaugh");
}

void BossZombieController::SetDamePrivate(int64_t value) {
    ZombieBase::SetDamePrivate(value);
    if (bossCollider2) bossCollider2->SetDame(value);
}

void BossZombieController::Attack() {
    ZombieBase::Attack();
    lastAttack_ = Utils::GetRandom(CharacterState::BossZombieAttack);
    // The blow lands at the animation's "attack" event, through both hitboxes.
    auto struck = std::make_shared<bool>(false);
    PlayAnimationWithEvent(
        lastAttack_, 1,
        [this, struck] {
            // The flag belongs to one call of Attack: an animation that fires its event twice
            // still strikes once, and the next attack starts with a fresh flag. A blow due after
            // the boss has died is dropped.
            if (*struck || isDead) return;
            *struck = true;
            if (attackCollider) attackCollider->Strike();
            if (bossCollider2) bossCollider2->Strike();
        },
        [this] {
            // A boss killed in mid-swing must not go back to chasing when the swing ends.
            if (!isDead) ResumeAfterAttack();
        });
    if (const BossProfile* p = profile()) PlaySound(p->AttackSoundFor(lastAttack_));
}

void BossZombieController::ActionDeadPrivate() {
    BossBookkeeping::Vibrate();
    BossBookkeeping::CompletedMission();

    // Only the fade and the return to the pool wait for this animation. Everything below runs
    // right away, so the defeat counts even if the animation is cut short.
    PlayAnimation(CharacterState::ZombieDie, false, 1, [this] { OnDieCompleted(); });

    if (const BossProfile* p = profile()) {
        // Asked before the defeat is recorded below, so it answers for the
        // first recorded defeat of this boss.
        if (BossBookkeeping::ShouldSendDefeatEvent(bossInfoConfig, true)) BossBookkeeping::TrackEvent(p->defeatEvent);
        BossBookkeeping::SetAchievement(p->achievementKey);
        PlaySound(p->dieSound);
    }
    BossBookkeeping::RecordDefeat(*this, bossInfoConfig);
}

void BossZombieController::OnDieCompleted() {
    if (characterAnimationControl) characterAnimationControl->SetFadeOpacity(0);
    // The return to the pool hangs on the shadow fade's callback; without that call the boss would
    // stay out of its pool, invisible.
    FadeShadowThen(0, [this] { ReturnToPool(0); });
}

void BossZombieController::StartWaitFollowPlayer(bool value) { BossBookkeeping::StartWaitFollowPlayer(*this, value); }
