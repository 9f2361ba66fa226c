/*
 * Finds the anchored position that lays one rectangle over another by taking the source's point to
 * the screen and from there into the target's local space.
 */
#include "framework/ui/SwitchRectTransform.h"

#include "engine/ui/RectTransform.h"

namespace {

// Where the pivot sits inside the rectangle, from its lower-left corner.
engine::Vec2 PivotOffset(const engine::RectTransform& rt) {
    const engine::Rect r = rt.rect();
    const engine::Vec2 pivot = rt.pivot();
    return {r.width * pivot.x + r.x, r.height * pivot.y + r.y};
}

}  // namespace

engine::Vec2 SwitchRectTransform::SwitchToRectTransform(const engine::RectTransform& from,
                                                        const engine::RectTransform& to) {
    const engine::Vec2 screen =
        engine::RectTransform::WorldToScreenPoint(nullptr, from.transform().position()) + PivotOffset(from);
    engine::Vec2 local;
    to.ScreenPointToLocalPoint(screen, nullptr, local);
    // The local point is relative to where the target stands now, so its current anchored position
    // is added.
    return to.anchoredPosition() + local - PivotOffset(to);
}
