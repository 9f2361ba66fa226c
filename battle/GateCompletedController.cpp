/*
 * Drives the exit gate's look and passes the squad's touch on to the level director. SetOpenGate
 * switches arrow, trigger and waypoint together and records the state in isDoorOpened, which later
 * game events consult before touching the waypoint. The listeners live only while the component is
 * shown. The trigger component keeps its own flag, so the walk through the gate starts once.
 */
#include "battle/GateCompletedController.h"

#include <any>
#include <string>
#include <utility>

#include "battle/PhaseManager.h"
#include "battle/ZombieModeManager.h"
#include "combat/MixSkinManager.h"
#include "engine/physics/Collider.h"
#include "framework/core/EventDispatcher.h"

namespace {

// The events that show (true) or hide (false) the waypoint of an open gate.
constexpr std::pair<EventID, bool> kWaypointEvents[] = {
    {EventID::PauseGame, false}, {EventID::HideWaypoint, false}, {EventID::Win, false},
    {EventID::ContinueGame, true}, {EventID::Lose, false},       {EventID::PlayerRevive, true},
};

void Show(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* o = object.get()) o->SetActive(active);
}

}  // namespace

void GateCompletedController::OnShow() { RegisterListeners(true); }

void GateCompletedController::OnHide() { RegisterListeners(false); }

void GateCompletedController::OnFirstFrame() { SetOpenGate(false); }

void GateCompletedController::RegisterListeners(bool add) {
    for (const auto& [id, value] : kWaypointEvents) {
        // Copied to a plain local because a lambda cannot portably capture a structured binding.
        const bool show = value;
        // The name built from the event id gives the callback a repeatable identity, so the one
        // rebuilt on hiding matches the one registered on showing.
        EventCallback callback(this, "GateWaypoint" + std::to_string(static_cast<int>(id)),
                               [this, show](engine::Component*, const std::any&) { CheckActiveWaypoint(show); });
        if (add)
            EventDispatcherExtension::RegisterListener(this, id, std::move(callback));
        else
            EventDispatcherExtension::RemoveListener(this, id, callback);
    }
}

void GateCompletedController::SetOpenGate(bool active) {
    isDoorOpened = active;
    Show(arrowObj, active);
    Show(colliderWinObj, active);
    Show(waypoint, active);
    MixSkinManager::SetAnimation(mainSkeleton.get(), active ? "idle2" : "idle", true, 1);
}

void GateCompletedController::SetInfoMissionText(const std::string& text) {
    if (engine::WorldText* info = infoMissionText.get()) info->SetText(text);
}

void GateCompletedController::SetGateCompleted() {
    SetInfoMissionText("");
    Show(arrowObj, false);
    MixSkinManager::SetAnimation(mainSkeleton.get(), "win", false, 1);
}

void GateCompletedController::CheckActiveWaypoint(bool value) {
    // Without this check, resuming the game would show the waypoint of a gate that is still
    // closed.
    if (isDoorOpened) Show(waypoint, value);
}

void ColliderCompletedGate::OnContactBegin(engine::Collider& other) {
    if (isMoveGate) return;
    if (ZombieModeManager::Exists()) {
        const ZombieModeManager* battle = ZombieModeManager::Instance();
        // Returning before isMoveGate is set leaves the gate usable should the lost state be
        // cleared later.
        if (battle->isWin || battle->isLose) return;
    }
    if (!other.gameObject().CompareTag("Player")) return;
    // Set before the call, so the other squad members' contacts do not start the walk again.
    isMoveGate = true;
    if (PhaseManager::Exists()) PhaseManager::Instance()->SetCharacterMoveGate();
}
