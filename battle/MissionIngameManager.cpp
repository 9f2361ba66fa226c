#include "battle/MissionIngameManager.h"

void MissionIngameManager::StartFindMission() {
    missionSearchStarted = true;
    totalMissionLevel = 0;
}

void MissionIngameManager::RemoveCurrentMission() {
    // No mission can be under way before the mission objects exist.
}
