#pragma once
// The exit gate of a level: closed until the level's conditions are met,
// then open (arrow, trigger and waypoint shown, "idle2"); the squad's first
// touch of its trigger (ColliderCompletedGate) starts the walk through it.
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/render/WorldText.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace engine {
class Collider;
}

class GateCompletedController : public engine::Component {
public:
    engine::Ref<engine::GameObject> colliderWinObj;  // carries the ColliderCompletedGate
    engine::Ref<engine::GameObject> arrowObj;
    engine::Ref<engine::WorldText> infoMissionText;
    engine::Ref<engine::GameObject> waypoint;  // a waypoint marker's object
    engine::Ref<engine::SkeletonAnimation> mainSkeleton;
    bool isDoorOpened = false;

    // Six listeners, all CheckActiveWaypoint: PauseGame, HideWaypoint, Win
    // and Lose (false); ContinueGame and PlayerRevive (true).
    void OnShow() override;
    void OnHide() override;
    void OnFirstFrame() override;
    void SetupStart() { SetOpenGate(false); }

    void SetOpenGate(bool active);
    void SetInfoMissionText(const std::string& text);
    // Text emptied, arrow hidden, "win" once.
    void SetGateCompleted();
    // Shows or hides the waypoint, only while the door is open.
    void CheckActiveWaypoint(bool value);

private:
    // Adds (true) or removes (false) the six listeners; equal callbacks
    // identify them on removal.
    void RegisterListeners(bool add);
};

// The gate's trigger: shown only while the gate is open.
class ColliderCompletedGate : public engine::Component {
public:
    bool isMoveGate = false;
    // The first "Player" touch while the battle is neither won nor lost
    // calls PhaseManager::SetCharacterMoveGate.
    void OnContactBegin(engine::Collider& other) override;
};
