#pragma once
// Scrolls the texture of a line along itself (a tutorial's moving arrow
// line). The offset lives on the shared material, so every line that
// shares it scrolls together.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/render/LineRenderer.h"

class TutorialLineEffect : public engine::Component {
public:
    float scrollSpeed = 0;
    engine::Vec2 savedOffset;  // the material's offset before the first frame
    engine::Ref<engine::LineRenderer> _renderer;  // its own object's when not set

    // The scrolled offset at `time` seconds: (the fractional part of time
    // times scrollSpeed, clamped to [0, 1], the saved y). A negative speed
    // thus holds at 0.
    engine::Vec2 OffsetAt(double time) const;

    void OnFirstFrame() override;
    void Tick() override;

private:
    engine::LineRenderer* Renderer() const;
};
