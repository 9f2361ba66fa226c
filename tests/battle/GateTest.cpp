// The exit gate: closed from its first frame, opened once by the completion
// test, its waypoint following the battle's events while open, its trigger
// letting only the squad's first touch through, and the walk through it to
// the win.
#include <gtest/gtest.h>

#include <string>

#include "battle/LevelFixture.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/physics/PhysicsBody.h"

namespace battletest {
namespace {

using squadarena::StandInWeapon;

constexpr double kWalkLimit = 25;  // simulated seconds the gate walk may take here

// Something tagged `tag` that stands on the gate (a moving body, as squad
// members and zombies are).
engine::GameObject* Visitor(engine::World& world, const char* tag, int layer, engine::Vec2 at) {
    engine::GameObject* visitor = world.CreateObject("Visitor");
    visitor->SetTag(tag);
    visitor->SetLayer(layer);
    visitor->transform().SetPosition({at.x, at.y, 0});
    visitor->AddComponent<engine::PhysicsBody>()->SetBodyType(engine::BodyType::Kinematic);
    visitor->AddComponent<engine::CircleCollider>()->SetRadius(0.3f);
    return visitor;
}

TEST_F(LevelTest, TheGateIsClosedFromItsFirstFrameAndOpensOnceWhenTheRoomIsClear) {
    GateCompletedController* g = MakeGate();
    EXPECT_FALSE(g->isDoorOpened);
    EXPECT_FALSE(gateArrow->activeSelf() || gateTrigger->activeSelf() || gateWaypoint->activeSelf());
    EXPECT_EQ(GateAnimation(), "idle loop");

    RoomController* room = MakeRoom(5);
    room->killedZombieCountOfRoom = 4;
    director->CheckCompletedAll();
    EXPECT_FALSE(g->isDoorOpened);
    room->killedZombieCountOfRoom = 5;
    director->CheckCompletedAll();
    EXPECT_TRUE(g->isDoorOpened);
    EXPECT_TRUE(gateArrow->activeSelf() && gateTrigger->activeSelf() && gateWaypoint->activeSelf());
    EXPECT_EQ(GateAnimation(), "idle2 loop");

    // The squad reached it: text emptied, arrow gone, "win" once. Later
    // checks (a late kill, a revive) never open it again.
    director->SetGateInfoText("ZOMBIE: 5/5");
    EXPECT_EQ(gateText->text(), "ZOMBIE: 5/5");
    g->SetGateCompleted();
    EXPECT_EQ(gateText->text(), "");
    EXPECT_FALSE(gateArrow->activeSelf());
    EXPECT_EQ(GateAnimation(), "win once");
    director->CheckCompletedAll();
    EXPECT_FALSE(gateArrow->activeSelf());
    EXPECT_EQ(GateAnimation(), "win once");
}

TEST_F(LevelTest, GateTextWithoutAGateIsIgnored) {
    engine::LogCapture log;
    director->SetGateInfoText("ZOMBIE: 1/3");
    EXPECT_EQ(log.Lines().size(), 0u);
}

TEST_F(LevelTest, TheWaypointFollowsTheBattlesEventsOnlyWhileTheGateIsOpen) {
    struct Step {
        EventID id;
        bool shown;
    };
    const Step steps[] = {
        {EventID::PauseGame, false},    {EventID::ContinueGame, true}, {EventID::HideWaypoint, false},
        {EventID::PlayerRevive, true},  {EventID::Lose, false},        {EventID::ContinueGame, true},
        {EventID::Win, false},
    };
    GateCompletedController* g = MakeGate();
    EventDispatcher::PostEvent(EventID::ContinueGame, director);
    EXPECT_FALSE(gateWaypoint->activeSelf());  // closed: nothing shows it
    g->SetOpenGate(true);
    for (const Step& s : steps) {
        SCOPED_TRACE(static_cast<int>(s.id));
        EventDispatcher::PostEvent(s.id, director);
        EXPECT_EQ(gateWaypoint->activeSelf(), s.shown);
    }
    // Hidden, the gate no longer listens.
    const int before = EventDispatcher::ListenerCount(EventID::ContinueGame);
    gate->SetActive(false);
    EXPECT_EQ(EventDispatcher::ListenerCount(EventID::ContinueGame), before - 1);
    gate->SetActive(true);
    EXPECT_EQ(EventDispatcher::ListenerCount(EventID::ContinueGame), before);
}

TEST_F(LevelTest, OnlyTheSquadsFirstTouchOfTheOpenGateStartsTheWalk) {
    struct Case {
        const char* name;
        const char* tag;
        bool battleOver;
        bool walks;
    };
    const Case cases[] = {
        {"a squad member", "Player", false, true},
        {"a zombie", "Enemy", false, false},
        {"a member after the battle was lost", "Player", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        StandInWeapon* m = Join({0, -6});
        Play();
        MakeGate({0, 4});
        MakeRoom();
        director->CheckCompletedAll();
        battle->isLose = c.battleOver;
        Visitor(eng().world(), c.tag, m->gameObject().layer(), {0, 4});
        Frames(3);
        EXPECT_EQ(gateCollider->isMoveGate, c.walks);
        EXPECT_EQ(m->isMoveToGate, c.walks);
        EXPECT_EQ(battle->isJoystickMove, !c.walks);
        EXPECT_EQ(GateAnimation(), c.walks ? "win once" : "idle2 loop");
    }
}

TEST_F(LevelTest, ASecondTouchOfTheGateDoesNotRestartTheWalk) {
    Join({0, -6});
    Play();
    MakeGate({0, 4});
    MakeRoom();
    director->CheckCompletedAll();
    gateCollider->isMoveGate = true;  // a member already touched it
    Visitor(eng().world(), "Player", arena().LayerOf("CharacterMain"), {0, 4});
    Frames(3);
    EXPECT_EQ(battle->gateWalkTarget(), nullptr);
    EXPECT_EQ(GateAnimation(), "idle2 loop");
}

TEST_F(LevelTest, TheLastKillOpensTheGateAndTheSquadWalksThroughItToTheWin) {
    StandInWeapon* a = Join({0, 4});
    StandInWeapon* b = Join({8, -6});
    Play();
    MakeGate({0, 4});
    RoomController* room = MakeRoom(3);
    room->killedZombieCountOfRoom = 2;
    director->CheckCompletedAll();
    Frames(5);
    EXPECT_FALSE(gateCollider->isMoveGate);  // closed: the member beside it goes unnoticed
    room->killedZombieCountOfRoom = 3;
    director->CheckCompletedAll();

    ASSERT_TRUE(arena().RunUntil([&] { return gateCollider->isMoveGate; }, 2));
    EXPECT_TRUE(a->isMoveToGate && b->isMoveToGate);
    EXPECT_EQ(battle->gateWalkTarget(), &gate->transform());
    ASSERT_TRUE(arena().RunUntil([&] { return events->Count(EventID::Win) > 0; }, kWalkLimit));
    EXPECT_EQ(battle->countCharacterTeleted, 2);
    EXPECT_TRUE(battle->isWin);
    EXPECT_FALSE(gateWaypoint->activeSelf());  // the win hides it
    ASSERT_TRUE(arena().RunUntil([&] { return OpenPopup("Popup/WinPopup") != nullptr; }, 3));
    EXPECT_EQ(events->Count(EventID::Win), 1);
}

}  // namespace
}  // namespace battletest
