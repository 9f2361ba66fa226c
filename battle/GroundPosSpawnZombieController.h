#pragma once
// A spawn hole on the ground of a level: the wave spawner and the boss
// spawn take zombies from their pools at its position and play its "spawn"
// animation there.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/skeleton/SkeletonAnimation.h"

class GroundPosSpawnZombieController : public engine::Component {
public:
    // The hole's skeleton, with an animation "spawn" (optional).
    engine::Ref<engine::SkeletonAnimation> mainSkeleton;
    bool isRunningAnim = false;
    // Nothing sets these two; kept for CanSpawnAtTimeNow.
    bool isSpawning = false;
    bool isWaitSpawn = false;

    // Plays "spawn" once at time scale 1 unless it is playing already; its
    // completion clears isRunningAnim.
    void PlaySpawnAnim();
    // Neither isSpawning nor isWaitSpawn is set.
    bool CanSpawnAtTimeNow() const { return !isSpawning && !isWaitSpawn; }
};
