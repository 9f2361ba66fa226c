/*
 * Gives the ordinary zombie kinds their spawn, attack and death behaviour, with `type` choosing
 * the branch. Attack picks an animation and its sound, and ResumeAfterAttack brings the zombie
 * back to the chase once the blow is over. The boom kind leaves that path and ends in BlowUp. Each
 * death then passes through ActionDeadPrivate, which sends the object back to its pool and tells
 * the room.
 */
#include "combat/ZombieController.h"

#include "combat/CharacterAnimationController.h"
#include "combat/CharacterState.h"
#include "engine/Random.h"
#include "engine/pathfinding/PathAgent.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "framework/util/Utils.h"

void ZombieController::InitZombie() {
    ZombieBase::InitZombie();
    SetFollowPlayer(false);
    SetAIPath(true);
    if (aiPath) aiPath->SetMaxSpeed(speedMove);
}

void ZombieController::SetSkeletonDataPrivate() {
    // Index 1 may be drawn below, so fewer than two skeletons means the current one is kept.
    if (type != ZombieType::Normal || skeletonDataAssets.size() < 2 || !mainSkeleton) return;
    const auto& data = skeletonDataAssets[static_cast<size_t>(engine::Random::Range(0, 2))];
    if (!data) return;
    // The skin is named from idSkin, so idSkin 3 asks for "Z3"; both skeletons need skins under
    // the same names.
    mainSkeleton->SetSkeletonData(data, "Z" + std::to_string(idSkin));
}

void ZombieController::Attack() {
    ZombieBase::Attack();
    std::string animation;
    switch (type) {
        case ZombieType::Normal:
            animation = Utils::GetRandom(CharacterState::ZombieNormalAttack);
            // The sound follows the animation just drawn, so the draw has to come first.
            PlaySound(animation == "attack2" ? "NormalZombieAttack2" : "NormalZombieAttack");
            break;
        case ZombieType::SpeedZombie:
            animation = CharacterState::ZombieSpeedAttack;
            PlaySound("RunZombieAttack");
            break;
        case ZombieType::BoomZombie:
            PlayAnimation(CharacterState::ZombieBoomAttack, false, attackSpeed, [this] {
                // The zombie may be killed while the fuse animation plays; the check keeps it from
                // exploding and dying a second time.
                if (!isDead) BlowUp();
            });
            // Returning here skips the shared melee call below, which would replace the fuse
            // animation and resume the chase.
            return;
        case ZombieType::TankZombie:
            animation = "attack";
            PlaySound("TankZombieAttack");
            break;
        case ZombieType::CoinZombie:
            animation = "attack";
            PlaySound("CoinZombieAttack");
            break;
        case ZombieType::Boss:
            animation = "attack";
            PlaySound("NormalZombieAttack");
            break;
        default:
            animation = Utils::GetRandom(CharacterState::ZombieNormalAttack);
            PlaySound(animation == "attack2" ? "ZombieAttackOneHand" : "ZombieAttackTwoHand");
            break;
    }
    PlayMeleeAnimation(animation, [this] { ResumeAfterAttack(); });
}

void ZombieController::BlowUp() {
    SpawnDynamite(true);
    Dead();
}

void ZombieController::ActionDeadPrivate() {
    SpawnBuffHealth();
    switch (type) {
        case ZombieType::BoomZombie:
            SpawnDynamite(false);
            ReturnToPool(0);
            break;
        case ZombieType::CoinZombie:
            if (characterAnimationControl) characterAnimationControl->SetFadeOpacity(0);
            ReturnToPool(0);
            break;
        default:
            PlayAnimation(CharacterState::ZombieDie, false, 1, [this] {
                if (characterAnimationControl) characterAnimationControl->SetOrderLayer(0);
                FadeShadowThen(3, [this] {
                    if (characterAnimationControl) characterAnimationControl->SetFadeOpacity(0);
                    ReturnToPool(2);
                });
            });
            // Runs at once, while the death animation is still playing, so the body already drops
            // to order 0 before the callback above sets it again.
            if (characterAnimationControl) characterAnimationControl->SetOrderLayer(0);
            break;
    }
    // Placed after the switch so that each kind reports its death exactly once, whichever way its
    // body disappears.
    ReportDeathToRoom();
    PlaySound("ZombieDie");
}
