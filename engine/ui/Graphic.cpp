/*
 * Answers drawing and hit queries by walking the object and its ancestors at call time, so
 * reparenting takes effect at once; only the rectangle lookup is cached.
 */
#include "engine/ui/Graphic.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const {
    if (RectTransform* rt = rect_.get()) return rt;
    RectTransform* rt = GetComponent<RectTransform>();
    rect_ = rt;
    return rt;
}

Canvas* Graphic::canvas() const { return gameObject().GetComponentInParent<Canvas>(); }

Color Graphic::drawnColor() const {
    Color c = color_;
    // Works on a copy: alpha 0.8 under a 0.5 group draws at 0.4 while color_ stays unchanged.
    c.a *= CanvasGroup::EffectiveAlpha(gameObject());
    return c;
}

bool Graphic::HitsScreenPoint(Vec2 screen, const Camera* camera) const {
    const RectTransform* rt = rectTransform();
    if (!rt || !rt->ContainsScreenPoint(screen, camera)) return false;
    return !RectMask::Clips(gameObject(), screen, camera);
}

}  // namespace engine
