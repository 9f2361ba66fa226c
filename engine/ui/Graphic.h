#pragma once
// Base of what a canvas draws and the event system hits: a colour and a
// raycast-target flag on the object's rectangle (RectTransform.h). A
// graphic is drawn and hit only while it is enabled, on an active object,
// under an enabled canvas (Canvas.h gives the order).
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {

class Camera;
class Canvas;
class RectTransform;

class Graphic : public Component {
public:
    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    // Only the alpha of the colour.
    void SetAlpha(float a) { color_.a = a; }

    // Whether the event system may pick this graphic (a full-screen blocker
    // is an enabled raycast target, however transparent).
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool on) { raycastTarget_ = on; }

    RectTransform* rectTransform() const;
    Canvas* canvas() const;
    // The colour as drawn: its alpha multiplied by the canvas groups above.
    Color drawnColor() const;

    // Whether the screen point lies on this graphic: inside its rectangle,
    // not clipped by a RectMask above it, and not collapsed to zero scale.
    // `camera` is the event camera of its canvas (none for overlay).
    virtual bool HitsScreenPoint(Vec2 screen, const Camera* camera) const;

private:
    Color color_{1, 1, 1, 1};
    bool raycastTarget_ = true;
    mutable Ref<RectTransform> rect_;  // found once; looked up again only once it is gone
};

}  // namespace engine
