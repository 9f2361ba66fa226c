#pragma once
// On the line object of a bolt or a laser: keeps the beam's end object (an
// impact effect) at the line's last point every frame, hidden while the
// line is off or has fewer than two points.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/render/LineRenderer.h"

class LightningRendererController : public engine::Component {
public:
    engine::Ref<engine::LineRenderer> lineRender;
    engine::Ref<engine::GameObject> endLightningBeamObject;

    void Tick() override;
    void Active();
    void Deactive();
    // The end object's transform, or null without one.
    engine::Transform* EndLightningBeamObjectTrans() const;
};
