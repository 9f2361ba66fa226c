/*
 * Keeps the battle's list of missions and moves the squad from one to the next. A zone contact
 * comes in through CheckActiveMission, which records that zone's mission as the trigger;
 * DoingMission then makes the trigger the current mission, provided the battle is undecided and
 * the mission is free. Trigger and current mission are separate references because leaving a zone
 * drops just the trigger while the work goes on. StartFindMission has to run first, since an empty
 * list also reads as all missions completed.
 */
#include "battle/MissionIngameManager.h"

#include <algorithm>

#include "battle/BattleDisplay.h"
#include "battle/MissionInLevelController.h"
#include "battle/PhaseManager.h"
#include "battle/ZombieModeManager.h"
#include "engine/World.h"
#include "services/AnalyticID.h"
#include "services/TrackingManager.h"

MissionInLevelController* MissionIngameManager::currentMissionDoingControl() const {
    return currentMissionDoingControl_.get();
}
void MissionIngameManager::SetCurrentMissionDoingControl(MissionInLevelController* m) { currentMissionDoingControl_ = m; }
MissionInLevelController* MissionIngameManager::missionTriggerControl() const { return missionTriggerControl_.get(); }
void MissionIngameManager::SetMissionTriggerControl(MissionInLevelController* m) { missionTriggerControl_ = m; }

void MissionIngameManager::StartFindMission() {
    totalListMissionInLevelControl.clear();
    // Disabled components are left out; a completed mission is one of them, so a second call would
    // not bring it back.
    for (MissionInLevelController* m : gameObject().world().FindObjectsOfType<MissionInLevelController>())
        if (m->enabled()) totalListMissionInLevelControl.emplace_back(m);
    // A separate copy: completions shrink this list, while the total list and its count keep the
    // starting figures.
    listRestMissionInLevelControl = totalListMissionInLevelControl;
    totalMissionLevel = static_cast<int>(totalListMissionInLevelControl.size());
}

bool MissionIngameManager::CanDoingMission() const {
    // With no battle manager in the scene there is no result to respect, so missions are allowed.
    if (!ZombieModeManager::Exists()) return true;
    const ZombieModeManager* battle = ZombieModeManager::Instance();
    return !battle->isWin && !battle->isLose;
}

void MissionIngameManager::CheckActiveMission(MissionInLevelController* control) {
    using Brelvo::Analytics::TrackingManager;
    if (TrackingManager::Exists())
        TrackingManager::Instance()->TrackEvent("screen_follow", {{AnalyticID::Name(AnalyticID::ScreenID::UI_Play),
                                                                   AnalyticID::Name(AnalyticID::ButtonID::Button_Mission)}});
    // Stored before the call below, because DoingMission takes its mission from this reference and
    // not from a parameter.
    missionTriggerControl_ = control;
    DoingMission();
}

void MissionIngameManager::DoingMission() {
    if (!CanDoingMission()) return;
    MissionInLevelController* next = missionTriggerControl_.get();
    // A mission already being done fails this test, so walking back into its own zone returns
    // before the cancel below and its progress is kept.
    if (!next || !next->CanDoingMission()) return;
    if (MissionInLevelController* doing = currentMissionDoingControl_.get()) doing->CancelMission();
    currentMissionDoingControl_ = next;
    next->PlayerBotMoveCenterPointMission();
    if (IBattleDisplay* display = IBattleDisplay::Current()) display->DisableMissionIngame();
}

void MissionIngameManager::CheckDisableMission(MissionInLevelController* control) {
    // After entering zone A and then zone B, leaving A changes nothing, because the trigger is B
    // by then.
    if (missionTriggerControl_.get() == control) missionTriggerControl_ = nullptr;
}

void MissionIngameManager::CompleteMission() {
    if (ZombieModeManager::Exists()) ++ZombieModeManager::Instance()->usedMissionCount;
    if (PhaseManager::Exists()) PhaseManager::Instance()->MissionRoomCompleted();
    MissionInLevelController* done = currentMissionDoingControl_.get();
    // Empty references and missions already flagged as completed go too, so one pass can remove
    // several entries.
    std::erase_if(listRestMissionInLevelControl, [done](const engine::Ref<MissionInLevelController>& m) {
        return !m || m.get() == done || m->isMissionCompeted;
    });
    currentMissionDoingControl_ = nullptr;
    if (IBattleDisplay* display = IBattleDisplay::Current()) display->CompletedMissionIngame();
}

void MissionIngameManager::RemoveCurrentMission() {
    if (MissionInLevelController* doing = currentMissionDoingControl_.get()) doing->CancelMission();
    currentMissionDoingControl_ = nullptr;
}

void MissionIngameManager::CheckBotPlayerMoveCenterPointMission() {
    if (MissionInLevelController* doing = currentMissionDoingControl_.get()) doing->PlayerBotMoveCenterPointMission();
}

MissionInLevelController* MissionIngameManager::GetMissonNearest(engine::Vec2 target) const {
    if (listRestMissionInLevelControl.empty()) return nullptr;
    MissionInLevelController* nearest = nullptr;
    float best = kFarStart;
    for (const auto& ref : listRestMissionInLevelControl) {
        MissionInLevelController* m = ref.get();
        if (!m) continue;
        const float d = m->GetDistance(target);
        // The test is strict and overrides earlier candidates: distances 40, 30 and 20 give null,
        // while 40, 30 and 25 give the mission at 25.
        if (d < kNearEnough) return nullptr;
        if (d < best) {
            best = d;
            nearest = m;
        }
    }
    return nearest;
}
