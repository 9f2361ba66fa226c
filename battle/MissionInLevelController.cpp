#include "battle/MissionInLevelController.h"

namespace {
void Show(const engine::Ref<engine::GameObject>& obj, bool on) {
    if (engine::GameObject* go = obj.get()) go->SetActive(on);
}
}  // namespace

void MissionInLevelController::ActiveStatusMission(bool /*dontWait*/) {
    isMissionActivate = true;
    Show(triggerZone, true);
    Show(waypoint, true);
}

void MissionInLevelController::DisableStatusMission() {
    isMissionActivate = false;
    Show(triggerZone, false);
    Show(waypoint, false);
}

void MissionInLevelController::ActiveWaypoint(bool active) {
    if (isMissionActivate) Show(waypoint, active);
}
