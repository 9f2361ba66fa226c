#pragma once
// An open line through `points` (in the object's own space, offset added),
// solid from both sides; each segment is a shape of its own. The points may
// be replaced at any time (a beam lays it along its links every 0.02 s); an
// edge with fewer than two distinct points has no shape. Points closer than
// 0.005 units to the previous one are skipped.
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

class EdgeCollider : public Collider {
public:
    const std::vector<Vec2>& points() const { return points_; }
    int pointCount() const { return static_cast<int>(points_.size()); }
    void SetPoints(std::vector<Vec2> points);
    void Reset() { SetPoints({}); }

    void Describe(std::vector<ShapePiece>& out) const override;

private:
    std::vector<Vec2> points_;
};

}  // namespace engine
