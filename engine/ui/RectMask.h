#pragma once
// Clips the graphics below it to its rectangle for raycasts (and, in the
// drawing backend, for drawing): a scroll view's viewport carries one, so
// that rows scrolled out of view cannot be tapped. Only enabled masks on
// active objects clip.
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Camera;

class RectMask : public Component {
public:
    // Whether a mask on an ancestor of `go` (not `go` itself) leaves the
    // screen point outside its rectangle.
    static bool Clips(const GameObject& go, Vec2 screen, const Camera* camera);
};

}  // namespace engine
