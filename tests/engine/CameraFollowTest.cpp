// The camera following a target in the frame's camera slot, within bounds,
// with smoothing and a dead zone; shakes on top of it; the size tween.
#include "engine/CameraFollow.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/CameraBounds.h"
#include "engine/CameraShake.h"
#include "engine/CameraTweens.h"
#include "engine/Clock.h"
#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "support/EngineFixture.h"

namespace {

using engine::Vec2;
using engine::Vec3;

// The step Frames takes when no length is given; the smoothing and shake tests work out their
// expected values from it.
constexpr float kFrame = 1.0f / 60;
// 1080 x 1920 screen, size 5: the view is 10 high and 5.625 wide.
constexpr float kHalfW = 2.8125f;
// Bounds limit the view's edges, not its centre, so the camera's own limits lie this far inside
// them: a top at 30 stops the camera at 30 - 5 = 25.
constexpr float kHalfH = 5.0f;

// One camera at depth -10 with a follow component, and a target that each test adds for itself.
// The fixed portrait screen makes the view size known, which the bounds tests depend on.
class CameraFollowTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng().device().SetScreenSize(1080, 1920);
        auto* go = eng().world().CreateObject("Main Camera");
        go->SetTag("MainCamera");
        go->transform().SetPosition({0, 0, -10});
        camera = go->AddComponent<engine::Camera>();
        follow = go->AddComponent<engine::CameraFollow>();
        // With zero smoothness the camera closes the whole gap in one frame, so positions can be
        // compared exactly. Tests about smoothing set their own values.
        follow->smoothness = {0, 0};
        target = eng().world().CreateObject("FollowPoint");
    }
    Vec3 CameraAt() const { return camera->transform().position(); }

    engine::Camera* camera = nullptr;
    engine::CameraFollow* follow = nullptr;
    engine::GameObject* target = nullptr;
};

// Both offsets are added to the target's position before the axes are applied: 3 + 1 + 0.5 gives x
// 4.5, and -4 + 0 + 0.5 gives y -3.5. Depth stays at -10 in each case, although the target is at
// 0.
TEST_F(CameraFollowTest, FollowsTheTargetOnTheChosenAxesWithOffsetsKeepingItsDepth) {
    struct Case {
        const char* name;
        bool horizontal, vertical;
        Vec2 offset, targetOffset;
        Vec3 expected;
    };
    const std::vector<Case> cases = {
        {"both axes", true, true, {}, {}, {3, -4, -10}},
        {"offset", true, true, {1, 2}, {}, {4, -2, -10}},
        {"target's own offset adds", true, true, {1, 0}, {0.5f, 0.5f}, {4.5f, -3.5f, -10}},
        {"horizontal only", true, false, {}, {}, {3, 0, -10}},
        {"vertical only", false, true, {}, {}, {0, -4, -10}},
        {"neither", false, false, {}, {}, {0, 0, -10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An axis that is not followed keeps its old value, so without this reset the result of
        // the case before would show up in "horizontal only" and "neither".
        camera->transform().SetPosition({0, 0, -10});
        follow->followHorizontal = c.horizontal;
        follow->followVertical = c.vertical;
        follow->offset = c.offset;
        // Several targets are averaged and each carries its own offset, so the old entry has to go
        // before the same object is added again.
        follow->RemoveAllTargets();
        follow->AddTarget(*target, c.targetOffset);
        target->transform().SetPosition({3, -4, 0});
        Frames(1);
        EXPECT_EQ(CameraAt(), c.expected);
    }
}

// Moves its object in LateTick: the camera slot comes after it.
class LateMover : public engine::Component {
public:
    Vec3 to;
    void LateTick() override { transform().SetPosition(to); }
};

TEST_F(CameraFollowTest, RunsAfterLateTickSoTheCameraIsOnTheTargetInTheSameFrame) {
    follow->AddTarget(*target);
    // If the follow ran before LateTick, it would read the position from before the move and the
    // camera would trail one frame behind.
    target->AddComponent<LateMover>()->to = {7, 1, 0};
    Frames(1);  // the mover's first frame: LateTick runs after its OnFirstFrame
    EXPECT_EQ(CameraAt(), (Vec3{7, 1, -10}));
}

TEST_F(CameraFollowTest, SmoothingClosesAFrameRateIndependentShareOfTheGap) {
    follow->smoothness = {0.1f, 0.2f};
    follow->AddTarget(*target);
    target->transform().SetPosition({10, 10, 0});
    Frames(1);
    // The share closed in a step dt is 1 - exp(-dt / smoothness). For 1/60 s this is about 0.154
    // at 0.1 and 0.080 at 0.2, so from a gap of 10 the camera reaches about x 1.54 and y 0.80.
    const float kx = 1 - std::exp(-kFrame / 0.1f), ky = 1 - std::exp(-kFrame / 0.2f);
    EXPECT_NEAR(CameraAt().x, 10 * kx, 1e-4);
    EXPECT_NEAR(CameraAt().y, 10 * ky, 1e-4);
    // Two half frames land where one whole frame does.
    camera->transform().SetPosition({0, 0, -10});
    // What is left of the gap multiplies from frame to frame, and exp(-a/2) times itself is
    // exp(-a), so splitting the step changes nothing but rounding. A fixed share for each frame
    // would fail here.
    Frames(2, kFrame / 2);
    EXPECT_NEAR(CameraAt().x, 10 * kx, 1e-3);
    EXPECT_NEAR(CameraAt().y, 10 * ky, 1e-3);
}

TEST_F(CameraFollowTest, ScaledTimeHoldsTheCameraAtTimeScaleZeroUnlessUnscaled) {
    follow->smoothness = {0.1f, 0.1f};
    follow->AddTarget(*target);
    target->transform().SetPosition({10, 0, 0});
    // A scaled step of 0 gives a share of 1 - exp(0) = 0, so the camera holds still however many
    // frames pass.
    eng().clock().SetTimeScale(0);
    Frames(3);
    EXPECT_EQ(CameraAt().x, 0);
    follow->useUnscaledTime = true;
    Frames(1);
    EXPECT_GT(CameraAt().x, 0);
}

TEST_F(CameraFollowTest, DeadZoneMovesTheCameraOnlyOnceTheAimLeavesIt) {
    follow->deadZone = {2, 4};  // +-1 across, +-2 up and down
    follow->AddTarget(*target);
    struct Step {
        Vec3 target;
        Vec3 camera;
    };
    // The steps build on each other: the camera is not reset, and the zone moves with it. A target
    // at x 3 pulls the camera to 3 - 1 = 2, so the zone then spans 1 to 3 and 1.5 lies inside it.
    // A target at y -5 pulls it to -5 + 2 = -3.
    const std::vector<Step> steps = {
        {{0.9f, 1.9f, 0}, {0, 0, -10}},     // inside: nothing
        {{3, 0, 0}, {2, 0, -10}},           // right of it: the camera brings it to the zone's edge
        {{1.5f, 0, 0}, {2, 0, -10}},        // back inside the moved zone
        {{2, -5, 0}, {2, -3, -10}},         // below
        {{-1, -3, 0}, {0, -3, -10}},        // left
    };
    for (const Step& s : steps) {
        target->transform().SetPosition(s.target);
        Frames(1);
        EXPECT_EQ(CameraAt(), s.camera) << "target at " << s.target.x << ", " << s.target.y;
    }
}

TEST_F(CameraFollowTest, BoundsKeepTheWholeViewInsideAndCentreAViewLargerThanThem) {
    auto* level = eng().world().CreateObject("Level")->AddComponent<engine::CameraBounds>();
    level->left = -20;
    level->right = 20;
    level->bottom = -30;
    level->top = 30;
    follow->SetBounds(level);
    follow->AddTarget(*target);
    struct Case {
        const char* name;
        Vec3 target;
        Vec2 expected;
    };
    // The sides at +-20 leave the camera +-17.1875 across, and +-30 leaves it +-25 up and down. A
    // target at y -31 is only just outside, yet the camera already stops at -25.
    const std::vector<Case> cases = {
        {"inside", {5, 5, 0}, {5, 5}},
        {"past the right", {100, 0, 0}, {20 - kHalfW, 0}},
        {"past the left and top", {-100, 100, 0}, {-20 + kHalfW, 30 - kHalfH}},
        {"past the bottom", {0, -31, 0}, {0, -30 + kHalfH}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        target->transform().SetPosition(c.target);
        Frames(1);
        EXPECT_NEAR(CameraAt().x, c.expected.x, 1e-4);
        EXPECT_NEAR(CameraAt().y, c.expected.y, 1e-4);
    }

    // Narrower than the view: centred between the sides.
    level->left = 10;
    // The level is now 2 wide and the view 5.625, so no position satisfies both sides; the middle,
    // 11, is used although the target stands at x 0.
    level->right = 12;
    Frames(1);
    EXPECT_NEAR(CameraAt().x, 11, 1e-4);
    // A side switched off limits nothing.
    level->useRight = false;
    // Only the left side at 10 still limits x, and 100 is far to the right of it.
    target->transform().SetPosition({100, 0, 0});
    Frames(1);
    EXPECT_NEAR(CameraAt().x, 100, 1e-4);
    // Gone bounds limit nothing.
    level->useRight = true;
    // The right side is switched on again first, so bounds still in use would pull the camera back
    // to 11. The follow was never told to drop them and must notice by itself that they are gone.
    eng().world().Destroy(&level->gameObject());
    Frames(1);
    EXPECT_NEAR(CameraAt().x, 100, 1e-4);
}

TEST_F(CameraFollowTest, JumpSkipsSmoothingAndDeadZoneButKeepsBounds) {
    // Values this large would hold the camera nearly still in an ordinary frame: the target at (9,
    // 3) lies well inside a dead zone reaching 25 to each side.
    follow->smoothness = {5, 5};
    follow->deadZone = {50, 50};
    auto* level = eng().world().CreateObject("Level")->AddComponent<engine::CameraBounds>();
    level->right = 8;
    follow->SetBounds(level);
    follow->AddTarget(*target);
    target->transform().SetPosition({9, 3, 0});
    // No frame is run: the jump places the camera within the call. The right bound of 8 still
    // holds, so x ends at 8 - 2.8125 = 5.1875 and not at 9.
    follow->JumpToTarget();
    EXPECT_NEAR(CameraAt().x, 8 - kHalfW, 1e-4);
    EXPECT_NEAR(CameraAt().y, 3, 1e-4);
    EXPECT_EQ(CameraAt().z, -10);
}

TEST_F(CameraFollowTest, WithoutALiveActiveTargetTheCameraStaysPut) {
    follow->AddTarget(*target);
    target->transform().SetPosition({4, 4, 0});
    Frames(1);
    target->SetActive(false);
    target->transform().SetPosition({-4, -4, 0});
    Frames(1);
    EXPECT_EQ(CameraAt(), (Vec3{4, 4, -10}));
    // Active again but destroyed before the next frame, so the camera must not move to (-4, -4)
    // for an object that is gone.
    target->SetActive(true);
    eng().world().Destroy(target);
    Frames(2);
    EXPECT_EQ(CameraAt(), (Vec3{4, 4, -10}));
    // Two targets: their average.
    auto* a = eng().world().CreateObject("a");
    auto* b = eng().world().CreateObject("b");
    a->transform().SetPosition({2, 0, 0});
    b->transform().SetPosition({4, 6, 0});
    // The destroyed target was never removed from the follow, and it must not count: the average
    // of a and b alone is ((2 + 4) / 2, (0 + 6) / 2) = (3, 3).
    follow->AddTarget(*a);
    follow->AddTarget(*b);
    Frames(1);
    EXPECT_EQ(CameraAt(), (Vec3{3, 3, -10}));
}

// ---- shake -----------------------------------------------------------------

class CameraShakeTest : public CameraFollowTest {
protected:
    // The shake sits on the same object as the follow of the base fixture. Tests that want the
    // shake alone destroy the follow first.
    void SetUp() override {
        CameraFollowTest::SetUp();
        shake = camera->gameObject().AddComponent<engine::CameraShake>();
    }
    engine::CameraShake* shake = nullptr;
};

TEST_F(CameraShakeTest, PresetZeroShakesWithinItsStrengthAndLeavesTheCameraWhereItWas) {
    ASSERT_FALSE(shake->presets.empty());
    const engine::ShakePreset preset = shake->presets[0];
    eng().world().Destroy(follow);  // nothing else moves the camera
    Frames(1);
    camera->transform().SetPosition({1, 2, -10});
    shake->Shake(0);
    bool moved = false;
    // Enough frames for the whole duration and two more, so the shake has surely ended when the
    // loop is left.
    const int frames = static_cast<int>(std::ceil(preset.duration / kFrame)) + 2;
    for (int i = 0; i < frames; ++i) {
        Frames(1);
        const Vec3 at = CameraAt();
        // One frame off the centre is enough, since an offset may pass through zero on the way.
        moved = moved || at.x != 1 || at.y != 2;
        EXPECT_LE(std::fabs(at.x - 1), preset.strength.x + 1e-5);
        EXPECT_LE(std::fabs(at.y - 2), preset.strength.y + 1e-5);
        EXPECT_EQ(at.z, -10);
    }
    EXPECT_TRUE(moved);
    EXPECT_FALSE(shake->isShaking());
    EXPECT_EQ(CameraAt(), (Vec3{1, 2, -10}));
}

TEST_F(CameraShakeTest, AFollowedCameraShakesAroundItsTargetAndEndsExactlyOnIt) {
    follow->AddTarget(*target);
    target->transform().SetPosition({5, 5, 0});
    Frames(1);
    // The shake lasts 0.2 s, or 12 frames: it is running after 3 frames and over after 20 more.
    shake->Shake(engine::ShakePreset{"big", {1, 1}, 0.2f, 10});
    Frames(3);
    EXPECT_NE(CameraAt(), (Vec3{5, 5, -10}));
    // The offset is taken back before the follow runs: it never accumulates.
    EXPECT_NEAR(CameraAt().x, 5 + shake->currentOffset().x, 1e-5);
    EXPECT_NEAR(CameraAt().y, 5 + shake->currentOffset().y, 1e-5);
    Frames(20);
    EXPECT_EQ(CameraAt(), (Vec3{5, 5, -10}));
}

TEST_F(CameraShakeTest, CodeMovingTheCameraMidShakeIsKept) {
    eng().world().Destroy(follow);
    shake->Shake(engine::ShakePreset{"long", {0.5f, 0.5f}, 1, 10});
    Frames(3);
    // The shake must not subtract its last offset from a position it did not write itself; the
    // camera would then settle beside the point it was moved to.
    camera->transform().SetPosition({20, 20, -10});  // a jump to a point
    Frames(1);
    EXPECT_NEAR(CameraAt().x, 20 + shake->currentOffset().x, 1e-5);
    shake->StopShaking();
    Frames(1);
    EXPECT_EQ(CameraAt(), (Vec3{20, 20, -10}));
}

TEST_F(CameraShakeTest, AnUnknownPresetWarnsAndDoesNothingAndTimeScaleZeroFreezesAShake) {
    engine::LogCapture log;
    // An index beyond the presets is answered with a warning and starts nothing.
    shake->Shake(3);
    EXPECT_EQ(log.CountContaining(engine::LogLevel::Warning, "no preset 3"), 1);
    EXPECT_FALSE(shake->isShaking());

    eng().world().Destroy(follow);
    shake->Shake(0);
    Frames(2);
    const Vec3 at = CameraAt();
    eng().clock().SetTimeScale(0);
    // Neither the offset nor the shake's own time advances at scale zero, so it is still running
    // after these frames.
    Frames(30);
    EXPECT_EQ(CameraAt(), at);
    EXPECT_TRUE(shake->isShaking());
}

// ---- size tween ------------------------------------------------------------

TEST_F(CameraFollowTest, SizeTweenBySpeedTakesTheDistanceOverTheSpeedAndDiesWithAKill) {
    camera->SetOrthographicSize(8.55f);
    // Made speed based, the 5 is units per second instead of a duration: a distance of 1 takes 0.2
    // s, which is 12 frames. Half of them bring the size to 8.55 + 0.5 = 9.05.
    engine::DoOrthoSize(*camera, 9.55f, 5)->SetSpeedBased()->SetEase(engine::Ease::Linear);
    Frames(6);  // 0.1 s of 0.2
    EXPECT_NEAR(camera->orthographicSize(), 9.05f, 0.02f);
    // 13 frames in all, one more than needed, so rounding in the summed time cannot leave the
    // tween short of its end.
    Frames(7);
    EXPECT_FLOAT_EQ(camera->orthographicSize(), 9.55f);

    engine::DoOrthoSize(*camera, 20, 1);
    Frames(3);
    // Tweens are found by the object they act on, so the caller needs no handle to the tween.
    engine::Tweens().Kill(*camera);
    const float held = camera->orthographicSize();
    Frames(10);
    EXPECT_EQ(camera->orthographicSize(), held);
    // Never collapses.
    engine::DoOrthoSize(*camera, -3, 0.1f);
    // The tween's 0.1 s is over after 6 frames, so its end value of -3 has been reached for and
    // the size must still be above 0.
    Frames(10);
    EXPECT_GT(camera->orthographicSize(), 0);
}

}  // namespace
