/*
 * Checks how a camera converts between world points and device pixels, and which camera counts as
 * the main one. Each conversion case goes to the screen and back through the same camera, so the
 * two directions have to agree. The main-camera cases switch tags, components and objects and ask
 * again at once, mostly without running a frame. Creation order matters in them, because it
 * decides between cameras without the tag.
 */
#include "engine/Camera.h"

#include <vector>

#include <gtest/gtest.h>

#include "engine/Device.h"
#include "engine/World.h"
#include "support/EngineFixture.h"

namespace {

class CameraTest : public testsupport::EngineTest {
protected:
    engine::Camera* MakeCamera(const char* name, engine::Vec3 position = {0, 0, -10}) {
        auto* go = eng().world().CreateObject(name);
        go->transform().SetPosition(position);
        return go->AddComponent<engine::Camera>();
    }
};

TEST_F(CameraTest, WorldPointsMapToDevicePixels) {
    eng().device().SetScreenSize(1080, 1920);
    engine::Camera* cam = MakeCamera("cam", {2, 3, -10});
    EXPECT_EQ(cam->orthographicSize(), 5.0f);
    EXPECT_EQ(cam->forward(), engine::Vec3(0, 0, 1));
    // Half the height is the orthographic size, and the aspect scales it to half the width: 5 *
    // 1080 / 1920 = 2.8125.
    const float halfWidth = 5.0f * 1080.0f / 1920.0f;
    struct Case {
        const char* what;
        engine::Vec3 world, screen;
    };
    // The view is 10 high on 1920 pixels, so one unit is 192 pixels: y 8 lies 5 above the camera
    // and lands at 960 + 960 = 1920. The screen's z is the distance in front of the camera, so a
    // point at -12 gives -2 and still converts back.
    const std::vector<Case> cases = {
        {"centre", {2, 3, 0}, {540, 960, 10}},
        {"top edge", {2, 8, 0}, {540, 1920, 10}},
        {"bottom left", {2 - halfWidth, -2, 0}, {0, 0, 10}},
        {"right edge, behind", {2 + halfWidth, 3, -12}, {1080, 960, -2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const engine::Vec3 s = cam->WorldToScreenPoint(c.world);
        EXPECT_NEAR(s.x, c.screen.x, 1e-2);
        EXPECT_NEAR(s.y, c.screen.y, 1e-2);
        EXPECT_NEAR(s.z, c.screen.z, 1e-4);
        const engine::Vec3 back = cam->ScreenToWorldPoint(s);
        EXPECT_NEAR(back.x, c.world.x, 1e-4);
        EXPECT_NEAR(back.y, c.world.y, 1e-4);
        EXPECT_NEAR(back.z, c.world.z, 1e-4);
    }
}

TEST_F(CameraTest, SizeAndScreenChangesAreSeenAtOnce) {
    engine::Camera* cam = MakeCamera("cam", {0, 0, -10});
    cam->SetOrthographicSize(10);
    eng().device().SetScreenSize(800, 400);
    EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
    // Size 10 at aspect 2 shows 40 by 20 units, which puts (20, 10) in the top right corner.
    // Centred on that point, the camera maps it to x 400.
    const engine::Vec3 s = cam->WorldToScreenPoint({20, 10, 0});
    EXPECT_NEAR(s.x, 800, 1e-3);
    EXPECT_NEAR(s.y, 400, 1e-3);
    cam->transform().SetPosition({20, 10, -10});
    EXPECT_NEAR(cam->WorldToScreenPoint({20, 10, 0}).x, 400, 1e-3);
}

TEST_F(CameraTest, MainPrefersTheTaggedCameraThenTheFirstActiveOne) {
    EXPECT_EQ(engine::Camera::main(), nullptr);
    engine::Camera* first = MakeCamera("first");
    engine::Camera* second = MakeCamera("second");
    EXPECT_EQ(engine::Camera::main(), first);

    second->gameObject().SetTag("MainCamera");
    EXPECT_EQ(engine::Camera::main(), second);

    // The tag gives preference only while the camera is enabled and its object active; otherwise
    // the untagged one takes over.
    second->SetEnabled(false);
    EXPECT_EQ(engine::Camera::main(), first);
    second->SetEnabled(true);
    second->gameObject().SetActive(false);
    EXPECT_EQ(engine::Camera::main(), first);
    first->gameObject().SetActive(false);
    EXPECT_EQ(engine::Camera::main(), nullptr);
}

}  // namespace

namespace {

TEST_F(CameraTest, MainKeepsCreationOrderAcrossSwitchesAndForgetsDestroyedCameras) {
    engine::Camera* first = MakeCamera("first");
    engine::Camera* second = MakeCamera("second");
    first->gameObject().SetActive(false);
    EXPECT_EQ(engine::Camera::main(), second);
    // Back on: the older camera is first again, whatever order they came back in.
    first->gameObject().SetActive(true);
    EXPECT_EQ(engine::Camera::main(), first);

    // The older camera would win if it were still counted, so it must be dropped as soon as
    // Destroy is called.
    eng().world().Destroy(&first->gameObject());
    EXPECT_EQ(engine::Camera::main(), second);  // dead at once, before the end of the frame
    Frames(1);
    EXPECT_EQ(engine::Camera::main(), second);
}

}  // namespace
