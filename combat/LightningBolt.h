#pragma once
// One link of a chain lightning (ChainLightning.h): `lightnings` jagged lines
// and one straight light line, made once from their templates and then only
// switched on and off. Every draw gives every jagged line new random jags
// (engine::Random, x and y each within +-0.15 of the straight line).
#include <string>
#include <vector>

#include "combat/LightningRendererController.h"
#include "engine/Object.h"
#include "engine/render/LineRenderer.h"

namespace engine {
class Transform;
}

class LightningBolt {
public:
    static constexpr float kJag = 0.15f;

    LightningBolt(float segmentLength, int index) : SegmentLength(segmentLength), Index(index) {}

    // Makes `count` jagged lines from `lineTemplate` (each off) and one light
    // line from `lightTemplate`, under `parent`; keeps the first jagged line's
    // end controller; inactive. A template that cannot be built leaves its
    // line out (logged).
    void Init(int count, const std::string& lineTemplate, const std::string& lightTemplate,
              engine::Transform* parent = nullptr);
    // Switches the kept end controller on.
    void InitLineRenderer();
    void Activate();
    void Deactive();
    // Jagged lines from source to target (2 points when the link is at most
    // SegmentLength long, else floor(length / SegmentLength) + 2), the light
    // line straight.
    void DrawLightning(float sourceX, float sourceY, float targetX, float targetY);

    const std::vector<engine::Ref<engine::LineRenderer>>& GetLineRenderer() const { return lineRenderer; }
    engine::LineRenderer* GetLightRenderer() const { return lightRenderer.get(); }
    LightningRendererController* GetLightningRendererControl() const { return lightningRendererControl.get(); }
    bool GetIsActive() const { return IsActive; }
    int GetIndex() const { return Index; }
    int GetSegments() const { return segments; }

    std::vector<engine::Ref<engine::LineRenderer>> lineRenderer;
    engine::Ref<engine::LineRenderer> lightRenderer;
    engine::Ref<LightningRendererController> lightningRendererControl;
    float SegmentLength = 0.2f;
    int Index = 0;
    bool IsActive = false;
    int segments = 3;
};
