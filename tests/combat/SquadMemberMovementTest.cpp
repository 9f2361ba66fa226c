// A squad member's movement: the joystick, the bots that walk to the follow
// point and bunch up there, the facing and running poses, and the walk into
// the exit gate that ends in a teleport.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "combat/CharacterAnimationController.h"
#include "combat/CharacterState.h"
#include "engine/Clock.h"
#include "engine/pathfinding/PathAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "support/SquadArena.h"

namespace {

using squadarena::SquadArenaTest;
using squadarena::StandInWeapon;

float DistanceTo(const CharacterZombieBase* m, engine::Vec2 p) {
    return engine::Vec2::Distance(m->transform().position().xy(), p);
}

bool IsDance(const std::string& name) {
    return std::find(CharacterState::Dances.begin(), CharacterState::Dances.end(), name) != CharacterState::Dances.end();
}

TEST_F(SquadArenaTest, IdleJoystickMakesBotsThatBunchAtTheFollowPoint) {
    StandInWeapon* lead = arena().SpawnMember(CharacterNameType::Pistol, {6, 0});
    StandInWeapon* back = arena().SpawnMember(CharacterNameType::Ak47, {9, 0});
    lead->ActiveStatus();
    back->ActiveStatus();
    Frames(1);
    EXPECT_TRUE(lead->isBot);
    EXPECT_TRUE(back->isBot);
    EXPECT_TRUE(lead->aiPath->canMove());

    ASSERT_TRUE(arena().RunUntil([&] { return lead->isStopBotMoveCenter && back->isStopBotMoveCenter; }, 6));
    // The first stops within a unit of the point, the other when it touches it.
    EXPECT_LE(DistanceTo(lead, {0, 0}), 1.2f);
    EXPECT_GT(DistanceTo(back, {0, 0}), 1.5f);
    EXPECT_LT(engine::Vec2::Distance(back->transform().position().xy(), lead->transform().position().xy()), 1.6f);
    EXPECT_FLOAT_EQ(back->aiPath->maxSpeed(), 0);

    // Stopped members stay stopped.
    const engine::Vec3 leadAt = lead->transform().position();
    const engine::Vec3 backAt = back->transform().position();
    arena().Seconds(1);
    EXPECT_LT(engine::Vec3::Distance(lead->transform().position(), leadAt), 0.1f);
    EXPECT_LT(engine::Vec3::Distance(back->transform().position(), backAt), 0.1f);

    // Pushing the joystick releases them all: they follow it.
    arena().battle->joystick = {0, 1};
    Frames(3);
    for (StandInWeapon* m : {lead, back}) {
        EXPECT_FALSE(m->isBot);
        EXPECT_FALSE(m->isStopBotMoveCenter);
        EXPECT_FALSE(m->aiPath->canMove());
        EXPECT_FLOAT_EQ(m->charRigidBody->velocity().y, m->moveSpeed);
        EXPECT_TRUE(m->isRunning);
    }
    arena().Seconds(1);
    EXPECT_GT(lead->transform().position().y, 3);

    // Releasing it again makes bots that walk back.
    arena().battle->joystick = {0, 0};
    Frames(1);
    EXPECT_TRUE(lead->isBot);
    EXPECT_FALSE(lead->isStopBotMoveCenter);
    EXPECT_TRUE(lead->aiPath->canMove());
    // A released joystick stops the body at once in joystick mode too.
    EXPECT_TRUE(arena().RunUntil([&] { return lead->isStopBotMoveCenter; }, 6));
    EXPECT_LE(DistanceTo(lead, {0, 0}), 1.2f);
}

TEST_F(SquadArenaTest, BotsDoNotStopWhileTheFollowPointIsSteered) {
    arena().battle->pointFollowChange = true;
    StandInWeapon* m = arena().SpawnMember(CharacterNameType::Pistol, {6, 0});
    m->ActiveStatus();
    arena().Seconds(3);
    EXPECT_FALSE(m->isStopBotMoveCenter);
    EXPECT_LE(DistanceTo(m, {0, 0}), 1.0f);  // the agent brings it to the point itself
}

TEST_F(SquadArenaTest, MemberThatMayNotMoveStandsAsABot) {
    StandInWeapon* m = arena().SpawnMember(CharacterNameType::Pistol, {6, 0});
    arena().Seconds(1);
    EXPECT_TRUE(m->isBot);
    EXPECT_LT(DistanceTo(m, {6, 0}), 0.05f);
    m->ActiveStatus();
    arena().Seconds(1);
    EXPECT_GT(DistanceTo(m, {6, 0}), 1.0f);  // now it walks
}

TEST_F(SquadArenaTest, FacingAndRunningPoses) {
    StandInWeapon* m = arena().SpawnMember(CharacterNameType::Pistol, {0, 0});
    m->ActiveStatus();
    engine::Transform& body = m->mainSkeleton->transform();
    arena().battle->joystick = {-1, 0};
    Frames(3);
    EXPECT_FLOAT_EQ(body.localScale().x, -CharacterZombieBase::kFacingScale);
    EXPECT_EQ(m->characterAnimationControl->currentAnimationState, CharacterState::RunLeg);
    // The running overlay is on track 1, queued once however long it runs.
    arena().Seconds(1);
    ASSERT_NE(m->mainSkeleton->state.GetCurrent(1), nullptr);
    EXPECT_EQ(m->mainSkeleton->state.GetCurrent(1)->name(), CharacterState::RunGun);
    EXPECT_LE(m->mainSkeleton->state.Queued(1), 1);
    // Run rate: move speed x 0.28, at least 1.
    EXPECT_FLOAT_EQ(m->mainSkeleton->state.GetCurrent(0)->timeScale, 1.4f);

    // Facing a target on the right while running left: running backward.
    m->onBecamVisible = true;
    arena().SpawnZombie({8, 0});
    Frames(2);
    EXPECT_FLOAT_EQ(body.localScale().x, CharacterZombieBase::kFacingScale);
    EXPECT_EQ(m->characterAnimationControl->currentAnimationState, CharacterState::RunBackLeg);

    // Standing still: idle again.
    arena().battle->joystick = {0, 0};
    m->CharacterCanMove(true);
    arena().battle->followPoint->transform().SetPosition(m->transform().position());
    Frames(3);
    EXPECT_FALSE(m->isRunning);
    EXPECT_EQ(m->characterAnimationControl->currentAnimationState, CharacterState::Idle);
}

TEST_F(SquadArenaTest, RunningWhileShootingKeepsTheShootingOverlay) {
    StandInWeapon* m = arena().SpawnMember(CharacterNameType::Pistol, {0, 0});
    m->ActiveStatus();
    m->onBecamVisible = true;
    arena().SpawnZombie({6, 4});
    arena().battle->shoot = true;
    arena().battle->joystick = {0, -1};
    arena().Seconds(1);
    ASSERT_TRUE(m->isShooting);
    ASSERT_TRUE(m->isRunning);
    ASSERT_NE(m->mainSkeleton->state.GetCurrent(1), nullptr);
    EXPECT_EQ(m->mainSkeleton->state.GetCurrent(1)->name(), "shoot");
    EXPECT_EQ(m->mainSkeleton->state.Queued(1), 0);
    EXPECT_FALSE(m->shots.empty());
}

TEST_F(SquadArenaTest, GateWithinAUnitDancesAndTeleportsWithoutWalking) {
    StandInWeapon* m = arena().SpawnMember(CharacterNameType::Shuriken, {3, 2});
    m->ActiveStatus();
    arena().MoveFollowPoint({3, 2});
    Frames(2);
    engine::GameObject* gate = eng().world().CreateObject("Gate");
    gate->transform().SetPosition({3.6f, 2.5f, 0});
    const engine::Vec3 at = m->transform().position();

    // Reached at once, without a walk: no reach distance is drawn, so the
    // first scripted value picks the dance.
    engine::Random::Script({0.0, 0.99});
    m->SetBotMoveToPos(&gate->transform());
    EXPECT_EQ(m->characterAnimationControl->currentAnimationState, CharacterState::Dances.front());
    engine::Random::ClearScript();
    EXPECT_TRUE(m->isMoveToGate);
    EXPECT_TRUE(m->isTransitionTeleport);
    EXPECT_FALSE(m->canMove);
    EXPECT_FALSE(m->canShoot);
    EXPECT_EQ(m->charRigidBody->bodyType(), engine::BodyType::Static);
    EXPECT_FALSE(m->charCollider->enabled());
    EXPECT_TRUE(IsDance(m->characterAnimationControl->currentAnimationState));
    EXPECT_EQ(arena().battle->teleported, 0);

    ASSERT_TRUE(arena().RunUntil([&] { return arena().battle->teleported > 0; }, 5));
    EXPECT_LT(engine::Vec3::Distance(m->transform().position(), at), 0.01f);
    EXPECT_FLOAT_EQ(m->mainSkeleton->skeleton.color.a, 0);
    EXPECT_FALSE(m->shadowFakeSpriteRender->enabled());
    arena().Seconds(5);
    EXPECT_EQ(arena().battle->teleported, 1);
}

TEST_F(SquadArenaTest, FarGateIsWalkedTo) {
    StandInWeapon* m = arena().SpawnMember(CharacterNameType::Archer, {-8, 0});
    m->ActiveStatus();
    arena().MoveFollowPoint({-8, 0});
    Frames(2);
    engine::GameObject* gate = eng().world().CreateObject("Gate");
    gate->transform().SetPosition({8, 1, 0});
    m->SetBotMoveToPos(&gate->transform());
    EXPECT_FALSE(m->isTransitionTeleport);
    Frames(30);
    EXPECT_GT(m->transform().position().x, -7.5f);
    EXPECT_TRUE(m->isRunning);
    // The joystick no longer steers it.
    arena().battle->joystick = {-1, 0};
    ASSERT_TRUE(arena().RunUntil([&] { return m->isTransitionTeleport; }, 8));
    EXPECT_LE(DistanceTo(m, {8, 1}), 1.55f);
    ASSERT_TRUE(arena().RunUntil([&] { return arena().battle->teleported > 0; }, 5));
    arena().Seconds(3);
    EXPECT_EQ(arena().battle->teleported, 1);
}

TEST_F(SquadArenaTest, UnreachableGateTeleportsAfterTenSecondsOfScaledTime) {
    // The gate stands in a closed pen.
    arena().AddWall({8, 2.5f}, {5, 1});
    arena().AddWall({8, -2.5f}, {5, 1});
    arena().AddWall({5.5f, 0}, {1, 6});
    arena().AddWall({10.5f, 0}, {1, 6});
    StandInWeapon* m = arena().SpawnMember(CharacterNameType::Witch, {-8, 0});
    m->ActiveStatus();
    arena().MoveFollowPoint({-8, 0});
    Frames(2);
    engine::GameObject* gate = eng().world().CreateObject("Gate");
    gate->transform().SetPosition({8, 0, 0});

    // Half speed: ten seconds of scaled time take twenty of frames.
    eng().clock().SetTimeScale(0.5f);
    m->SetBotMoveToPos(&gate->transform());
    arena().Seconds(19.8);
    EXPECT_FALSE(m->isTransitionTeleport);
    EXPECT_EQ(arena().battle->teleported, 0);
    EXPECT_GT(DistanceTo(m, {8, 0}), 2);
    arena().Seconds(0.4);
    EXPECT_TRUE(m->isTransitionTeleport);
    EXPECT_EQ(arena().battle->teleported, 1);
    EXPECT_FLOAT_EQ(m->mainSkeleton->skeleton.color.a, 0);

    // A second walk order to a teleported member counts nothing more.
    gate->transform().SetPosition(m->transform().position());
    m->SetBotMoveToPos(&gate->transform());
    arena().Seconds(5);
    EXPECT_EQ(arena().battle->teleported, 1);
}

TEST_F(SquadArenaTest, GateWalkWithoutAGateStillEnds) {
    StandInWeapon* m = arena().SpawnMember(CharacterNameType::Gatling, {0, 0});
    m->ActiveStatus();
    m->SetBotMoveToPos(nullptr);
    arena().Seconds(9.9);
    EXPECT_EQ(arena().battle->teleported, 0);
    arena().Seconds(0.2);
    EXPECT_EQ(arena().battle->teleported, 1);
}

}  // namespace
