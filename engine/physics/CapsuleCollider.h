#pragma once
// A capsule fitting the rectangle `size` around the offset: along its
// direction, two half circles joined by a rectangle. Box2D has no capsule,
// so it is built from two circles and a box (three exact pieces, rounded
// ends stay round); when the length does not exceed the width it is one
// circle of half the width.
#include "engine/physics/Collider.h"

namespace engine {

enum class CapsuleDirection { Vertical, Horizontal };

class CapsuleCollider : public Collider {
public:
    Vec2 size() const { return size_; }
    void SetSize(Vec2 size);
    CapsuleDirection direction() const { return direction_; }
    void SetDirection(CapsuleDirection direction);

    void Describe(std::vector<ShapePiece>& out) const override;

private:
    Vec2 size_{0.5f, 1.0f};
    CapsuleDirection direction_ = CapsuleDirection::Vertical;
};

}  // namespace engine
