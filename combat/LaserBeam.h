#pragma once
// One straight laser segment with a scrolling texture (the drone's orbiting
// laser, the links of ChainLaserBeam). Its line's material keeps one texture
// repeat per `textureLengthScale` units at any length and scrolls by
// `textureScrollSpeed` a second; lines sharing a material scroll it together,
// each draw moving it again.
#include <string>

#include "combat/LightningRendererController.h"
#include "engine/Object.h"
#include "engine/render/LineRenderer.h"

namespace engine {
class Transform;
}

class LaserBeam {
public:
    explicit LaserBeam(int index) : Index(index) {}

    // Makes the line from `lineTemplate` under `parent` (line off), keeps its
    // end controller; inactive. Logs when the template cannot be built.
    void Init(const std::string& lineTemplate, engine::Transform* parent = nullptr);
    void InitLineRenderer();
    void Activate();
    void Deactive();
    // Two points, source and target; texture scale (length / textureLengthScale, 1);
    // offset x less by the frame's delta x textureScrollSpeed.
    void DrawLightning(float sourceX, float sourceY, float targetX, float targetY);
    void SortingOrderLinerender(int order);

    engine::LineRenderer* GetLineRenderer() const { return lineRenderer.get(); }
    LightningRendererController* GetLightningRendererControl() const { return lightningRendererControl.get(); }
    bool GetIsActive() const { return IsActive; }
    int GetIndex() const { return Index; }

    engine::Ref<engine::LineRenderer> lineRenderer;
    engine::Ref<LightningRendererController> lightningRendererControl;
    int Index = 0;
    bool IsActive = false;
    float textureLengthScale = 3;
    float textureScrollSpeed = 8;
};
