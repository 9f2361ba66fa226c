/*
 * Keeps an object on the last point of a line and shows it only while that line is drawn. Tick
 * decides this anew each time, so what Active and Deactive set holds only until it next runs.
 */
#include "combat/LightningRendererController.h"

void LightningRendererController::Tick() {
    engine::GameObject* end = endLightningBeamObject.get();
    if (!end) return;
    engine::LineRenderer* line = lineRender.get();
    // Fewer than two points draw no segment, so there is no end to mark.
    if (!line || !line->isActiveAndEnabled() || line->positionCount() < 2) {
        if (end->activeSelf()) end->SetActive(false);
        return;
    }
    engine::Vec3 last = line->GetPosition(line->positionCount() - 1);
    // SetPosition needs world coordinates, so points kept in the line's local space are converted
    // first.
    if (!line->useWorldSpace()) last = line->transform().TransformPoint(last);
    end->transform().SetPosition({last.x, last.y, 0});
    if (!end->activeSelf()) end->SetActive(true);
}

void LightningRendererController::Active() {
    if (endLightningBeamObject) endLightningBeamObject->SetActive(true);
}

void LightningRendererController::Deactive() {
    if (endLightningBeamObject) endLightningBeamObject->SetActive(false);
}

engine::Transform* LightningRendererController::EndLightningBeamObjectTrans() const {
    engine::GameObject* end = endLightningBeamObject.get();
    return end ? &end->transform() : nullptr;
}
