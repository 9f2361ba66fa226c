// The squad's follow point, the lock-on marker, the joystick choice and the
// camera wrapper.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "battle/CameraController.h"
#include "battle/ZombieModeManager.h"
#include "battle/BattleFixture.h"
#include "engine/Camera.h"
#include "engine/CameraBounds.h"
#include "engine/CameraFollow.h"
#include "engine/CameraShake.h"
#include "engine/Input.h"
#include "engine/skeleton/SkeletonData.h"
#include "services/GameTool/FirebaseServices/FirebaseRemote.h"

namespace battletest {
namespace {

using squadarena::StandInWeapon;
using squadarena::StandInZombie;

// Drives the follow point by hand: members are placed exactly, the push comes from the keyboard,
// and CalculateCentralPosCharacter is called directly. The cases can then check a single decision
// without a run of frames moving anyone in between.
class FollowPointTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        // Assigned directly so that a joystick is in use from the start, without a settings event
        // having to pick one.
        battle->joystick = display->floating;
        display->floating->gameObject().SetActive(true);
    }
    // The keyboard direction reaches the battle state through its joystick, so this stands for a
    // player pushing the stick.
    void Push(engine::Vec2 d) { eng().input().SetKeyboardDirection(d); }
    void Release() { eng().input().SetKeyboardDirection({}); }
    void PointAt(engine::Vec2 at) { battle->SetPosCentralCharacter(at); }
    // A member that counts as near when in range: running and on screen.
    StandInWeapon* Member(engine::Vec2 at, bool runningAndVisible = true) {
        StandInWeapon* m = Join(at);
        m->isRunning = runningAndVisible;
        m->onBecamVisible = runningAndVisible;
        return m;
    }
    // Where the point is heading, as opposed to PosCentralCharacter, which is where it is now.
    engine::Vec2 Target() const { return battle->currentPosCentralMove.xy(); }
    // Members push each other apart as they arrive; put them back where the
    // case wants them and clear what their own steps decided.
    void Place(const std::vector<engine::Vec2>& at) {
        // Positions are matched to members by their index in the alive list, so there must be
        // exactly one for each. A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_EQ(at.size(), battle->listPlayerAlive.size());
        for (size_t i = 0; i < at.size(); ++i) {
            battle->listPlayerAlive[i]->transform().SetPosition({at[i].x, at[i].y, 0});
            battle->listPlayerAlive[i]->isStopBotMoveCenter = false;
        }
    }
};

TEST_F(FollowPointTest, PushedTheTargetIsTheBoxCentreOfTheNearMembersElseTheNearestMember) {
    // From x = 1.5 the members are 1.5, 1.5 and 2.5 away, all within the near distance of 3. The
    // box spans 0 to 4, giving a centre of 2; two members sharing one spot do not pull it towards
    // them.
    PointAt({1.5f, 0});
    for (float x : {0.0f, 0.0f, 4.0f}) Member({x, 0});
    Place({{0, 0}, {0, 0}, {4, 0}});
    Push({1, 0});
    battle->CalculateCentralPosCharacter();
    EXPECT_FLOAT_EQ(Target().x, 2.0f);  // not the average, 1.33
    EXPECT_TRUE(battle->isPointFollowChange());
}

TEST_F(FollowPointTest, PushedWithNobodyNearTheTargetIsTheNearestMember) {
    PointAt({0, 0});
    Member({10, 0});
    Member({-6, 5});  // nearer, but neither is within 3
    Member({1, 0}, /*runningAndVisible=*/false);  // near but standing still: counts only as the nearest
    Place({{10, 0}, {-6, 5}, {1, 0}});
    // The distances are 10, about 7.8 and 1. Nobody qualifies as near, so the fallback considers
    // standing members too and picks the one at (1, 0).
    Push({0, 1});
    battle->CalculateCentralPosCharacter();
    EXPECT_FLOAT_EQ(Target().x, 1);
    EXPECT_FLOAT_EQ(Target().y, 0);
}

TEST_F(FollowPointTest, ReleasedWithFourMembersThePointJumpsToTheirCentreAtOnce) {
    PointAt({0, 0});
    for (engine::Vec2 at : {engine::Vec2{0, 0}, {2, 0}, {4, 4}, {0, 4}}) Member(at);
    Place({{0, 0}, {2, 0}, {4, 4}, {0, 4}});
    // The pushed call has to come first: it marks the point as changed by the player, and the
    // release is then seen as the end of a push.
    Push({1, 0});
    battle->CalculateCentralPosCharacter();
    Release();
    battle->CalculateCentralPosCharacter();
    EXPECT_FALSE(battle->isPointFollowChange());
    // The box runs from 0 to 4 both ways, so its centre is (2, 2), while the average x would be
    // 1.5. Members 4 and about 5.7 away count here, although they were not near during the push.
    // No frame has run, so the point itself has jumped.
    EXPECT_FLOAT_EQ(battle->PosCentralCharacter().x, 2);
    EXPECT_FLOAT_EQ(battle->PosCentralCharacter().y, 2);
}

TEST_F(FollowPointTest, IdleWithTwoMembersTheTargetIsTheNearerOneOnATieTheFirstJoined) {
    struct Case {
        const char* name;
        engine::Vec2 first, second, expected;
    };
    const Case cases[] = {
        {"nearer", {5, 0}, {-3, 0}, {-3, 0}},
        {"tie", {3, 0}, {-3, 0}, {3, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework calls SetUp and TearDown once per test, so each row rebuilds the world
        // itself; otherwise members of the previous row would still be alive. The framework's own
        // TearDown then closes the last row.
        TearDown();
        SetUp();
        PointAt({0, 0});
        Member(c.first);
        Member(c.second);
        // The distances are 5 and 3 in the first row and 3 and 3 in the second, where only the
        // order of joining can decide.
        Place({c.first, c.second});
        battle->CalculateCentralPosCharacter();
        EXPECT_FLOAT_EQ(Target().x, c.expected.x);
        EXPECT_FLOAT_EQ(Target().y, c.expected.y);
    }
}

TEST_F(FollowPointTest, IdleWithThreeMembersTheTargetFreezesOnceOneStoppedAtThePoint) {
    PointAt({0, 0});
    StandInWeapon* a = Member({0, 0});
    Member({4, 0});
    Member({4, 4});
    Place({{0, 0}, {4, 0}, {4, 4}});
    battle->CalculateCentralPosCharacter();
    // The box around the three members spans 0 to 4 on both axes; the average x would be about
    // 2.67.
    EXPECT_FLOAT_EQ(Target().x, 2);
    EXPECT_FLOAT_EQ(Target().y, 2);
    // One stopped member is enough: Place cleared the flag on all three and only this one gets it
    // back. The point is then put on its target, and moving the third member to (8, 8) stretches
    // the box so that a recalculated target would differ.
    a->isStopBotMoveCenter = true;
    arena().followPoint->transform().SetPosition({2, 2, 0});
    battle->listPlayerAlive[2]->transform().SetPosition({8, 8, 0});
    battle->CalculateCentralPosCharacter();
    EXPECT_FLOAT_EQ(Target().x, 2);  // not the new centre (4, 4)
}

TEST_F(FollowPointTest, ThePointMovesAtAHundredUnitsASecond) {
    PointAt({0, 0});
    // Far enough away that one step cannot reach it, so the distance covered shows the speed
    // alone: 100 units a second times 0.02 seconds is 2.
    Member({250, 0}, false);
    battle->isPlayGame = true;
    Frames(1, 0.02f);  // one physics step
    EXPECT_NEAR(battle->PosCentralCharacter().x, 2, 1e-4);
    EXPECT_FLOAT_EQ(battle->PosCentralCharacter().y, 0);
}

TEST_F(FollowPointTest, WithNoMemberAliveThePointStays) {
    PointAt({3, 4});
    // A leftover target away from the point, so that any move towards it would show.
    battle->currentPosCentralMove = {9, 9, 0};
    battle->CalculateCentralPosCharacter();
    EXPECT_FLOAT_EQ(battle->PosCentralCharacter().x, 3);
    EXPECT_FLOAT_EQ(battle->PosCentralCharacter().y, 4);
}

TEST_F(FollowPointTest, TheJoystickCountsOnlyWhileJoystickMovementIsOn) {
    // The push has length 5 and comes out with length 1: 3/5 and 4/5.
    Push({3, 4});
    EXPECT_NEAR(battle->DirectionMoveJoystick().x, 0.6f, 1e-5);
    EXPECT_NEAR(battle->DirectionMoveJoystick().y, 0.8f, 1e-5);
    battle->isJoystickMove = false;  // the walk to the gate
    EXPECT_FLOAT_EQ(battle->DirectionMoveJoystick().Length(), 0);
    // Movement is switched back on before the joystick is dropped, so the zero that follows can
    // only come from having no joystick. The key is still held throughout.
    battle->isJoystickMove = true;
    battle->joystick.Reset();
    EXPECT_FLOAT_EQ(battle->DirectionMoveJoystick().Length(), 0);
}

// ---- Lock-on -----------------------------------------------------------------------------

class LockOnTest : public FollowPointTest {
protected:
    // Builds a marker with a single "target" animation and gives it to the battle state, which the
    // base SetUp must have made first. The marker starts hidden, and the point stands at the
    // origin, so a zombie's position is also its offset from the point.
    void SetUp() override {
        FollowPointTest::SetUp();
        marker = eng().world().CreateObject("LockOn");
        skeleton = marker->AddComponent<engine::SkeletonAnimation>();
        auto data = std::make_shared<engine::SkeletonData>();
        data->animations["target"].name = "target";
        data->animations["target"].duration = 0.5f;
        skeleton->SetSkeletonData(data, "");
        marker->SetActive(false);
        battle->lockOnObj = marker;
        battle->lockOnSkeleton = skeleton;
        PointAt({0, 0});
    }
    StandInZombie* Zombie(engine::Vec2 at, ZombieType type = ZombieType::Normal) {
        StandInZombie* z = arena().SpawnZombie(at);
        z->type = type;
        return z;
    }
    // The entry now on track 0. The tests compare its address, since playing the animation again
    // puts a new entry there even under the same name.
    engine::TrackEntry* Played() const { return skeleton->state.GetCurrent(0); }
    // Both are replaced each time SetUp runs, so a test that rebuilds its world must not keep
    // copies from an earlier row.
    engine::GameObject* marker = nullptr;
    engine::SkeletonAnimation* skeleton = nullptr;
};

TEST_F(LockOnTest, TheMarkerSitsOverTheNearestZombieHigherOverABoss) {
    struct Case {
        const char* name;
        bool withZombie;
        engine::Vec2 expected;
    };
    const Case cases[] = {
        {"an ordinary zombie nearer than the boss", true, {0, 5.75f}},
        {"the boss alone", false, {10, 1.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // The boss is 10 away, inside the lock-on range, and the ordinary zombie 5. The marker
        // sits 0.75 above an ordinary zombie (5 becomes 5.75) and 1.5 above a boss (0 becomes
        // 1.5).
        Zombie({10, 0}, ZombieType::Boss);
        if (c.withZombie) Zombie({0, 5});
        Frames(1);
        battle->ShowLockOn();
        ASSERT_TRUE(marker->activeSelf());
        EXPECT_FLOAT_EQ(marker->transform().position().x, c.expected.x);
        EXPECT_FLOAT_EQ(marker->transform().position().y, c.expected.y);
    }
}

TEST_F(LockOnTest, AZombieWhollyBeyondElevenIsNeverMarked) {
    Zombie({11.5f, 0});  // its collider spans 11.1 to 11.9
    Frames(1);
    // Switched on by hand, so the check proves that ShowLockOn hides the marker when it finds
    // nobody, not merely that it leaves it off.
    marker->SetActive(true);
    battle->ShowLockOn();
    EXPECT_FALSE(marker->activeSelf());
    EXPECT_EQ(battle->EnemyFinded(battle->rangeFindEnemyLockOn), nullptr);
    // The wider search range does find this zombie, so the null above is due to distance alone.
    EXPECT_NE(battle->EnemyFinded(battle->rangeFindEnemy), nullptr);
}

TEST_F(LockOnTest, TargetPlaysOnlyWhenTheMarkedZombieChanges) {
    StandInZombie* far = Zombie({6, 0});
    Frames(1);
    battle->ShowLockOn();
    engine::TrackEntry* first = Played();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name(), "target");
    EXPECT_FALSE(first->loop);
    battle->ShowLockOn();
    EXPECT_EQ(Played(), first);  // the same zombie: nothing replayed
    EXPECT_EQ(battle->lastZombieTargetLockOn.get(), &far->gameObject());

    // At 2 units it beats the first zombie at 6, so the mark moves and the animation has to start
    // anew.
    StandInZombie* near = Zombie({2, 0});
    Frames(1);
    battle->ShowLockOn();
    EXPECT_NE(Played(), first);
    EXPECT_EQ(battle->lastZombieTargetLockOn.get(), &near->gameObject());
}

TEST_F(LockOnTest, WinAndLoseHideTheMarker) {
    Join({0, 0});
    Play();
    Zombie({3, 0});
    // The running game shows the marker by itself here; ShowLockOn is not called directly.
    Frames(2, 0.02f);
    // Without this the check after the event could pass on a marker that never appeared.
    ASSERT_TRUE(marker->activeSelf());
    EventDispatcher::PostEvent(EventID::Lose, director);
    EXPECT_FALSE(marker->activeSelf());
}

// ---- Joystick choice -------------------------------------------------------------------

TEST_F(FollowPointTest, TheJoystickIsThePlayersChoiceAndTheRemoteOnlyGivesTheDefault) {
    auto* remote = eng().world().CreateObject("FirebaseRemote")->AddComponent<Brelvo::FirebaseService::FirebaseRemote>();
    struct Case {
        const char* name;
        bool remoteFixed;
        bool chosen;
        bool choice;
        bool expectFixed;
    };
    const Case cases[] = {
        {"no choice yet: remote fixed", true, false, false, true},
        {"no choice yet: remote floating", false, false, false, false},
        {"chose floating over a fixed default", true, true, false, false},
        {"chose fixed over a floating default", false, true, true, true},
    };
    // The rows share one set of saved data and depend on their order: a choice stays once made, so
    // the two rows without a choice must come first.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        remote->settingConfig.FixedJoystick = c.remoteFixed;
        if (c.chosen) data->ChooseFixedJoystick(c.choice);
        // The settings event makes the battle state choose its joystick again, so the remote value
        // and the choice must be in place before it is posted.
        EventDispatcher::PostEvent(EventID::UpdateSetting, nullptr);
        EXPECT_EQ(battle->joystick.get(), c.expectFixed ? display->fixed.get() : display->floating.get());
        // Exactly one of the two joystick objects may be active, and it must be the one the battle
        // state reads.
        EXPECT_EQ(display->fixed->gameObject().activeSelf(), c.expectFixed);
        EXPECT_EQ(display->floating->gameObject().activeSelf(), !c.expectFixed);
    }
    EXPECT_TRUE(data->FixedJoystickChosen());
}

TEST_F(FollowPointTest, TheFirstFrameTakesTheDisplaysJoysticksAndTheRemotePowerTimes) {
    EXPECT_EQ(battle->fixedJoystick.get(), display->fixed.get());
    EXPECT_EQ(battle->floatingJoystick.get(), display->floating.get());
    auto* remote = eng().world().CreateObject("FirebaseRemote")->AddComponent<Brelvo::FirebaseService::FirebaseRemote>();
    remote->powerIngame.countTimePower = 7.9f;
    remote->powerIngame.countTimeNormal = 12.2f;
    // The power times are taken in a battle state's first frame, which the fixture's own has
    // already had. A new one is therefore made once the remote values exist.
    eng().world().Destroy(&battle->gameObject());
    Frames(1);
    battle = eng().world().CreateObject("Battle")->AddComponent<ZombieModeManager>();
    Frames(1);
    // Fractions are cut off, not rounded: 7.9 becomes 7.
    EXPECT_EQ(battle->limitTimeBuff, 7);
    EXPECT_EQ(battle->limitTimeDeBuff, 12);
}

// ---- Camera ---------------------------------------------------------------------------

class CameraTest : public FollowPointTest {
protected:
    // Puts camera, follow, shake and controller on one object. The bounds are made but not yet
    // given to the controller, so each test decides whether they apply.
    void SetUp() override {
        FollowPointTest::SetUp();
        cameraObject = eng().world().CreateObject("Camera");
        cameraObject->transform().SetPosition({0, 0, -10});
        camera = cameraObject->AddComponent<engine::Camera>();
        // Orthographic size is half the view's height, so the view is 8 units high.
        camera->SetOrthographicSize(4);
        follow = cameraObject->AddComponent<engine::CameraFollow>();
        // No smoothing, so the camera reaches its target within one frame and positions can be
        // compared exactly.
        follow->smoothness = {0, 0};
        shake = cameraObject->AddComponent<engine::CameraShake>();
        controller = cameraObject->AddComponent<CameraController>();
        bounds = eng().world().CreateObject("Bounds")->AddComponent<engine::CameraBounds>();
        bounds->left = -20;
        bounds->right = 20;
        bounds->bottom = -10;
        bounds->top = 10;
    }
    engine::GameObject* cameraObject = nullptr;
    engine::Camera* camera = nullptr;
    engine::CameraFollow* follow = nullptr;
    engine::CameraShake* shake = nullptr;
    CameraController* controller = nullptr;
    engine::CameraBounds* bounds = nullptr;
};

TEST_F(CameraTest, TheCameraFollowsThePointWithinTheLevelsBounds) {
    EXPECT_FLOAT_EQ(controller->TopBoundarie(), 0);  // no bounds yet
    controller->SetCameraBoundaries(bounds);
    controller->SetFollowPlayer(battle->centralPosCharacter());
    ASSERT_EQ(follow->targets().size(), 1u);
    PointAt({3, 2});
    Frames(1);
    EXPECT_FLOAT_EQ(cameraObject->transform().position().x, 3);
    EXPECT_FLOAT_EQ(cameraObject->transform().position().y, 2);
    // Following moves the camera only in x and y; its depth has to survive, or the scene could
    // fall out of view.
    EXPECT_FLOAT_EQ(cameraObject->transform().position().z, -10);
    PointAt({3, 30});  // past the top: the view's top edge stays on it
    Frames(1);
    // The centre can rise no higher than half a view below the top bound: 10 - 4 = 6, although the
    // point is at 30. The view then spans 2 to 10, which the minimum and maximum below confirm.
    EXPECT_FLOAT_EQ(cameraObject->transform().position().y, 10 - 4);
    EXPECT_FLOAT_EQ(controller->TopBoundarie(), 10);
    EXPECT_FLOAT_EQ(controller->LeftBoundarie(), -20);
    EXPECT_FLOAT_EQ(controller->CurrentMaxPosY(), 10);
    EXPECT_FLOAT_EQ(controller->CurrentMinPosY(), 10 - 8);
    EXPECT_NEAR(controller->CurrentWidthCam(), 8 * camera->aspect(), 1e-4);
}

TEST_F(CameraTest, TheBattleStateJumpsTheCameraToTheStartAndFollowsFromItsFirstFrame) {
    eng().world().Destroy(&battle->gameObject());
    Frames(1);
    battle = eng().world().CreateObject("Battle")->AddComponent<ZombieModeManager>();
    Frames(1);
    ASSERT_EQ(follow->targets().size(), 1u);
    EXPECT_EQ(follow->targets()[0].object.get(), &battle->centralPosCharacter()->gameObject());
    // With following off, only SetStartPosCentral itself can have moved the camera.
    follow->SetEnabled(false);
    battle->SetStartPosCentral(5, -3);
    EXPECT_FLOAT_EQ(cameraObject->transform().position().x, 5);
    EXPECT_FLOAT_EQ(cameraObject->transform().position().y, -3);
    EXPECT_FLOAT_EQ(battle->currentPosCentralMove.x, 5);
}

TEST_F(CameraTest, ShakeComesBackToWhereItWas) {
    // Following would also write the camera's position, so it is turned off to leave the shake
    // alone in charge.
    controller->SetCameraFollow(false);
    controller->ShakeCamera();
    Frames(3);
    EXPECT_TRUE(shake->isShaking());
    Frames(30);
    EXPECT_FALSE(shake->isShaking());
    EXPECT_FLOAT_EQ(cameraObject->transform().position().x, 0);
    EXPECT_FLOAT_EQ(cameraObject->transform().position().y, 0);
}

TEST_F(CameraTest, TheSmoothResizeRunsAtFiveUnitsASecond) {
    controller->ChangeSizeCameraSmooth(9);
    // Three quarter-second frames at 5 units a second add 3.75 to the starting 4, giving 7.75. The
    // fourth adds the last 1.25 and lands on 9.
    Frames(3, 0.25f);
    EXPECT_NEAR(controller->CurrentOrthoSizeCam(), 4 + 5 * 0.75f, 1e-3);
    Frames(1, 0.25f);
    EXPECT_FLOAT_EQ(controller->CurrentOrthoSizeCam(), 9);
    // A new resize stops the one running.
    controller->ChangeSizeCameraSmooth(4);
    // The plain resize takes effect at once, so the size is checked without running a frame.
    controller->ChangeSizeCamera(6);
    EXPECT_FLOAT_EQ(controller->CurrentOrthoSizeCam(), 6);
}

TEST_F(CameraTest, TheSizeRuleGrowsTheViewWithTheSquad) {
    struct Case {
        int alive;
        float extra;
    };
    // The rows test both sides of each step: the view grows at 6, 9, 11, 13 and 16 members. Eight
    // members give 8.55 + 1 = 9.55, nine give 10.55, and forty still get no more than sixteen do.
    const Case cases[] = {{0, 0}, {5, 0}, {6, 1}, {8, 1}, {9, 2}, {10, 2}, {11, 3}, {12, 3}, {13, 4}, {15, 4}, {16, 5}, {40, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alive);
        EXPECT_FLOAT_EQ(ZombieModeManager::SizeCameraForAlive(c.alive), 8.55f + c.extra);
    }
}

}  // namespace
}  // namespace battletest
