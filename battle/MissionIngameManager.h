#pragma once
// The battle-wide mission tracker: which missions the level holds, which one
// the squad is doing, which are left. One per play scene, polled with
// `Exists` (never made by an accessor); the scene reload of the next
// battle starts it afresh.
//
// A mission starts being done when a squad member enters its active zone
// (CheckActiveMission); starting one cancels the one under way. A member's
// death and the end of the battle cancel the mission being done
// (RemoveCurrentMission). A completion is counted (CompleteMission) when
// the mission's completion event runs: at once without the popup, else
// when the popup has closed. Main thread only.
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "framework/core/SingletonBehaviour.h"

class MissionInLevelController;

class MissionIngameManager : public SingletonBehaviour<MissionIngameManager> {
public:
    static constexpr float kNearEnough = 25;    // GetMissonNearest: a mission this near means none
    static constexpr float kFarStart = 100000;  // GetMissonNearest's start distance

    std::vector<engine::Ref<MissionInLevelController>> totalListMissionInLevelControl;
    std::vector<engine::Ref<MissionInLevelController>> listRestMissionInLevelControl;
    int totalMissionLevel = 0;
    // The target of the mission pointer; nothing sets it.
    engine::Ref<MissionInLevelController> nextMissionTarget;

    // Called once when play starts: every active mission object of the
    // scene, in creation order, becomes the list to do.
    void StartFindMission();
    // A squad member entered `control`'s zone: the analytics event, then
    // DoingMission.
    void CheckActiveMission(MissionInLevelController* control);
    // Starts the mission of the zone entered last, cancelling the one under
    // way; nothing once the battle is won or lost.
    void DoingMission();
    // The squad left `control`'s zone.
    void CheckDisableMission(MissionInLevelController* control);
    bool CanDoingMission() const;
    // Counts the completion: the battle's count, the room's (which may open
    // the gate), the list of missions left, the display's tick.
    void CompleteMission();
    // Cancels the mission being done, if any, and clears it.
    void RemoveCurrentMission();
    // Restarts the doing of the current mission (nothing calls it).
    void CheckBotPlayerMoveCenterPointMission();
    bool AllMissionCompleted() const { return listRestMissionInLevelControl.empty(); }
    // None when no mission is left or one lies within kNearEnough of
    // `target`; otherwise the nearest (nothing calls it).
    MissionInLevelController* GetMissonNearest(engine::Vec2 target) const;

    MissionInLevelController* currentMissionDoingControl() const;
    void SetCurrentMissionDoingControl(MissionInLevelController* m);
    MissionInLevelController* missionTriggerControl() const;
    void SetMissionTriggerControl(MissionInLevelController* m);

private:
    engine::Ref<MissionInLevelController> currentMissionDoingControl_;
    engine::Ref<MissionInLevelController> missionTriggerControl_;
};
