/*
 * Moves a content rectangle behind a viewport by dragging, and lets it coast, spring back or stop
 * at the edges. Drag callbacks place the content from the point where the drag began; LateTick
 * measures the speed during a drag and uses it once the drag has ended. Both go through
 * CalculateOffset, which says how far a position is out of bounds, and SetContentPosition, which
 * holds disabled axes still. Bounds are compared in the viewport's local space. LateTick also
 * reports changes by comparing with what it stored on the previous tick.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/World.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Lets the same code serve both axes: 0 is x, anything else y.
float& At(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }

// Resistance of an elastic pull: grows with the overstretch, never past the view size.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    const float a = std::fabs(overStretching);
    // Small pulls move at about 0.55 of the pointer's rate, and the result approaches the view
    // size without reaching it. A stretch of 100 in a view of 200 gives (1 - 1 / 1.275) * 200,
    // about 43.
    return (1 - 1 / (a * 0.55f / viewSize + 1)) * viewSize * (overStretching < 0 ? -1.0f : 1.0f);
}

// A critically damped spring from `current` towards `target` over about
// `smoothTime` seconds; `speed` carries the spring's velocity between frames.
float SpringTowards(float current, float target, float& speed, float smoothTime, float dt) {
    // The floor keeps the division below finite when the smoothing time is zero.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2 / smoothTime;
    const float x = omega * dt;
    const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (speed + omega * change) * dt;
    speed = (speed - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    if ((target - current > 0) == (out > target)) {  // never overshoot
        out = target;
        speed = 0;
    }
    return out;
}

}  // namespace

RectTransform* ScrollRect::viewport() const {
    // Without an assigned viewport, this object's own rectangle serves as the view.
    if (RectTransform* v = viewport_.get()) return v;
    return GetComponent<RectTransform>();
}

ScrollRect::Bounds ScrollRect::ViewBounds() const {
    const RectTransform* view = viewport();
    if (!view) return {};
    const Rect r = view->rect();
    return {{r.x, r.y}, {r.x + r.width, r.y + r.height}};
}

ScrollRect::Bounds ScrollRect::ContentBounds() const {
    const RectTransform* view = viewport();
    const RectTransform* content = content_.get();
    if (!view || !content) return {};
    // Starts inside out, so the first corner sets both ends.
    Bounds b{{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()},
             {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()}};
    // All four corners are mapped, so a scaled or rotated content still gets an upright box around
    // it.
    for (const Vec3& corner : content->WorldCorners()) {
        const Vec2 p = view->transform().InverseTransformPoint(corner).xy();
        b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
        b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
    }
    // Content smaller than the view behaves as if it filled the view,
    // growing away from its pivot, so it rests against its pivot side.
    const Vec2 excess = ViewBounds().size() - b.size();
    const Vec2 pivot = content->pivot();
    for (int axis = 0; axis < 2; ++axis)
        if (At(excess, axis) > 0) {
            // Content 60 high in a view of 100 has an excess of 40; with pivot y = 1 all of it
            // goes below, so the content rests against the top.
            At(b.min, axis) -= At(excess, axis) * At(pivot, axis);
            At(b.max, axis) += At(excess, axis) * (1 - At(pivot, axis));
        }
    return b;
}

// Returns the correction that brings the content back in bounds after a move by `delta`; zero
// means it is in bounds.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
    Vec2 offset{};
    if (movement_ == ScrollMovement::Unrestricted) return offset;
    const Bounds view = ViewBounds();
    const Bounds content = ContentBounds();
    for (int axis = 0; axis < 2; ++axis) {
        if (!(axis == 0 ? horizontal_ : vertical_)) continue;
        const float min = At(content.min, axis) + At(delta, axis);
        const float max = At(content.max, axis) + At(delta, axis);
        // A gap at the lower edge gives a negative correction: with the view starting at -50 and
        // the content at -30 after the move, it is -20. The bounds are at least as large as the
        // view, so gaps at both edges do not occur together, and the small tolerance absorbs
        // rounding.
        const float minOffset = At(view.min, axis) - min;
        const float maxOffset = At(view.max, axis) - max;
        if (minOffset < -0.001f)
            At(offset, axis) = minOffset;
        else if (maxOffset > 0.001f)
            At(offset, axis) = maxOffset;
    }
    return offset;
}

float ScrollRect::NormalizedAxis(int axis) const {
    const Bounds view = ViewBounds();
    const Bounds content = ContentBounds();
    const float hidden = At(content.size(), axis) - At(view.size(), axis);
    if (hidden <= 0) return At(view.min, axis) > At(content.min, axis) ? 1.0f : 0.0f;
    // 0 puts the lower edges together and 1 the upper ones. A view from 0 to 100 over content from
    // -50 to 250 hides 200, of which 50 lie below: 0.25.
    return (At(view.min, axis) - At(content.min, axis)) / hidden;
}

float ScrollRect::horizontalNormalizedPosition() const { return NormalizedAxis(0); }
float ScrollRect::verticalNormalizedPosition() const { return NormalizedAxis(1); }

void ScrollRect::SetNormalizedPosition(Vec2 p) {
    SetNormalizedAxis(p.x, 0);
    SetNormalizedAxis(p.y, 1);
}

void ScrollRect::SetNormalizedAxis(float value, int axis) {
    RectTransform* content = content_.get();
    if (!content) return;
    const Bounds view = ViewBounds();
    const Bounds bounds = ContentBounds();
    const float hidden = At(bounds.size(), axis) - At(view.size(), axis);
    const float contentMin = At(view.min, axis) - value * hidden;
    Vec2 position = content->anchoredPosition();
    // Shifts the position by the distance between the wanted and the present lower edge, so the
    // content's anchors and pivot need not be known.
    const float target = At(position, axis) + contentMin - At(bounds.min, axis);
    if (std::fabs(At(position, axis) - target) > 0.01f) {
        At(position, axis) = target;
        content->SetAnchoredPosition(position);
    }
    // Stops coasting on this axis, which would otherwise carry the content off the position just
    // set.
    At(velocity_, axis) = 0;
}

void ScrollRect::SetContentPosition(Vec2 p) {
    RectTransform* content = content_.get();
    if (!content) return;
    const Vec2 now = content->anchoredPosition();
    if (!horizontal_) p.x = now.x;
    if (!vertical_) p.y = now.y;
    if (!(p == now)) content->SetAnchoredPosition(p);
}

void ScrollRect::OnDragBegin(const PointerEvent& e) {
    const RectTransform* view = viewport();
    if (e.button != PointerButton::Left || !view || !content_) return;
    if (!view->ScreenPointToLocalPoint(e.position, view->eventCamera(), pointerStart_)) return;
    // Taking hold of coasting content stops it.
    velocity_ = {};
    contentStart_ = content_->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDragMove(const PointerEvent& e) {
    const RectTransform* view = viewport();
    if (!dragging_ || !view || !content_) return;
    Vec2 local;
    if (!view->ScreenPointToLocalPoint(e.position, view->eventCamera(), local)) return;
    // Measured from the start of the drag rather than added up move by move, so rounding and the
    // elastic resistance do not accumulate.
    Vec2 position = contentStart_ + (local - pointerStart_);
    const Vec2 offset = CalculateOffset(position - content_->anchoredPosition());
    // Puts the content exactly at the edge; an elastic one is then let out again by a reduced
    // amount. Pulled 20 past the edge of a view of 100, it ends about 9.9 past it.
    position += offset;
    if (movement_ == ScrollMovement::Elastic) {
        const Vec2 viewSize = ViewBounds().size();
        for (int axis = 0; axis < 2; ++axis)
            if (At(offset, axis) != 0) At(position, axis) -= RubberDelta(At(offset, axis), At(viewSize, axis));
    }
    SetContentPosition(position);
}

void ScrollRect::OnDragEnd(const PointerEvent& e) {
    // The velocity is kept, so LateTick can let the content coast.
    if (e.button == PointerButton::Left) dragging_ = false;
}

void ScrollRect::LateTick() {
    RectTransform* content = content_.get();
    if (!content) return;
    // Unscaled time keeps scrolling independent of the game's time scale.
    const float dt = gameObject().world().engine().clock().unscaledDeltaTime();
    const Vec2 offset = CalculateOffset({});
    // An offset alone is reason enough to move: content at rest can fall out of bounds when it or
    // the view is resized.
    if (!dragging_ && (!(offset == Vec2{}) || !(velocity_ == Vec2{}))) {
        Vec2 position = content->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            float& v = At(velocity_, axis);
            if (!(axis == 0 ? horizontal_ : vertical_)) {
                v = 0;
                continue;
            }
            if (movement_ == ScrollMovement::Elastic && At(offset, axis) != 0) {
                float& p = At(position, axis);
                // The spring takes over the coasting speed, so content that runs past an edge
                // slows down and returns without a jolt.
                p = SpringTowards(p, p + At(offset, axis), v, elasticity_, dt);
                if (std::fabs(v) < 1) v = 0;
            } else if (inertia_) {
                // The rate is the share of speed left after one second, which makes the slowdown
                // independent of the frame rate: at 0.1, a speed of 1000 is 100 a second later.
                // Speeds below 1 are cut to zero, as the decay alone would never end.
                v *= std::pow(decelerationRate_, dt);
                if (std::fabs(v) < 1) v = 0;
                At(position, axis) += v * dt;
            } else {
                v = 0;
            }
        }
        if (movement_ == ScrollMovement::Clamped) position += CalculateOffset(position - content->anchoredPosition());
        SetContentPosition(position);
    }
    const Vec2 now = content->anchoredPosition();
    if (dragging_ && inertia_ && dt > 0 && hasPrevious_) {
        const Vec2 frameVelocity = (now - prevPosition_) / dt;
        // Blending evens out jerky pointer movement: a frame of 0.016 s takes 16% of the new
        // speed, and one of 0.1 s or longer takes all of it.
        velocity_ = Vec2::Lerp(velocity_, frameVelocity, std::min(1.0f, dt * 10));
    }
    const Bounds view = ViewBounds();
    const Bounds bounds = ContentBounds();
    // The first tick has nothing to compare with, so it records values without reporting a change.
    if (hasPrevious_ && (!(now == prevPosition_) || !(view == prevView_) || !(bounds == prevContent_)))
        onValueChanged.Invoke(normalizedPosition());
    hasPrevious_ = true;
    // These values were read before the listeners ran, so content moved by a listener counts as a
    // change on the next tick.
    prevPosition_ = now;
    prevView_ = view;
    prevContent_ = bounds;
}

}  // namespace engine
