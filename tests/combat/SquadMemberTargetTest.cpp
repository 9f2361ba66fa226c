// A squad member's target search, aim point and firing decision, in the
// headless arena: range, walls, the screen rule, dead and destroyed
// targets, ties, and when the weapon is told to fire.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/CharacterAnimationController.h"
#include "combat/CharacterState.h"
#include "engine/physics/BoxCollider.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "support/SquadArena.h"

namespace {

using squadarena::SquadArenaTest;
using squadarena::StandInWeapon;

// The defaults make the short form {{5, 0}} a zombie on screen. The braces fill the fields in
// order, so {{4, 0}, true, false} is a zombie off screen and {{3, 0}, false} is a box on screen.
struct TargetPlace {
    engine::Vec2 at;
    bool zombie = true;
    bool onScreen = true;
};

struct TargetCase {
    const char* name;
    bool memberOnScreen;
    std::vector<TargetPlace> targets;
    bool wallBetween;  // a wall across x = 3 from y = -3 to 3
    // Targets are spawned in list order, so in the tie cases this index also says which of two
    // equally distant targets was made first.
    int expected;      // index into targets, -1 for none
};

// Every case has its own member at the origin with a range of 8, and gets one frame to search.
// Everything a case made is destroyed before the next one, or an old zombie or wall would take
// part in the next search.
TEST_F(SquadArenaTest, TargetRules) {
    // In "the nearest wins" the distances are 6, about 2.83 for (-2, 2), and 4, so index 1 is
    // expected. In the wall cases the line to (6, 0) or (5, 0) crosses x = 3, while the line to
    // (-6, 0) runs the other way and stays clear.
    const std::vector<TargetCase> cases = {
        {"zombie in range", true, {{{5, 0}}}, false, 0},
        {"zombie out of range", true, {{{10, 0}}}, false, -1},
        {"a wall hides it", true, {{{6, 0}}}, true, -1},
        {"a wall off the line of sight", false, {{{-6, 0}}}, true, 0},
        {"member on screen ignores a target off screen", true, {{{4, 0}, true, false}}, false, -1},
        {"member off screen takes a target off screen", false, {{{4, 0}, true, false}}, false, 0},
        {"member off screen takes a target on screen", false, {{{4, 0}}}, false, 0},
        {"the nearest wins", true, {{{6, 0}}, {{-2, 2}}, {{0, -4}}}, false, 1},
        {"a tie keeps the first found", true, {{{-4, 0}}, {{4, 0}}}, false, 0},
        {"a tie keeps the first found, reversed", true, {{{4, 0}}, {{-4, 0}}}, false, 0},
        {"a box is a target", true, {{{3, 0}, false}}, false, 0},
        {"a nearer target off screen does not hide one on screen", true,
         {{{2, 0}, true, false}, {{5, 0}, false, true}}, false, 1},
        {"the wall hides only the target behind it", true, {{{5, 0}}, {{-6, 0}}}, true, 1},
    };
    for (const TargetCase& c : cases) {
        SCOPED_TRACE(c.name);
        StandInWeapon* m = arena().SpawnMember(CharacterNameType::Pistol, {0, 0});
        ASSERT_NE(m, nullptr);
        // Set after the spawn so that it replaces whatever range the member came with. The case at
        // distance 10 is outside it and the farthest of the others, at 6, is well inside.
        m->SetRangeFindEnemy(8);
        // Written straight into the member, so the case alone decides which side of the screen
        // rule applies.
        m->onBecamVisible = c.memberOnScreen;
        std::vector<engine::GameObject*> made;
        std::vector<engine::GameObject*> targets;
        for (const TargetPlace& t : c.targets) {
            engine::GameObject* go = t.zombie ? &arena().SpawnZombie(t.at, t.onScreen)->gameObject()
                                              : &arena().SpawnBox(t.at, t.onScreen)->gameObject();
            targets.push_back(go);
            made.push_back(go);
        }
        if (c.wallBetween) {
            // The wall has to be on the "Wall" layer to block sight. It is 0.5 wide and 6 high, so
            // it covers y from -3 to 3, and it joins the list of things to destroy.
            engine::GameObject* wall = eng().world().CreateObject("Blocker");
            wall->SetLayer(arena().LayerOf("Wall"));
            wall->transform().SetPosition({3, 0, 0});
            wall->AddComponent<engine::BoxCollider>()->SetSize({0.5f, 6});
            made.push_back(wall);
        }
        Frames(1);
        // The sign is tested before the cast, because -1 turned into size_t would index far past
        // the end of the list.
        engine::GameObject* expected = c.expected < 0 ? nullptr : targets[static_cast<size_t>(c.expected)];
        EXPECT_EQ(m->GetEnemyTransformTarget(), expected);
        EXPECT_EQ(m->HaveZombieTarget(), expected != nullptr);
        // The frame after these calls lets the destruction finish before the next case spawns its
        // own objects.
        for (engine::GameObject* go : made) eng().world().Destroy(go);
        eng().world().Destroy(&m->gameObject());
        Frames(1);
    }
}

// Covers two ways to lose a target. A death is noticed by the next search, so it needs a frame; a
// destroyed object must already read as no target before any frame runs.
TEST_F(SquadArenaTest, DeadOrDestroyedTargetIsDroppedAtOnce) {
    StandInWeapon* m = arena().SpawnMember(CharacterNameType::Ak47, {0, 0});
    m->onBecamVisible = true;
    auto* near = arena().SpawnZombie({2, 0});
    auto* far = arena().SpawnZombie({5, 0});
    Frames(1);
    ASSERT_EQ(m->GetEnemyTransformTarget(), &near->gameObject());

    // A zombie that dies leaves the target layers: the next search moves on.
    near->Kill();
    Frames(1);
    EXPECT_EQ(m->GetEnemyTransformTarget(), &far->gameObject());

    // A destroyed target is gone for every test at once, before any search.
    eng().world().Destroy(&far->gameObject());
    // No frame has run since Destroy, so these three getters have to notice by themselves that the
    // remembered object is gone. The position then falls back to the zero vector instead of the
    // last known place.
    EXPECT_FALSE(m->HaveZombieTarget());
    EXPECT_EQ(m->GetEnemyTransformTarget(), nullptr);
    EXPECT_EQ(m->GetPosEnemyTarget(), engine::Vec3{});
    Frames(1);
    EXPECT_FALSE(m->HaveZombieTarget());
    // The search that found nothing must also have emptied its list of colliders, or the destroyed
    // zombies would linger in it.
    EXPECT_TRUE(m->listColliderZombie.empty());
}

// A zombie is aimed at one unit above its position, so (4, -1) gives (4, 0). A box is aimed at
// exactly where it stands, so (-3, 2) stays (-3, 2).
TEST_F(SquadArenaTest, AimPointSitsAboveAZombieAndOnABox) {
    StandInWeapon* m = arena().SpawnMember(CharacterNameType::Shotgun, {0, 0});
    m->onBecamVisible = true;
    auto* zombie = arena().SpawnZombie({4, -1});
    Frames(1);
    ASSERT_TRUE(m->HaveZombieTarget());
    EXPECT_EQ(m->aimTrans->transform().position(), (engine::Vec3{4, 0, 0}));

    // The zombie goes and the box arrives between the same two frames, so a single search has to
    // drop the one and take the other.
    eng().world().Destroy(&zombie->gameObject());
    arena().SpawnBox({-3, 2});
    Frames(1);
    ASSERT_TRUE(m->HaveZombieTarget());
    EXPECT_EQ(m->aimTrans->transform().position(), (engine::Vec3{-3, 2, 0}));
}

// Without a target the aim point lies 5 units along the stick from the member, raised by 1. With
// the stick at (0, -1) and the member at y = -0.5, that would be -0.5 - 5 + 1 = -4.5.
TEST_F(SquadArenaTest, AimPointFollowsTheJoystickWithoutATarget) {
    StandInWeapon* m = arena().SpawnMember(CharacterNameType::Pistol, {0, 0});
    m->ActiveStatus();
    arena().battle->joystick = {0, -1};
    Frames(5);
    // Read after the frames, because the member has walked by then and the aim point must match
    // its present position, not its starting one.
    const engine::Vec3 p = m->transform().position();
    EXPECT_LT(p.y, 0);  // it walks down
    EXPECT_FLOAT_EQ(m->aimTrans->transform().position().x, p.x);
    EXPECT_FLOAT_EQ(m->aimTrans->transform().position().y, p.y - 5 + 1);
}

// The expected result follows one rule: the member must be allowed to shoot, and either the shoot
// control is held, with or without a target, or the home flag is set and there is a target.
struct FireCase {
    const char* name;
    bool isShoot;
    bool idleShootInHome;
    bool withTarget;
    bool canShoot;
    bool fires;
};

TEST_F(SquadArenaTest, FiringDecision) {
    const std::vector<FireCase> cases = {
        {"shoot control held, target", true, false, true, true, true},
        {"shoot control held, no target", true, false, false, true, true},
        {"home battlefield, target", false, true, true, true, true},
        {"home battlefield, no target", false, true, false, true, false},
        {"running level, control released, target", false, false, true, true, false},
        {"shoot control held but the member may not shoot", true, false, true, false, false},
        {"both flags: the shoot control decides", true, true, false, true, true},
    };
    for (const FireCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The battle state outlives the cases, so both flags are written every time; otherwise a
        // case would inherit the flags of the one before.
        arena().battle->shoot = c.isShoot;
        arena().battle->idleShootInHome = c.idleShootInHome;
        StandInWeapon* m = arena().SpawnMember(CharacterNameType::Pistol, {0, 0});
        m->onBecamVisible = true;
        m->ActiveStatus();
        // Comes after ActiveStatus so that the case's value has the last word on whether the
        // member may shoot.
        m->CharacterCanShoot(c.canShoot);
        engine::GameObject* zombie = c.withTarget ? &arena().SpawnZombie({4, 0})->gameObject() : nullptr;
        arena().Seconds(1);
        EXPECT_EQ(m->isShooting, c.fires);
        // A whole second of holding fire still counts as one started loop, so the weapon is told
        // once and not on every frame.
        EXPECT_EQ(m->loopsStarted, c.fires ? 1 : 0);
        EXPECT_EQ(!m->shots.empty(), c.fires);
        // A member that may not shoot is left alone entirely: it is not told to stop either.
        if (!c.canShoot) {
            EXPECT_EQ(m->shootCalls + m->stopShootCalls, 0);
        }
        if (c.fires && c.withTarget) {
            // Shots go from the muzzle to the aim point over the zombie.
            EXPECT_EQ(m->shots.back().to, (engine::Vec3{4, 1, 0}));
            EXPECT_EQ(m->shots.back().from, m->posSpawnBullet->transform().position());
        }
        if (zombie) eng().world().Destroy(zombie);
        eng().world().Destroy(&m->gameObject());
        Frames(1);
    }
}

// Letting go of the control clears isShooting on the next frame, but the animation loop in
// progress runs to its end. Only then does the member go back to idle and the firing stop for
// good.
TEST_F(SquadArenaTest, StopEndsTheLoopAtItsEndAndReturnsToIdle) {
    StandInWeapon* m = arena().SpawnMember(CharacterNameType::Pistol, {0, 0});
    m->onBecamVisible = true;
    m->ActiveStatus();
    arena().SpawnZombie({4, 0});
    arena().battle->shoot = true;
    arena().Seconds(1);
    ASSERT_TRUE(m->isShooting);
    ASSERT_FALSE(m->endAnimShooting);

    arena().battle->shoot = false;
    Frames(1);
    EXPECT_FALSE(m->isShooting);
    EXPECT_FALSE(m->HaveZombieTarget() && m->isShooting);
    // The shooting animation (0.4 s a loop) still ends its loop.
    EXPECT_TRUE(arena().RunUntil([&] { return m->endAnimShooting; }, 0.5));
    Frames(2);
    // Counted only after the last loop has ended, since a shot fired during that loop is still
    // allowed.
    const size_t shotsAfterStop = m->shots.size();
    EXPECT_EQ(m->characterAnimationControl->currentAnimationState, CharacterState::Idle);
    // Track 1 carries the shooting animation, so an empty track means it was removed and not left
    // holding its last pose.
    EXPECT_EQ(m->mainSkeleton->state.GetCurrent(1), nullptr);
    arena().Seconds(1);
    EXPECT_EQ(m->shots.size(), shotsAfterStop);
    EXPECT_EQ(m->loopsEnded, 1);
}

// A base damage of 10 may roll from 7 to 11, that is 70 to 110 percent. The critical percentage is
// set to 0 so that no critical hit can leave those bounds.
TEST_F(SquadArenaTest, ShotsRollTheMembersDamage) {
    StandInWeapon* m = arena().SpawnMember(CharacterNameType::Gatling, {0, 0});
    m->onBecamVisible = true;
    m->ActiveStatus();
    m->SetDameShoot(10);
    m->SetPercentCriticalDamage(0);
    arena().SpawnZombie({4, 0});
    arena().battle->shoot = true;
    arena().Seconds(3);
    // Without this the loop below would pass on an empty list.
    ASSERT_GE(m->shots.size(), 5u);
    for (const auto& shot : m->shots) {
        EXPECT_GE(shot.dame, 7);
        EXPECT_LE(shot.dame, 11);
    }
}

}  // namespace

namespace {

using squadarena::SquadArenaTest;
using squadarena::StandInWeapon;

// With isWin set the per-frame search is off, so a target can only come from the timed search. The
// first member never starts it and serves as the comparison.
TEST_F(SquadArenaTest, TimedSearchFindsTargetsWhileTheFrameIsFrozen) {
    StandInWeapon* idle = arena().SpawnMember(CharacterNameType::Pistol, {0, 0});
    StandInWeapon* searching = arena().SpawnMember(CharacterNameType::Pistol, {0, 1});
    idle->isWin = true;  // its frame does nothing
    searching->isWin = true;
    searching->StartFindEnemy();
    auto* zombie = arena().SpawnZombie({4, 0}, false);
    arena().Seconds(0.5);
    EXPECT_FALSE(idle->HaveZombieTarget());
    EXPECT_EQ(searching->GetEnemyTransformTarget(), &zombie->gameObject());
    // The sequence goes on running after it has found a target, and there is exactly one of it.
    EXPECT_EQ(searching->RunningSequences("DelayTimeFindEnemy"), 1);
}

// Pow doubles damage, critical percentage and shooting speed for each kind, and DePow restores
// them: 40 to 80, 10 to 20 and 1.5 to 3, then back. The kinds differ only in whether the shot
// already playing changes speed too.
TEST_F(SquadArenaTest, PowerUpRescalesTheRunningShotExceptForWitchAndFlamethrower) {
    arena().battle->shoot = true;
    for (CharacterNameType kind : {CharacterNameType::Pistol, CharacterNameType::Witch, CharacterNameType::Flamethrower}) {
        SCOPED_TRACE(std::string(ToString(kind)));
        StandInWeapon* m = arena().SpawnMember(kind, {0, 0});
        m->ActiveStatus();
        // Set before the first frame, so the shooting animation starts at this speed and the check
        // of 1.5 below has something to find.
        m->SetShootSpeed(1.5f);
        m->SetDameShoot(40);
        m->SetPercentCriticalDamage(10);
        arena().Frames(2);
        ASSERT_TRUE(m->isShooting);
        // The same entry is checked before and after both calls. No frame runs in between, so the
        // loop cannot end and be replaced while the pointer is held.
        engine::TrackEntry* shot = m->mainSkeleton->state.GetCurrent(1);
        ASSERT_NE(shot, nullptr);
        ASSERT_FLOAT_EQ(shot->timeScale, 1.5f);
        const bool rescales = kind == CharacterNameType::Pistol;

        m->Pow();
        EXPECT_EQ(m->dameShoot, 80);
        EXPECT_FLOAT_EQ(m->percentCriticalDamage, 20);
        EXPECT_FLOAT_EQ(m->shootSpeed, 3);
        EXPECT_FLOAT_EQ(shot->timeScale, rescales ? 3.0f : 1.5f);
        m->DePow();
        EXPECT_EQ(m->dameShoot, 40);
        EXPECT_FLOAT_EQ(m->percentCriticalDamage, 10);
        EXPECT_FLOAT_EQ(m->shootSpeed, 1.5f);
        EXPECT_FLOAT_EQ(shot->timeScale, 1.5f);
        eng().world().Destroy(&m->gameObject());
        arena().Frames(1);
    }
}

}  // namespace
