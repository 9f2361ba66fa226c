/*
 * Ties a collider to its node in the physics world and answers shape queries from the Box2D
 * fixtures held there. OnShow registers it and OnHide unregisters it; while node_ is null, setters
 * only store their value and queries find no shape. With a node, setters report the change through
 * Touch, and queries pass through hasShapes first, which runs SyncStructure before the fixtures
 * are read.
 */
#include "engine/physics/Collider.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/World.h"
#include "engine/physics/PhysicsInternal.h"

namespace engine {

Collider::~Collider() {
    if (node_) node_->impl->ForgetCollider(*this);
}

void Collider::OnShow() { detail::PhysicsImpl::Of(gameObject().world().engine()).RegisterCollider(*this); }

void Collider::OnHide() {
    if (node_) node_->impl->UnregisterCollider(*this);
}

void Collider::ShapeChanged() {
    ++shapeVersion_;
    if (node_) node_->impl->Touch(*node_);
}

void Collider::SetIsTrigger(bool trigger) {
    if (trigger == trigger_) return;
    // shapeVersion_ stays as it is, since the pieces from Describe do not depend on this flag.
    trigger_ = trigger;
    if (node_) node_->impl->Touch(*node_);
}

void Collider::SetOffset(Vec2 offset) {
    if (offset == offset_) return;
    offset_ = offset;
    ShapeChanged();
}

PhysicsBody* Collider::attachedBody() const {
    // Starts at the own object and goes up, passing over bodies that are not simulated.
    for (const Transform* t = &transform(); t; t = t->parent())
        for (PhysicsBody* b : t->gameObject().GetComponents<PhysicsBody>())
            if (b->simulated()) return b;
    return nullptr;
}

bool Collider::hasShapes() const {
    if (!node_) return false;
    node_->impl->SyncStructure();
    return node_ && !node_->fixtures.empty() && !node_->pendingRemoval;
}

Rect Collider::bounds() const {
    const Vec3 p = transform().position();
    Rect none{p.x, p.y, 0, 0};
    if (!hasShapes()) return none;
    b2AABB box{{0, 0}, {0, 0}};
    // The first box replaces the zero box; combining with that would stretch the bounds to the
    // world origin.
    bool first = true;
    for (b2Fixture* f : node_->fixtures)
        for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) {
            b2AABB a;
            f->GetShape()->ComputeAABB(&a, f->GetBody()->GetTransform(), i);
            if (first)
                box = a;
            else
                box.Combine(a);
            first = false;
        }
    return {box.lowerBound.x, box.lowerBound.y, box.upperBound.x - box.lowerBound.x, box.upperBound.y - box.lowerBound.y};
}

bool Collider::OverlapPoint(Vec2 world) const {
    if (!hasShapes()) return false;
    return std::any_of(node_->fixtures.begin(), node_->fixtures.end(),
                       [&](b2Fixture* f) { return f->TestPoint(detail::ToB2(world)); });
}

bool Collider::OverlapCircle(Vec2 center, float radius) const {
    // Written as a negation so that a NaN radius is turned away too.
    if (!hasShapes() || !(radius >= 0)) return false;
    b2CircleShape circle;
    circle.m_p = detail::ToB2(center);
    circle.m_radius = radius;
    b2Transform identity;
    identity.SetIdentity();
    for (b2Fixture* f : node_->fixtures)
        for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i)
            if (b2TestOverlap(&circle, 0, f->GetShape(), i, identity, f->GetBody()->GetTransform())) return true;
    return false;
}

}  // namespace engine
