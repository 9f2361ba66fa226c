#pragma once
// A scroll view: a `content` rectangle moved inside a `viewport` (its own
// rectangle when none is set) by drags, on the axes that are switched on.
//
// Normalized positions: 0 shows the left / bottom end of the content, 1 the
// right / top end; values outside 0..1 mean the content is pulled past an
// end. Content no larger than the viewport on an axis answers 0 or 1 there.
// Setting a normalized position moves the content at once and stops the
// movement on that axis.
//
// Movement: Unrestricted lets the content go anywhere; Clamped keeps it
// inside; Elastic lets a drag pull it past an end with growing resistance
// and springs it back over about `elasticity` seconds once released. With
// `inertia` the content keeps the speed of the drag after release and slows
// down by `decelerationRate` per second (the speed left after one second).
// Movement runs on real time, in LateTick, so it works at time scale 0.
//
// `onValueChanged` runs once per frame, in LateTick, with the normalized
// position, when the content moved or the content or viewport size changed
// since the last frame, whoever moved it (a drag, inertia, a tween, code).
//
// It declares the drag events, so drags that start on anything inside it
// reach it (and the other components of its object).
#include "engine/Component.h"
#include "engine/EventList.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/RectTransform.h"

namespace engine {

enum class ScrollMovement { Unrestricted, Elastic, Clamped };

class ScrollRect : public Component, public ReceivesPointer<Pointer::Drag> {
public:
    EventList<Vec2> onValueChanged;

    RectTransform* content() const { return content_.get(); }
    void SetContent(RectTransform* rt) { content_ = rt; }
    RectTransform* viewport() const;  // the set one, else this object's rectangle
    void SetViewport(RectTransform* rt) { viewport_ = rt; }

    bool horizontal() const { return horizontal_; }
    void SetHorizontal(bool on) { horizontal_ = on; }
    bool vertical() const { return vertical_; }
    void SetVertical(bool on) { vertical_ = on; }
    ScrollMovement movementType() const { return movement_; }
    void SetMovementType(ScrollMovement m) { movement_ = m; }
    float elasticity() const { return elasticity_; }
    void SetElasticity(float seconds) { elasticity_ = seconds; }
    bool inertia() const { return inertia_; }
    void SetInertia(bool on) { inertia_ = on; }
    float decelerationRate() const { return decelerationRate_; }
    void SetDecelerationRate(float r) { decelerationRate_ = r; }

    // Content units per second.
    Vec2 velocity() const { return velocity_; }
    void SetVelocity(Vec2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = {}; }
    bool dragging() const { return dragging_; }

    Vec2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
    void SetNormalizedPosition(Vec2 p);
    float horizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedAxis(v, 0); }
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float v) { SetNormalizedAxis(v, 1); }

    void OnDragBegin(const PointerEvent& e) override;
    void OnDragMove(const PointerEvent& e) override;
    void OnDragEnd(const PointerEvent& e) override;
    void LateTick() override;
    void OnHide() override { dragging_ = false; }

private:
    struct Bounds {
        Vec2 min, max;
        Vec2 size() const { return max - min; }
        bool operator==(const Bounds&) const = default;
    };
    Bounds ViewBounds() const;
    Bounds ContentBounds() const;
    // How far the content, moved by `delta`, must shift back to stay inside.
    Vec2 CalculateOffset(Vec2 delta) const;
    float NormalizedAxis(int axis) const;
    void SetNormalizedAxis(float value, int axis);
    void SetContentPosition(Vec2 p);

    Ref<RectTransform> content_;
    Ref<RectTransform> viewport_;
    bool horizontal_ = true;
    bool vertical_ = true;
    ScrollMovement movement_ = ScrollMovement::Elastic;
    float elasticity_ = 0.1f;
    bool inertia_ = true;
    float decelerationRate_ = 0.135f;

    Vec2 velocity_{};
    bool dragging_ = false;
    Vec2 pointerStart_{};
    Vec2 contentStart_{};
    bool hasPrevious_ = false;
    Vec2 prevPosition_{};
    Bounds prevContent_{}, prevView_{};
};

}  // namespace engine
