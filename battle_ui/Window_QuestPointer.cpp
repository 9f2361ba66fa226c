/*
 * Turns an arrow towards the next mission and hides it when there is no mission or camera, or the
 * mission is near. The camera is taken once, on the first frame, while Tick reads the target
 * afresh each time. Tick switches only the image; Show and Hide switch the whole object.
 */
#include "battle_ui/Window_QuestPointer.h"

#include <cmath>

#include "battle/MissionInLevelController.h"
#include "battle/MissionIngameManager.h"
#include "battle/ZombieModeManager.h"
#include "engine/Camera.h"
#include "engine/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

void Window_QuestPointer::OnFirstFrame() {
    if (ZombieModeManager::Exists()) uiCamera = ZombieModeManager::Instance()->mainCamera;
}

float Window_QuestPointer::AngleDegrees(float dx, float dy) {
    if (dx == 0 && dy == 0) return 0;
    // atan2 gives -180 to 180, so straight down (0, -1) comes out as -90 and becomes 270.
    float angle = std::atan2(dy, dx) * 180.0f / 3.14159265358979323846f;
    if (angle < 0) angle += 360;
    // A tiny negative angle plus 360 can round to exactly 360, which must fold back to 0.
    if (angle >= 360) angle -= 360;
    return angle;
}

void Window_QuestPointer::Tick() {
    target = MissionIngameManager::Exists() ? MissionIngameManager::Instance()->nextMissionTarget
                                            : engine::Ref<MissionInLevelController>{};
    MissionInLevelController* mission = target.get();
    engine::Camera* camera = uiCamera.get();
    const bool far = mission && camera && mission->GetDistance(camera->position().xy()) >= kShowFrom;
    if (!far) {
        if (pointerImage && pointerImage->enabled()) pointerImage->SetEnabled(false);
        return;
    }
    if (pointerImage && !pointerImage->enabled()) pointerImage->SetEnabled(true);
    const engine::Vec3 from = camera->position();
    const engine::Vec3 to = mission->transform().position();
    // Aims half a unit above the mission's position.
    if (pointerRectTransform)
        pointerRectTransform->transform().SetLocalRotation(AngleDegrees(to.x - from.x, to.y + 0.5f - from.y));
}

void Window_QuestPointer::Show() {
    // Starts hidden, so no stale direction shows before Tick decides.
    if (pointerImage) pointerImage->SetEnabled(false);
    gameObject().SetActive(true);
    checkShowFirst = true;
}

void Window_QuestPointer::Hide() { gameObject().SetActive(false); }
