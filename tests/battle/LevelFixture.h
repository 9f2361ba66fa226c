#pragma once
// The battle fixture with the level's own parts: a room whose counters the
// test sets (its object stays inactive, so none of its own callbacks run),
// an exit gate with its arrow, trigger, waypoint, text and skeleton, and a
// darkness overlay with an animator whose states show which trigger was
// pulled.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "battle/DarkModeControl.h"
#include "battle/GateCompletedController.h"
#include "battle/PhaseManager.h"
#include "battle/RoomController.h"
#include "battle/BattleFixture.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/WaypointMarker.h"
#include "engine/render/WorldText.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/ui/Animator.h"

namespace battletest {

class LevelTest : public BattleTest {
protected:
    // The level's one room, its counters at `total` spawned and killed of
    // `total`, no missions, no bosses.
    RoomController* MakeRoom(int total = 10) {
        engine::GameObject* go = eng().world().CreateObject("Room");
        go->SetActive(false);
        RoomController* room = go->AddComponent<RoomController>();
        room->totalZombieOfRoom = total;
        room->currentZombieSpawnedOfRoom = total;
        room->killedZombieCountOfRoom = total;
        director->listRoomOfMap = {room};
        return room;
    }

    // The gate on the fixture's gate object at `at`, past its first frame
    // (closed); its trigger (radius 1) on the "Item" layer as pickups are.
    GateCompletedController* MakeGate(engine::Vec2 at = {0, 4}) {
        engine::World& w = eng().world();
        gate->transform().SetPosition({at.x, at.y, 0});
        gateArrow = w.CreateObject("Arrow", &gate->transform());
        gateTrigger = w.CreateObject("Trigger", &gate->transform());
        gateTrigger->transform().SetLocalPosition({0, 0, 0});
        const int itemLayer = engine::PhysicsWorld::Of(eng()).layers().NameToLayer("Item");
        if (itemLayer >= 0) gateTrigger->SetLayer(itemLayer);
        auto* circle = gateTrigger->AddComponent<engine::CircleCollider>();
        circle->SetRadius(1);
        circle->SetIsTrigger(true);
        gateCollider = gateTrigger->AddComponent<ColliderCompletedGate>();
        gateWaypoint = w.CreateObject("Waypoint", &gate->transform());
        gateWaypoint->AddComponent<engine::WaypointMarker>();
        engine::GameObject* text = w.CreateObject("Info", &gate->transform());
        gateText = text->AddComponent<engine::WorldText>();
        gateSkeleton = gate->AddComponent<engine::SkeletonAnimation>();
        auto data = std::make_shared<engine::SkeletonData>();
        for (const char* name : {"idle", "idle2", "win"}) {
            data->animations[name].name = name;
            data->animations[name].duration = 1;
        }
        gateSkeleton->SetSkeletonData(data, "");
        GateCompletedController* g = gate->AddComponent<GateCompletedController>();
        g->colliderWinObj = gateTrigger;
        g->arrowObj = gateArrow;
        g->infoMissionText = gateText;
        g->waypoint = gateWaypoint;
        g->mainSkeleton = gateSkeleton;
        director->gateCompletedController = g;
        Frames(1);
        return g;
    }
    // The animation on the gate's track 0: its name and loop flag.
    std::string GateAnimation() const {
        const engine::TrackEntry* e = gateSkeleton->state.GetCurrent(0);
        return e && e->animation ? e->animation->name + (e->loop ? " loop" : " once") : "none";
    }

    // The darkness: states "light", "darkness" and "cleared", moved to by the
    // triggers "dark" and "close dark".
    DarkModeControl* MakeDarkness() {
        engine::World& w = eng().world();
        engine::GameObject* go = w.CreateObject("DarkMode");
        darkContent = w.CreateObject("Darkness", &go->transform());
        darkAnimator = darkContent->AddComponent<engine::Animator>();
        for (const char* state : {"light", "darkness", "cleared"}) {
            engine::AnimationClip clip;
            clip.duration = 0.1f;
            darkAnimator->AddState(state, clip);
        }
        darkAnimator->SetDefaultState("light");
        darkAnimator->AddTransition(DarkModeControl::kDarkTrigger, "darkness");
        darkAnimator->AddTransition(DarkModeControl::kCloseTrigger, "cleared");
        go->SetActive(false);
        DarkModeControl* dark = go->AddComponent<DarkModeControl>();
        dark->animator = darkAnimator;
        dark->content = darkContent;
        go->SetActive(true);
        return dark;
    }

    engine::GameObject* gateArrow = nullptr;
    engine::GameObject* gateTrigger = nullptr;
    engine::GameObject* gateWaypoint = nullptr;
    ColliderCompletedGate* gateCollider = nullptr;
    engine::WorldText* gateText = nullptr;
    engine::SkeletonAnimation* gateSkeleton = nullptr;
    engine::GameObject* darkContent = nullptr;
    engine::Animator* darkAnimator = nullptr;
};

}  // namespace battletest
