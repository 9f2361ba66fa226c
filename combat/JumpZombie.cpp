/*
 * Runs a zombie's melee attack and its leap, which exclude each other through shared flags. A leap
 * goes through a rising animation with a tween, then a landing animation, and only the end of the
 * landing frees the zombie to attack or leap again. Death can interrupt at any stage, so the
 * delayed callbacks check isDead before they change anything.
 */
#include "combat/JumpZombie.h"

#include "combat/CharacterAnimationController.h"
#include "combat/CharacterState.h"
#include "engine/DelayedCalls.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/render/SpriteRenderer.h"

void JumpZombie::SetupStatsDataPrivate() {
    if (hasInfo) SetJumpRange(info.jumpRange);
}

void JumpZombie::InitZombie() { ZombieBase::InitZombie(); }

// Flags left from an earlier life would block Attack and JumpToPlayer.
void JumpZombie::InitZombiePrivate() {
    isAttacking = false;
    justJump = false;
    isJumping = false;
}

void JumpZombie::Attack() {
    if (isJumping || justJump) return;
    ZombieBase::Attack();
    PlaySound("JumpZombieAttack");
    PlayMeleeAnimation(CharacterState::ZombieJumpAttack, [this] {
        // Ending the attack after death would turn the path movement back on.
        if (isDead) return;
        EndAttack();
        engine::Invoke(*this, "DelayFollowPlayer", 0.2, [this] { DelayFollowPlayer(); });
        SetAIPath(true);
    });
}

void JumpZombie::JumpToPlayer() {
    if (isAttacking || justJump || !playerTrans) return;
    justJump = true;
    ZombieBase::JumpToPlayer();
    if (shadowFakeSpriteRender) shadowFakeSpriteRender->SetEnabled(false);
    PlayAnimation("jump_up", false, 1);
    // Read once, so a target that moves during the leap is not tracked.
    const engine::Vec3 target = playerTrans->transform().position();
    engine::DoJump(transform(), {target.x, target.y, 0}, jumpForce, 1, jumpDuration)
        ->SetEase(engine::Ease::Linear)
        ->OnComplete([this] {
            if (isDead) return;
            if (shadowFakeSpriteRender) shadowFakeSpriteRender->SetEnabled(true);
            PlayAnimation("jump_down", false, 1, [this] {
                if (isDead) return;
                isJumping = false;
                // Cleared here and not at touchdown, so the zombie stays blocked for jumpDuration
                // plus the landing animation.
                justJump = false;
                SetFollowPlayer(true);
            });
        });
}

void JumpZombie::ActionDeadPrivate() {
    // Without this the leap's tween would go on moving the body.
    engine::DoKill(transform());
    justJump = false;
    PlayAnimation(CharacterState::ZombieDie, false, 1, [this] {
        if (characterAnimationControl) characterAnimationControl->SetFadeOpacity(0);
        FadeShadowThen(3, [this] {
            ReturnToPool(2);
            if (characterAnimationControl) characterAnimationControl->SetOrderLayer(0);
        });
    });
    if (characterAnimationControl) characterAnimationControl->SetOrderLayer(0);
    ReportDeathToRoom();
}
