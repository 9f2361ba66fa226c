#pragma once
// Base of every collider component (box, circle, capsule, polygon, edge).
//
// A collider takes part in physics while it is active and enabled: its
// component's enabled flag is the collider's enabled flag. It moves with the
// nearest `PhysicsBody` on its own object or a parent; without one it is a
// static collider placed by its object's transform. Its layer is its
// object's layer. Shapes follow the transform's position, rotation and scale
// (a negative scale mirrors them); the `offset` is in the object's own space.
//
// Shapes, the trigger flag and the enabled flag may change at any time; the
// physics world takes them at once, except inside a batch of contact events,
// where they wait until the batch is over (see PhysicsWorld.h). Moves and
// scale changes of the transform are taken before the next step (or at
// `PhysicsWorld::SyncTransforms`).
//
// Trigger contacts: while a collider is a trigger, every other collider it
// overlaps (trigger or not, on a layer the matrix lets meet its own) gives the
// components of the trigger's own object OnContactBegin, then OnContactStay
// each physics step, then OnContactEnd. Switching it off, deactivating or
// destroying its object, or the other collider doing the same, ends the
// contact with OnContactEnd (see PhysicsWorld.h for the order and timing).
#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class PhysicsBody;
class PhysicsWorld;
namespace detail {
struct ColliderNode;
struct PhysicsImpl;
}  // namespace detail

// One convex piece of a collider, in its object's own space (offset applied).
struct ShapePiece {
    enum class Kind { Circle, Polygon, Segment };
    Kind kind = Kind::Circle;
    Vec2 center;               // Circle
    float radius = 0;          // Circle
    std::vector<Vec2> points;  // Polygon: convex, at most 8; Segment: exactly 2
};

class Collider : public Component {
public:
    ~Collider() override;

    bool isTrigger() const { return trigger_; }
    void SetIsTrigger(bool trigger);
    Vec2 offset() const { return offset_; }
    void SetOffset(Vec2 offset);

    // Stable identity: creation order. Queries and contact events are sorted by it.
    uint64_t id() const { return InstanceId(); }
    int layer() const { return gameObject().layer(); }
    // The body this collider moves with, or nullptr for a static collider.
    PhysicsBody* attachedBody() const;

    // World-space bounds of the collider's shapes as the physics world holds
    // them; zero size at the object's position when it has no shape or is off.
    Rect bounds() const;
    bool OverlapPoint(Vec2 world) const;
    bool OverlapCircle(Vec2 center, float radius) const;
    // Whether the physics world holds shapes for it now.
    bool hasShapes() const;

    // Its convex pieces in its object's own space. Degenerate pieces (a zero
    // size, a zero radius, a polygon without area) are left out when built.
    virtual void Describe(std::vector<ShapePiece>& out) const = 0;

    void OnShow() final;
    void OnHide() final;

protected:
    // Subclasses call this whenever what `Describe` gives changes.
    void ShapeChanged();

private:
    friend struct detail::PhysicsImpl;
    detail::ColliderNode* node_ = nullptr;
    bool trigger_ = false;
    Vec2 offset_;
    unsigned shapeVersion_ = 0;
};

}  // namespace engine
