// Bodies and colliders joining and leaving the Box2D world: made when their
// components come on, taken apart when they go off or are destroyed.
#include <algorithm>

#include "engine/GameObject.h"
#include "engine/physics/PhysicsInternal.h"

namespace engine::detail {

namespace {

b2BodyType ToB2Type(BodyType t) {
    switch (t) {
        case BodyType::Static: return b2_staticBody;
        case BodyType::Kinematic: return b2_kinematicBody;
        case BodyType::Dynamic: break;
    }
    // Dynamic breaks out to this line, so a value outside the three cases also becomes a dynamic
    // body.
    return b2_dynamicBody;
}

// Binary search for the first id not below the new one, so the list must already be ascending: 8
// put into 3, 7, 9 lands before 9. Walks over the list then run in id order whatever the order of
// registration.
template <class Vec, class Node>
void InsertById(Vec& list, std::unique_ptr<Node> node) {
    const uint64_t id = node->id;
    auto at = std::lower_bound(list.begin(), list.end(), id,
                               [](const std::unique_ptr<Node>& n, uint64_t key) { return n->id < key; });
    list.insert(at, std::move(node));
}

}  // namespace

void PhysicsImpl::RegisterBody(PhysicsBody& body) {
    if (body.node_) return;
    auto node = std::make_unique<BodyNode>();
    node->impl = this;
    node->owner = &body;
    node->id = body.InstanceId();
    const Transform& t = body.transform();
    const Vec3 p = t.position();
    b2BodyDef def;
    def.type = ToB2Type(body.type_);
    def.position = {p.x, p.y};
    def.angle = t.rotation() * kDeg2Rad;
    if (body.type_ != BodyType::Static) {
        def.linearVelocity = detail::ToB2(body.velocity_);
        def.angularVelocity = body.angularVelocity_ * kDeg2Rad;
    }
    def.linearDamping = body.linearDamping_;
    def.angularDamping = body.angularDamping_;
    def.fixedRotation = (body.constraints_ & BodyConstraints::FreezeRotation) != 0;
    def.userData.pointer = reinterpret_cast<uintptr_t>(node.get());
    node->body = world.CreateBody(&def);
    // Recording the pose and stamp given to Box2D keeps SyncBodyPose from taking the starting pose
    // of a root body for a move made by the game.
    node->syncedPos = def.position;
    node->syncedAngle = def.angle;
    node->stepStart = def.position;
    node->stamp = t.moveStamp();
    node->stampValid = true;
    body.node_ = node.get();
    ApplyMass(*node);
    InsertById(bodies, std::move(node));
    // Colliders of this object and its children may move with it now.
    structureDirty = true;
    for (Collider* c : body.gameObject().GetComponentsInChildren<Collider>(true))
        if (c->node_) {
            // Set before Touch, since SyncCollider looks for a host again only when this flag is
            // up or the parent changed.
            c->node_->hostDirty = true;
            Touch(*c->node_);
        }
}

// Brings one collider's host, layer and shape up to date at once, but not its pose. While events
// are being dispatched only the dirty flag is left, and a later SyncStructure or SyncAll does the
// work.
void PhysicsImpl::Touch(ColliderNode& n) {
    structureDirty = true;
    if (dispatchDepth > 0 || !n.owner || n.pendingRemoval || !n.owner->IsAlive()) return;
    SyncCollider(n, false);
    if (n.host && n.host->massDirty) ApplyMass(*n.host);
}

// The velocities are read back before the body goes, so that RegisterBody can start its successor
// with them.
void PhysicsImpl::UnregisterBody(PhysicsBody& body) {
    BodyNode* n = body.node_;
    if (!n) return;
    body.velocity_ = FromB2(n->body->GetLinearVelocity());
    body.angularVelocity_ = n->body->GetAngularVelocity() * kRad2Deg;
    DestroyBodyNode(n);
}

// Fixtures go before the body, because Box2D frees a body's fixtures with it and the colliders
// would keep dangling pointers. Erasing the list entry frees n, so nothing may use it after that.
void PhysicsImpl::DestroyBodyNode(BodyNode* n) {
    for (auto& c : colliders)
        if (c->host == n) {
            DestroyFixtures(*c);
            c->host = nullptr;
            c->hostDirty = true;
        }
    world.DestroyBody(n->body);
    if (n->owner) n->owner->node_ = nullptr;
    std::erase_if(bodies, [n](const std::unique_ptr<BodyNode>& b) { return b.get() == n; });
    structureDirty = true;
}

void PhysicsImpl::RegisterCollider(Collider& collider) {
    if (ColliderNode* n = collider.node_) {
        // Switched back on before its queued removal was carried out: the node stays, marked to be
        // registered again.
        if (n->pendingRemoval) n->reRegister = true;
        return;
    }
    auto node = std::make_unique<ColliderNode>();
    node->impl = this;
    node->owner = &collider;
    node->id = collider.id();
    node->layer = collider.gameObject().layer();
    node->cachedParent = collider.transform().parent();
    ColliderNode* raw = node.get();
    collider.node_ = raw;
    InsertById(colliders, std::move(node));
    Touch(*raw);
}

void PhysicsImpl::UnregisterCollider(Collider& collider) {
    ColliderNode* n = collider.node_;
    if (!n) return;
    if (n->pendingRemoval) {
        n->reRegister = false;
        return;
    }
    // During dispatch the node is only queued, and its contacts are not ended here.
    if (dispatchDepth > 0) {
        n->pendingRemoval = true;
        pendingRemovals.push_back(n);
        return;
    }
    EndContactsOf({n});
}

// Cuts the links between component and node both ways, so it works even when the node must outlive
// the collider. A null owner is what makes the sync loops pass over such a node.
void PhysicsImpl::ForgetCollider(Collider& collider) {
    ColliderNode* n = collider.node_;
    if (!n) return;
    collider.node_ = nullptr;
    n->owner = nullptr;
    DestroyFixtures(*n);
    if (n->ownBody) {
        world.DestroyBody(n->ownBody);
        n->ownBody = nullptr;
    }
    if (dispatchDepth > 0) {  // a batch still refers to the node: drop it afterwards
        if (!n->pendingRemoval) {
            n->pendingRemoval = true;
            pendingRemovals.push_back(n);
        }
        return;
    }
    // Pairs and the removal queue hold raw pointers, so they are cleared before the last erase
    // frees the node.
    std::erase_if(pairs, [n](const Pair& p) { return p.trigger == n || p.other == n; });
    std::erase(pendingRemovals, n);
    std::erase_if(colliders, [n](const std::unique_ptr<ColliderNode>& c) { return c.get() == n; });
}

}  // namespace engine::detail
