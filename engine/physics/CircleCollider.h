#pragma once
// A circle of `radius` around the offset. Under a non-uniform scale the
// radius grows by the larger of the two axis scales. The radius may change
// at any time (a pickup magnet that grows with an upgrade).
#include "engine/physics/Collider.h"

namespace engine {

class CircleCollider : public Collider {
public:
    float radius() const { return radius_; }
    void SetRadius(float radius);

    void Describe(std::vector<ShapePiece>& out) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace engine
