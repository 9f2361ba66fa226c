// The level's bounds, handed to the camera, are the bounds every shot flies in.
#include <gtest/gtest.h>

#include "battle/CameraController.h"
#include "combat/ProjectileBounds.h"
#include "engine/CameraBounds.h"
#include "support/EngineFixture.h"

namespace {

class ShotBoundsTest : public testsupport::EngineTest {
protected:
    void TearDown() override {
        ProjectileBounds::Lend(nullptr);
        EngineTest::TearDown();
    }
};

TEST_F(ShotBoundsTest, TheCameraLendsTheLevelBoundsToShots) {
    auto* camera = eng().world().CreateObject("Camera")->AddComponent<CameraController>();
    auto* first = eng().world().CreateObject("Level1")->AddComponent<engine::CameraBounds>();
    auto* second = eng().world().CreateObject("Level2")->AddComponent<engine::CameraBounds>();
    camera->SetCameraBoundaries(first);
    EXPECT_EQ(ProjectileBounds::Current(), first);
    camera->SetCameraBoundaries(second);  // the next level's replace them
    EXPECT_EQ(ProjectileBounds::Current(), second);
    camera->SetCameraBoundaries(nullptr);
    EXPECT_EQ(ProjectileBounds::Current(), nullptr);
}

}  // namespace
