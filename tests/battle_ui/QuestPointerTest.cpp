// The mission pointer: shown and turned towards the manager's next target
// while it is far from the camera, hidden otherwise.
#include <gtest/gtest.h>

#include "battle/BattleFixture.h"
#include "battle/MissionInLevelController.h"
#include "battle/MissionIngameManager.h"
#include "battle_ui/Window_QuestPointer.h"
#include "engine/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace questpointertest {

using engine::Vec2;

// The test builds its own manager, camera, pointer and mission in the battle world, then moves one
// mission from place to place. Each case runs a frame and reads the result back from the pointer's
// image and rotation.
class QuestPointerTest : public battletest::BattleTest {};

TEST_F(QuestPointerTest, ThePointerTurnsToAFarTargetAndHidesForANearOneOrNone) {
    engine::World& w = eng().world();
    auto* manager = w.CreateObject("MissionIngameManager")->AddComponent<MissionIngameManager>();
    engine::Camera* camera = w.CreateObject("Camera")->AddComponent<engine::Camera>();
    battle->mainCamera = camera;
    engine::RectTransform* rt = engine::RectTransform::Create(w, "QuestPointer");
    auto* pointer = rt->gameObject().AddComponent<Window_QuestPointer>();
    pointer->pointerRectTransform = rt;
    pointer->pointerImage = rt->gameObject().AddComponent<engine::Image>();
    // The image starts disabled, so the first case passes only if the pointer itself switches it
    // on.
    pointer->pointerImage->SetEnabled(false);
    Frames(1);
    ASSERT_EQ(pointer->uiCamera.get(), camera);

    struct Case {
        const char* name;
        bool hasTarget;
        Vec2 at;  // the mission's position; the camera stands at (0, 0)
        bool shown;
        float angle;
    };
    // Angles run counterclockwise from the right: up is 90, left 180, down 270. The left target at
    // y -0.5 gives exactly 180 only with half a unit added; taken as it stands it would give about
    // 180.95, far outside the 1e-3 tolerance.
    const Case cases[] = {
        {"far up", true, {0, 40}, true, 90},
        {"far left, level with the camera once raised", true, {-30, -0.5f}, true, 180},
        {"far down", true, {0, -30.5f}, true, 270},
        {"near", true, {10, 0}, false, 0},
        {"no target", false, {}, false, 0},
    };
    engine::GameObject* go = w.CreateObject("Mission");
    auto* mission = go->AddComponent<MissionInLevelController>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset so that an angle left by the case before cannot pass for this one's.
        rt->transform().SetLocalRotation(0);
        go->transform().SetPosition({c.at.x, c.at.y, 0});
        manager->nextMissionTarget = c.hasTarget ? mission : nullptr;
        Frames(1);
        EXPECT_EQ(pointer->pointerImage->enabled(), c.shown);
        if (c.shown) {
            EXPECT_NEAR(rt->transform().localRotation(), c.angle, 1e-3);
        }
    }
    EXPECT_FLOAT_EQ(Window_QuestPointer::AngleDegrees(0, 0), 0);
    // The plain arctangent here is -45; the result is wrapped to 315.
    EXPECT_NEAR(Window_QuestPointer::AngleDegrees(1, -1), 315, 1e-3);
}

}  // namespace questpointertest
