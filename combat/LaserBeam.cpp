/*
 * Wraps one line renderer built from a template. Init comes first; after that Activate and
 * Deactive toggle the line, and DrawLightning sets its ends and scrolls its texture. Drawing does
 * not check IsActive, so a hidden line can be updated too.
 */
#include "combat/LaserBeam.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Templates.h"

void LaserBeam::Init(const std::string& lineTemplate, engine::Transform* parent) {
    IsActive = false;
    engine::GameObject* go = engine::Engine::Current().templates().Instantiate(lineTemplate, parent);
    if (!go) {
        engine::Log::Error("LaserBeam: no line template '" + lineTemplate + "'");
        // Leaves lineRenderer unset; later calls then skip the line, though Activate still sets
        // IsActive.
        return;
    }
    lineRenderer = go->GetComponent<engine::LineRenderer>();
    if (!lineRenderer) {
        engine::Log::Error("LaserBeam: template '" + lineTemplate + "' has no LineRenderer");
        return;
    }
    lineRenderer->SetEnabled(false);
    lightningRendererControl = go->GetComponent<LightningRendererController>();
}

void LaserBeam::InitLineRenderer() {
    if (lightningRendererControl) lightningRendererControl->SetEnabled(true);
}

void LaserBeam::Activate() {
    if (lineRenderer) lineRenderer->SetEnabled(true);
    IsActive = true;
}

void LaserBeam::Deactive() {
    if (lineRenderer) lineRenderer->SetEnabled(false);
    // Hides the end object at once instead of at the controller's next Tick.
    if (lightningRendererControl) lightningRendererControl->Deactive();
    IsActive = false;
}

void LaserBeam::DrawLightning(float sourceX, float sourceY, float targetX, float targetY) {
    engine::LineRenderer* line = lineRenderer.get();
    if (!line) return;
    line->SetPositions({{sourceX, sourceY, 0}, {targetX, targetY, 0}});
    const float length = engine::Vec2::Distance({sourceX, sourceY}, {targetX, targetY});
    const auto& material = line->sharedMaterial();
    // A 6 unit beam with a scale of 3 repeats the texture 6 / 3 = 2 times; a scale of 0 gives 0
    // instead of a division by zero.
    material->textureScale = {textureLengthScale != 0 ? length / textureLengthScale : 0.0f, 1};
    material->textureOffset.x -= engine::Engine::Current().clock().deltaTime() * textureScrollSpeed;
}

void LaserBeam::SortingOrderLinerender(int order) {
    if (lineRenderer) lineRenderer->SetSortingOrder(order);
}
