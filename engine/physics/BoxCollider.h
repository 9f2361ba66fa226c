#pragma once
// A rectangle of `size` centred on the offset, in the object's own space.
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    Vec2 size() const { return size_; }
    void SetSize(Vec2 size);

    void Describe(std::vector<ShapePiece>& out) const override;

private:
    Vec2 size_{1, 1};
};

}  // namespace engine
