#pragma once
// Converts one rectangle's position into the anchored position that puts
// another rectangle over it, across different parents: set `to`'s anchored
// position to the result and `to` covers `from`'s pivot. For rectangles on
// screen-space overlay canvases (the conversion goes through the screen
// without a camera).
#include "engine/Math.h"

namespace engine {
class RectTransform;
}

class SwitchRectTransform {
public:
    static engine::Vec2 SwitchToRectTransform(const engine::RectTransform& from, const engine::RectTransform& to);
};
