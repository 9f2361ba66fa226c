#pragma once
// A collider along a drawn line: one quad per segment, as thick as the
// line divided by `deviveValue` on each side, rebuilt each frame after the
// line has followed its dots.
#include <vector>

#include "battle/LineController.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/physics/PolygonCollider.h"

class LineCollision : public engine::Component {
public:
    float deviveValue = 2;
    engine::Ref<LineController> lineController;
    engine::Ref<engine::PolygonCollider> polygonCollider;

    // The quad around the segment p0-p1 in the collider object's own
    // space: p0 + d, p1 + d, p1 - d, p0 - d, where d is the half-thickness
    // across the segment. A vertical segment (its slope undefined) takes d
    // = (k, 0), the horizontal half-thickness.
    std::vector<engine::Vec2> CalculateColliderPoints(engine::Vec3 p0, engine::Vec3 p1) const;

    void LateTick() override;

private:
    bool warnedDivisor_ = false;
};
