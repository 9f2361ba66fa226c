#pragma once
// The mission pointer: an arrow at the screen's edge turned towards the
// mission the manager names as the next target (MissionIngameManager::
// nextMissionTarget), shown while that mission is 25 units or more from
// the camera. Nothing names a target yet, so the pointer stays hidden.
#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class Camera;
class Image;
class RectTransform;
}  // namespace engine
class MissionInLevelController;

class Window_QuestPointer : public engine::Component {
public:
    static constexpr float kShowFrom = 25;  // units from the camera

    engine::Ref<engine::Camera> uiCamera;
    engine::Ref<MissionInLevelController> target;
    engine::Ref<engine::RectTransform> pointerRectTransform;
    engine::Ref<engine::Image> pointerImage;
    bool checkShowFirst = true;

    // The battle's main camera.
    void OnFirstFrame() override;
    void Tick() override;
    // The image off, the object shown, checkShowFirst set.
    void Show();
    void Hide();

    // The direction from `from` to `to` as degrees from the x axis in
    // [0, 360); 0 for the zero vector.
    static float AngleDegrees(float dx, float dy);
};
