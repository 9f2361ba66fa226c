/*
 * Keeps spawn animations from overlapping: a request made while one is running is dropped, not
 * queued.
 */
#include "battle/GroundPosSpawnZombieController.h"

#include "combat/MixSkinManager.h"

namespace {
constexpr const char* kSpawnAnimation = "spawn";
}

void GroundPosSpawnZombieController::PlaySpawnAnim() {
    if (isRunningAnim) return;
    engine::SkeletonAnimation* skeleton = mainSkeleton.get();
    // Without the animation no completion would ever clear the flag.
    if (!MixSkinManager::HasAnimation(skeleton, kSpawnAnimation)) return;
    isRunningAnim = true;
    // The callback checks this handle before use, so a completion arriving after the hole is gone
    // does nothing.
    engine::Ref<GroundPosSpawnZombieController> self(this);
    MixSkinManager::SetAnimation(skeleton, kSpawnAnimation, false, 1, [self] {
        if (GroundPosSpawnZombieController* hole = self.get()) hole->isRunningAnim = false;
    });
}
