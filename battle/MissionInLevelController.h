#pragma once
// One mission placed in a room of a level. What is here is what the room
// asks of its missions: activate the current one, switch them all off, and
// show or hide the current one's waypoint. The mission's zone, its doing
// and completion road and its popup come with the level's missions.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

class MissionInLevelController : public engine::Component {
public:
    // The waypoint marker pointing the player to the mission (optional).
    engine::Ref<engine::GameObject> waypoint;
    // The mission's trigger zone (optional).
    engine::Ref<engine::GameObject> triggerZone;
    bool isMissionActivate = false;

    // Makes the mission the one to do: its zone and waypoint show.
    void ActiveStatusMission(bool dontWait);
    // Zone off and waypoint hidden; the mission is no longer active.
    void DisableStatusMission();
    // Shows or hides the waypoint, only while the mission is active.
    void ActiveWaypoint(bool active);
};
