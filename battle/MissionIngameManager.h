#pragma once
// The battle-wide mission tracker: which missions the level holds, which one
// the squad is doing, which are left. One per play scene, polled with
// `Exists` (never made by an accessor).
//
// What is here: the two operations the battle state and the squad call.
// `StartFindMission` opens the level's mission list when play starts;
// `RemoveCurrentMission` cancels the mission being done (a member died, or
// the battle ended). The mission objects themselves, their zones, the
// doing and completion road and the mission popup come with the level's
// missions; until then a level has no mission, so there is never one to
// cancel.
#include "framework/core/SingletonBehaviour.h"

class MissionIngameManager : public SingletonBehaviour<MissionIngameManager> {
public:
    // Missions found when play started (none until the mission objects exist).
    int totalMissionLevel = 0;
    // The search ran for this level.
    bool missionSearchStarted = false;

    // Called once when play starts: the level's missions become the list to do.
    void StartFindMission();
    // Cancels the mission being done, if any, and clears it.
    void RemoveCurrentMission();
};
