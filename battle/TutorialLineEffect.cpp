/*
 * Writes a time-driven offset into the line's shared material on each tick, after the first frame
 * has saved the y it keeps.
 */
#include "battle/TutorialLineEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/World.h"

engine::LineRenderer* TutorialLineEffect::Renderer() const {
    return _renderer ? _renderer.get() : GetComponent<engine::LineRenderer>();
}

engine::Vec2 TutorialLineEffect::OffsetAt(double time) const {
    double whole = 0;
    // Only the fraction counts, so the texture wraps: 2.5 s at speed 0.5 gives 1.25, hence x =
    // 0.25.
    const double fraction = std::modf(time * static_cast<double>(scrollSpeed), &whole);
    return {static_cast<float>(std::clamp(fraction, 0.0, 1.0)), savedOffset.y};
}

void TutorialLineEffect::OnFirstFrame() {
    if (engine::LineRenderer* r = Renderer()) savedOffset = r->sharedMaterial()->textureOffset;
}

void TutorialLineEffect::Tick() {
    engine::LineRenderer* r = Renderer();
    if (!r) return;
    r->sharedMaterial()->textureOffset = OffsetAt(gameObject().world().engine().clock().time());
}
