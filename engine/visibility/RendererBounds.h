#pragma once
// The on-screen extent of something drawn, for visibility callbacks: a
// rectangle of `size` around `offset` in its object's own space, carried
// through the object's transform (rotation and scale) to a world box.
//
// Once per frame, after the camera has moved (at the drawing phase), the
// box is tested against the main camera's view (`Camera::main()`;
// without a camera nothing is in view). When the answer changes, the active
// and enabled components of the bounds' object get `OnVisible` or
// `OnInvisible` (in bounds creation order). The bounds are tested whether
// or not this component is enabled, so a component that hides its own
// drawing when out of view still hears when it comes back; while the object
// is inactive it is not tested and hears nothing, and it keeps its last
// state: coming back active out of view it hears `OnInvisible` if it was
// last visible. Every bounds starts invisible, so the first test that finds
// it in view sends `OnVisible`.
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class VisibilitySystem;

class RendererBounds : public Component {
public:
    ~RendererBounds() override;

    Vec2 size() const { return size_; }
    void SetSize(Vec2 size) { size_ = size; }
    Vec2 offset() const { return offset_; }
    void SetOffset(Vec2 offset) { offset_ = offset; }

    // The world box of the rectangle now.
    Rect worldBounds() const;
    // As of the last test.
    bool isVisible() const { return visible_; }

    void OnCreate() final;
    void OnRemove() final;

private:
    friend class VisibilitySystem;
    Vec2 size_{1, 1};
    Vec2 offset_;
    bool visible_ = false;
    VisibilitySystem* system_ = nullptr;
};

}  // namespace engine
