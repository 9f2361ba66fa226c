/*
 * Runs a boss with a single kind of melee attack, played over a second animation track that loops
 * until death. Attack draws an animation name and plays it; the event in it lands the blow and its
 * end resumes the chase. The object is reused through its pool, so SpawInRoom clears what the last
 * life left and InitZombiePrivate puts the looping track back. Death records the defeat at once,
 * while the green burst and the return to the pool wait for the death animation to end.
 */
#include "combat/Boss12ZombieController.h"

#include <memory>

#include "combat/BossBookkeeping.h"
#include "combat/CharacterAnimationController.h"
#include "combat/CharacterAudioController.h"
#include "combat/CharacterState.h"
#include "combat/ZombieAttackCollider.h"
#include "engine/Transform.h"
#include "framework/pool/PoolingManager.h"
#include "framework/util/Utils.h"

namespace {
constexpr std::string_view kAppearSound = "Boss1ZombieAppear";
constexpr std::string_view kDieSound = "Boss4ZombieDie";
constexpr std::string_view kAttackSound = "Boss1ZombieAttack1";
constexpr std::string_view kAchievement = "33";
constexpr std::string_view kDefeatEvent = "Boss_12_Defeat";
}  // namespace

void Boss12ZombieController::OnCreate() {
    ZombieBase::OnCreate();
    bossInfoConfig = BossBookkeeping::LookUp(bossType);
    valueCoreMoveSpeedAnim = 0.1f;
}

void Boss12ZombieController::OnRemove() { ZombieBase::OnRemove(); }

void Boss12ZombieController::SpawInRoom(ZombieRoom* room, int level, bool tutorialZombie, bool idleInHomeZombie,
                                        int waveID) {
    if (!bossInfoConfig) bossInfoConfig = BossBookkeeping::LookUp(bossType);
    lastAttack_.clear();
    // Dropped here so that hitEffect() does not go on reporting the burst of an earlier life.
    hitEffect_.Reset();
    ZombieBase::SpawInRoom(room, level, tutorialZombie, idleInHomeZombie, waveID);
    BossBookkeeping::StandUp(*this);
    BossBookkeeping::PlayAppear(kAppearSound);
}

void Boss12ZombieController::OnLose(engine::Component* sender, const std::any& param) {
    if (isDead) return;
    ZombieBase::OnLose(sender, param);
    if (characterAudioControl) characterAudioControl->ShotAudioClip("BossZombieLaugh");
}

void Boss12ZombieController::InitZombiePrivate() {
    ZombieBase::InitZombiePrivate();
    // Needed on every initialisation, because ActionDeadPrivate clears the added track.
    if (characterAnimationControl) characterAnimationControl->AddAnimation(wingAnimationReference, true, 1, 1);
}

void Boss12ZombieController::Attack() {
    ZombieBase::Attack();
    // Drawn only now, not ahead, since range and sound are the same for each animation. The name
    // is kept for lastAttack().
    lastAttack_ = Utils::GetRandom(CharacterState::BossZombieAttack);
    PlayMeleeAnimationAtNormalPace(lastAttack_);
    PlaySound(kAttackSound);
}

void Boss12ZombieController::PlayMeleeAnimationAtNormalPace(const std::string& name) {
    auto struck = std::make_shared<bool>(false);
    PlayAnimationWithEvent(
        name, 1,
        [this, struck] {
            // One flag per attack, shared by the callback's copies: a second event in the same
            // animation does nothing, nor does one that arrives after death.
            if (*struck || isDead) return;
            *struck = true;
            if (attackCollider) attackCollider->Strike();
        },
        [this] {
            // A dead boss must not take up the chase again while its death animation plays.
            if (!isDead) ResumeAfterAttack();
        });
}

void Boss12ZombieController::SetDamePrivate(int64_t value) { ZombieBase::SetDamePrivate(value); }

void Boss12ZombieController::ActionDeadPrivate() {
    BossBookkeeping::Vibrate();
    if (characterAnimationControl) characterAnimationControl->ClearTrackAdd();  // the wings stop
    PlayAnimation(CharacterState::ZombieDie, false, 1, [this] { OnDieCompleted(); });
    if (BossBookkeeping::ShouldSendDefeatEvent(bossInfoConfig, false)) BossBookkeeping::TrackEvent(kDefeatEvent);
    BossBookkeeping::SetAchievement(kAchievement);
    PlaySound(kDieSound);
    // The boss leaves its room's list here, at the start of the death animation, not when the
    // object goes back to its pool.
    BossBookkeeping::RecordDefeat(*this, bossInfoConfig);
}

void Boss12ZombieController::OnDieCompleted() {
    // Without a pool manager there is no burst, but the fade and the return below still run.
    if (PoolingManager::Exists()) {
        const engine::Vec3 at = transform().position();
        // The position is read while the boss still stands where it died: at (3, 1) the burst
        // appears at (3, 3), with z set to 0.
        hitEffect_ = PoolingManager::Instance()->GetObject(NamePrefabPool::BossHitGreen, engine::Vec3{at.x, at.y + 2, 0});
    }
    if (characterAnimationControl) characterAnimationControl->SetFadeOpacity(0);
    // The burst is not handed back with the boss: it goes back by itself
    // once its particles have played (BossHitGreenEffect).
    FadeShadowThen(0, [this] { ReturnToPool(0); });
}

void Boss12ZombieController::StartWaitFollowPlayer(bool value) { BossBookkeeping::StartWaitFollowPlayer(*this, value); }
