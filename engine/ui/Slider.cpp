/*
 * Holds one number inside its limits and mirrors it in the anchors of the fill and the handle.
 * Setters, limit changes and pointer input all end in Set, which clamps, stores, redraws and then
 * notifies. The visuals work from the normalized value, so they must be refreshed when a limit or
 * the direction changes, even if the value does not.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine {

// Sorting the limits first keeps std::clamp valid when min is above max, since it requires low <=
// high.
float Slider::Clamped(float v) const {
    const float lo = std::min(min_, max_);
    const float hi = std::max(min_, max_);
    v = std::clamp(v, lo, hi);
    return wholeNumbers_ ? std::round(v) : v;
}

void Slider::Set(float v, bool notify) {
    v = Clamped(v);
    // An unchanged value stops here, so a listener that sets the same value again does not
    // recurse.
    if (v == value_) return;
    value_ = v;
    // Runs before the listeners, so they find the stored value and the visuals already in step.
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(v);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::SetMinValue(float v) {
    min_ = v;
    Set(value_, true);
    // Set skips the redraw when the value survives the new limit, yet its proportion moves: value
    // 5 goes from 0.5 in 0..10 to 0 in 5..10.
    UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
    max_ = v;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool on) {
    wholeNumbers_ = on;
    Set(value_, true);
}

void Slider::SetDirection(SliderDirection d) {
    direction_ = d;
    UpdateVisuals();
}

float Slider::normalizedValue() const {
    if (max_ == min_) return 0;
    // Also holds for swapped limits, as both differences turn negative: min 10, max 0, value 2.5
    // gives -7.5 / -10 = 0.75.
    return Clamp01((value_ - min_) / (max_ - min_));
}

void Slider::SetNormalizedValue(float t) { SetValue(LerpF(min_, max_, Clamp01(t))); }

void Slider::SetFillRect(RectTransform* rt) {
    fill_ = rt;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rt) {
    handle_ = rt;
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const float t = normalizedValue();
    const bool v = vertical();
    auto along = [v](Vec2 p, float value) {
        if (v)
            p.y = value;
        else
            p.x = value;
        return p;
    };
    if (RectTransform* fill = fill_.get()) {
        Vec2 lo{0, 0}, hi{1, 1};
        // Reversed directions keep the far edge fixed and move the near one: t = 0.25 spans 0.75
        // to 1.
        if (reversed())
            lo = along(lo, 1 - t);
        else
            hi = along(hi, t);
        fill->SetAnchors(lo, hi);
    }
    if (RectTransform* handle = handle_.get()) {
        const float at = reversed() ? 1 - t : t;
        // Both anchors share one coordinate along the slide axis and still span the full cross
        // axis.
        handle->SetAnchors(along({0, 0}, at), along({1, 1}, at));
    }
}

void Slider::SetFromPointer(const PointerEvent& e) {
    if (e.button != PointerButton::Left || !IsInteractable()) return;
    const RectTransform* area = nullptr;
    if (RectTransform* h = handle_.get(); h && h->transform().parent())
        area = h->transform().parent()->gameObject().GetComponent<RectTransform>();
    // Reached also when the handle's parent has no rectangle of its own.
    if (!area)
        if (RectTransform* f = fill_.get(); f && f->transform().parent())
            area = f->transform().parent()->gameObject().GetComponent<RectTransform>();
    if (!area) area = GetComponent<RectTransform>();
    if (!area) return;
    Vec2 local;
    if (!area->ScreenPointToLocalPoint(e.position, area->eventCamera(), local)) return;
    const Rect r = area->rect();
    // With x from -100 and width 200, a local x of -50 gives t = 0.25. RightToLeft turns that into
    // 0.75, which is 7.5 for limits 0..10. A flat area gives 0 instead of dividing by zero.
    float t = vertical() ? (r.height > 0 ? (local.y - r.y) / r.height : 0) : (r.width > 0 ? (local.x - r.x) / r.width : 0);
    t = Clamp01(t);
    SetNormalizedValue(reversed() ? 1 - t : t);
}

void Slider::OnPointerPress(const PointerEvent& e) { SetFromPointer(e); }
void Slider::OnDragMove(const PointerEvent& e) { SetFromPointer(e); }

}  // namespace engine
