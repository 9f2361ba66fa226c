#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/physics/PhysicsInternal.h"

namespace engine {

namespace {

// One world per engine; the engine's fixed-step hook owns it, so it goes
// away with the engine (after the engine's objects, whose teardown still
// reaches it).
std::vector<std::pair<const Engine*, PhysicsWorld*>>& Registry() {
    static std::vector<std::pair<const Engine*, PhysicsWorld*>> registry;
    return registry;
}

template <class F>
struct QueryFn : b2QueryCallback {
    F fn;
    explicit QueryFn(F f) : fn(std::move(f)) {}
    bool ReportFixture(b2Fixture* fixture) override { return fn(fixture); }
};
template <class F>
QueryFn(F) -> QueryFn<F>;

template <class F>
struct RayFn : b2RayCastCallback {
    F fn;
    explicit RayFn(F f) : fn(std::move(f)) {}
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
        return fn(fixture, point, normal, fraction);
    }
};
template <class F>
RayFn(F) -> RayFn<F>;

b2BodyType ToB2Type(BodyType t) {
    switch (t) {
        case BodyType::Static: return b2_staticBody;
        case BodyType::Kinematic: return b2_kinematicBody;
        case BodyType::Dynamic: break;
    }
    return b2_dynamicBody;
}

template <class Vec, class Node>
void InsertById(Vec& list, std::unique_ptr<Node> node) {
    const uint64_t id = node->id;
    auto at = std::lower_bound(list.begin(), list.end(), id,
                               [](const std::unique_ptr<Node>& n, uint64_t key) { return n->id < key; });
    list.insert(at, std::move(node));
}

bool PairLess(const detail::Pair& a, const detail::Pair& b) {
    if (a.trigger->id != b.trigger->id) return a.trigger->id < b.trigger->id;
    return a.other->id < b.other->id;
}

}  // namespace

namespace detail {

bool Affine2::Near(const Affine2& o, float eps) const {
    auto close = [eps](float x, float y) { return std::fabs(x - y) <= eps * (1 + std::fabs(x) + std::fabs(y)); };
    return close(a, o.a) && close(b, o.b) && close(c, o.c) && close(d, o.d) && close(tx, o.tx) && close(ty, o.ty);
}

Affine2 WorldAffine(const Transform& t) {
    auto local = [](const Transform& x) {
        const float r = x.localRotation() * kDeg2Rad;
        const float cs = std::cos(r), sn = std::sin(r);
        const Vec3 s = x.localScale();
        const Vec3 p = x.localPosition();
        return Affine2{cs * s.x, sn * s.x, -sn * s.y, cs * s.y, p.x, p.y};
    };
    Affine2 m = local(t);
    for (const Transform* p = t.parent(); p; p = p->parent()) {
        const Affine2 q = local(*p);
        m = Affine2{q.a * m.a + q.c * m.b, q.b * m.a + q.d * m.b, q.a * m.c + q.c * m.d,
                    q.b * m.c + q.d * m.d, q.a * m.tx + q.c * m.ty + q.tx, q.b * m.tx + q.d * m.ty + q.ty};
    }
    return m;
}

PhysicsImpl::PhysicsImpl(Engine& e, PhysicsWorld& s) : engine(e), self(s), world(b2Vec2(0, 0)) {
    world.SetContactFilter(this);
    world.SetAllowSleeping(true);
    if (engine.assets().Exists("PhysicsLayers")) {
        if (auto json = engine.assets().LoadJson("PhysicsLayers")) {
            std::string error;
            if (auto table = PhysicsLayers::FromJson(*json, &error))
                layers = std::move(*table);
            else
                Log::Error("Asset 'PhysicsLayers': " + error);
        }
    }
    seenLayersVersion = layers.version();
}

PhysicsImpl::~PhysicsImpl() {
    // Components outlive the world only when the engine is torn down in an
    // unusual order; cut their links so their destructors do nothing.
    for (auto& n : colliders)
        if (n->owner) n->owner->node_ = nullptr;
    for (auto& n : bodies)
        if (n->owner) n->owner->node_ = nullptr;
}

bool PhysicsImpl::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    if (a->IsSensor() || b->IsSensor()) return false;
    const ColliderNode* na = NodeOf(a);
    const ColliderNode* nb = NodeOf(b);
    if (!na || !nb) return true;
    return layers.Collide(na->layer, nb->layer);
}

bool PhysicsImpl::Live(const ColliderNode& n) const {
    return n.owner && !n.pendingRemoval && n.owner->isActiveAndEnabled();
}

bool PhysicsImpl::Queryable(const ColliderNode& n) const { return Live(n) && !n.fixtures.empty(); }

// ---- Registration ----------------------------------------------------------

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
            c->node_->hostDirty = true;
            Touch(*c->node_);
        }
}

void PhysicsImpl::Touch(ColliderNode& n) {
    structureDirty = true;
    if (dispatchDepth > 0 || !n.owner || n.pendingRemoval || !n.owner->IsAlive()) return;
    SyncCollider(n, false);
    if (n.host && n.host->massDirty) ApplyMass(*n.host);
}

void PhysicsImpl::UnregisterBody(PhysicsBody& body) {
    BodyNode* n = body.node_;
    if (!n) return;
    body.velocity_ = FromB2(n->body->GetLinearVelocity());
    body.angularVelocity_ = n->body->GetAngularVelocity() * kRad2Deg;
    DestroyBodyNode(n);
}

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
    if (dispatchDepth > 0) {
        n->pendingRemoval = true;
        pendingRemovals.push_back(n);
        return;
    }
    EndContactsOf({n});
}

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
    std::erase_if(pairs, [n](const Pair& p) { return p.trigger == n || p.other == n; });
    std::erase(pendingRemovals, n);
    std::erase_if(colliders, [n](const std::unique_ptr<ColliderNode>& c) { return c.get() == n; });
}

// ---- Contact ends of removed colliders -------------------------------------

void PhysicsImpl::EndContactsOf(std::vector<ColliderNode*> removed) {
    std::sort(removed.begin(), removed.end(), [](const ColliderNode* a, const ColliderNode* b) { return a->id < b->id; });
    for (ColliderNode* n : removed) {
        n->pendingRemoval = true;
        DestroyFixtures(*n);
        if (n->ownBody) {
            world.DestroyBody(n->ownBody);
            n->ownBody = nullptr;
        }
    }
    auto involved = [&removed](const Pair& p) {
        return std::find(removed.begin(), removed.end(), p.trigger) != removed.end() ||
               std::find(removed.begin(), removed.end(), p.other) != removed.end();
    };
    std::vector<Pair> ends;
    for (const Pair& p : pairs)
        if (involved(p) && p.announced && p.trigger->owner && p.other->owner) ends.push_back(p);
    std::erase_if(pairs, involved);
    // The nodes stay alive while their ends are delivered (handlers get the
    // collider, dead or switched off), then go.
    DispatchEnds(std::move(ends));
    for (ColliderNode* n : removed) {
        Collider* owner = n->owner;
        const bool again = n->reRegister && owner && owner->isActiveAndEnabled();
        if (owner) owner->node_ = nullptr;
        std::erase(pendingRemovals, n);
        std::erase_if(colliders, [n](const std::unique_ptr<ColliderNode>& c) { return c.get() == n; });
        if (again) RegisterCollider(*owner);
    }
    structureDirty = true;
}

void PhysicsImpl::DispatchEnds(std::vector<Pair> ends) {
    if (!ends.empty()) {
        ++dispatchDepth;
        for (const Pair& p : ends)
            if (p.other->owner) Deliver(ContactKind::End, *p.trigger, *p.other->owner);
        --dispatchDepth;
    }
    ProcessPendingRemovals();
}

void PhysicsImpl::ProcessPendingRemovals() {
    while (dispatchDepth == 0 && !pendingRemovals.empty()) {
        std::vector<ColliderNode*> list = std::move(pendingRemovals);
        pendingRemovals.clear();
        std::vector<ColliderNode*> forgotten;
        std::erase_if(list, [&](ColliderNode* n) {
            if (n->owner) return false;
            forgotten.push_back(n);
            return true;
        });
        for (ColliderNode* n : forgotten) {
            std::erase_if(pairs, [n](const Pair& p) { return p.trigger == n || p.other == n; });
            std::erase_if(colliders, [n](const std::unique_ptr<ColliderNode>& c) { return c.get() == n; });
        }
        if (!list.empty()) EndContactsOf(std::move(list));
    }
}

void PhysicsImpl::Deliver(ContactKind kind, ColliderNode& trigger, Collider& other) {
    Collider* t = trigger.owner;
    if (!t) return;
    std::vector<Component*> receivers;
    for (const auto& c : t->gameObject().components()) receivers.push_back(c.get());
    for (Component* c : receivers) {
        if (!c->created() || !c->isActiveAndEnabled()) continue;
        const char* what = kind == ContactKind::Begin ? "OnContactBegin"
                           : kind == ContactKind::Stay ? "OnContactStay"
                                                       : "OnContactEnd";
        try {
            switch (kind) {
                case ContactKind::Begin: c->OnContactBegin(other); break;
                case ContactKind::Stay: c->OnContactStay(other); break;
                case ContactKind::End: c->OnContactEnd(other); break;
            }
        } catch (const std::exception& e) {
            Log::Error(std::string("Exception in ") + what + " of " + c->TypeName() + " on '" + c->name() + "': " + e.what());
        } catch (...) {
            Log::Error(std::string("Exception in ") + what + " of " + c->TypeName() + " on '" + c->name() + "'");
        }
    }
}

// ---- Sync ------------------------------------------------------------------

void PhysicsImpl::SyncAll() {
    std::vector<ColliderNode*> dead;
    for (auto& n : colliders)
        if (n->owner && !n->pendingRemoval && !n->owner->IsAlive()) dead.push_back(n.get());
    if (!dead.empty()) EndContactsOf(std::move(dead));
    std::vector<BodyNode*> deadBodies;
    for (auto& b : bodies)
        if (!b->owner->IsAlive()) deadBodies.push_back(b.get());
    for (BodyNode* b : deadBodies) DestroyBodyNode(b);

    if (layers.version() != seenLayersVersion || refilterAll) {
        for (auto& n : colliders)
            for (b2Fixture* f : n->fixtures) f->Refilter();
        seenLayersVersion = layers.version();
        refilterAll = false;
    }
    for (auto& b : bodies) SyncBodyPose(*b);
    for (auto& n : colliders)
        if (n->owner && !n->pendingRemoval) SyncCollider(*n, true);
    for (auto& b : bodies)
        if (b->massDirty) ApplyMass(*b);
    structureDirty = false;
}

void PhysicsImpl::SyncStructure() {
    if (!structureDirty || dispatchDepth > 0) return;
    for (auto& n : colliders)
        if (n->owner && !n->pendingRemoval && n->owner->IsAlive()) SyncCollider(*n, false);
    for (auto& b : bodies)
        if (b->massDirty) ApplyMass(*b);
    structureDirty = false;
}

void PhysicsImpl::SyncBodyPose(BodyNode& n) {
    const Transform& t = n.owner->transform();
    const bool root = t.parent() == nullptr;
    if (root && n.stampValid && t.moveStamp() == n.stamp) return;
    b2Vec2 p;
    float angle;
    if (root) {
        const Vec3 lp = t.localPosition();
        p = {lp.x, lp.y};
        angle = t.localRotation() * kDeg2Rad;
    } else {
        const Vec3 wp = t.position();
        p = {wp.x, wp.y};
        angle = t.rotation() * kDeg2Rad;
    }
    n.stamp = t.moveStamp();
    n.stampValid = true;
    const bool moved = root ? (p != n.syncedPos || angle != n.syncedAngle)
                            : ((p - n.syncedPos).LengthSquared() > 1e-10f || std::fabs(angle - n.syncedAngle) > 1e-6f);
    if (!moved) return;
    n.body->SetTransform(p, angle);
    if (n.body->GetType() != b2_staticBody) n.body->SetAwake(true);
    n.syncedPos = p;
    n.syncedAngle = angle;
}

void PhysicsImpl::ResolveHost(ColliderNode& n) {
    n.hostDirty = false;
    BodyNode* found = nullptr;
    for (const Transform* x = &n.owner->transform(); x && !found; x = x->parent())
        for (PhysicsBody* b : x->gameObject().GetComponents<PhysicsBody>())
            if (b->node_) {
                found = b->node_;
                break;
            }
    if (found == n.host) return;
    DestroyFixtures(n);
    n.host = found;
    if (found && n.ownBody) {
        world.DestroyBody(n.ownBody);
        n.ownBody = nullptr;
    }
    n.frameStampValid = false;
}

Affine2 PhysicsImpl::FrameOf(ColliderNode& n, bool* unchanged, b2Vec2* hostPos, float* hostAngle) {
    const Transform& ct = n.owner->transform();
    const Transform& ht = n.host ? n.host->owner->transform() : ct;
    const bool own = &ht == &ct;
    *unchanged = false;
    if (own && !ct.parent() && n.frameStampValid && ct.moveStamp() == n.frameStamp) {
        *unchanged = true;
        return n.builtFrame;
    }
    const Affine2 m = WorldAffine(ct);
    b2Vec2 p;
    float angle;
    if (own) {
        p = {m.tx, m.ty};
        angle = ct.rotation() * kDeg2Rad;
    } else {
        const Vec3 hp = ht.position();
        p = {hp.x, hp.y};
        angle = ht.rotation() * kDeg2Rad;
    }
    *hostPos = p;
    *hostAngle = angle;
    const float cs = std::cos(-angle), sn = std::sin(-angle);
    Affine2 f;
    f.a = cs * m.a - sn * m.b;
    f.b = sn * m.a + cs * m.b;
    f.c = cs * m.c - sn * m.d;
    f.d = sn * m.c + cs * m.d;
    const float dx = m.tx - p.x, dy = m.ty - p.y;
    f.tx = cs * dx - sn * dy;
    f.ty = sn * dx + cs * dy;
    n.frameStamp = ct.moveStamp();
    n.frameStampValid = own && !ct.parent();
    return f;
}

void PhysicsImpl::SyncCollider(ColliderNode& n, bool poses) {
    Collider& c = *n.owner;
    const Transform& t = c.transform();
    if (t.parent() != n.cachedParent) {
        n.cachedParent = t.parent();
        n.hostDirty = true;
    }
    if (n.hostDirty) ResolveHost(n);
    const int layer = c.gameObject().layer();
    if (layer != n.layer) {
        n.layer = layer;
        for (b2Fixture* f : n.fixtures) f->Refilter();
    }
    const bool needsShape = !n.built || n.builtVersion != c.shapeVersion_ || n.builtTrigger != c.trigger_;
    if (!poses && !needsShape) return;

    bool unchanged = false;
    b2Vec2 hostPos{0, 0};
    float hostAngle = 0;
    const Affine2 frame = FrameOf(n, &unchanged, &hostPos, &hostAngle);
    if (!n.host) {
        if (!n.ownBody) {
            b2BodyDef def;
            def.type = b2_staticBody;
            def.position = hostPos;
            def.angle = hostAngle;
            if (unchanged) {  // a root that never moved: its pose is its local one
                def.position = {t.localPosition().x, t.localPosition().y};
                def.angle = t.localRotation() * kDeg2Rad;
            }
            n.ownBody = world.CreateBody(&def);
            n.built = false;
        } else if (poses && !unchanged &&
                   (n.ownBody->GetPosition() != hostPos || n.ownBody->GetAngle() != hostAngle)) {
            n.ownBody->SetTransform(hostPos, hostAngle);
        }
    }
    if (needsShape || !n.built || (!unchanged && !frame.Near(n.builtFrame, 1e-5f))) BuildFixtures(n, frame);
}

void PhysicsImpl::DestroyFixtures(ColliderNode& n) {
    for (b2Fixture* f : n.fixtures) f->GetBody()->DestroyFixture(f);
    if (!n.fixtures.empty() && n.host) n.host->massDirty = true;
    n.fixtures.clear();
    n.built = false;
}

void PhysicsImpl::BuildFixtures(ColliderNode& n, const Affine2& frame) {
    DestroyFixtures(n);
    Collider& c = *n.owner;
    b2Body* body = n.b2();
    std::vector<ShapePiece> pieces;
    c.Describe(pieces);
    const float sx = std::hypot(frame.a, frame.b), sy = std::hypot(frame.c, frame.d);
    const float radiusScale = std::max(sx, sy);
    b2FixtureDef fd;
    fd.isSensor = c.trigger_;
    fd.density = 1.0f;
    fd.friction = 0.4f;
    fd.restitution = 0.0f;
    fd.userData.pointer = reinterpret_cast<uintptr_t>(&n);
    for (const ShapePiece& piece : pieces) {
        switch (piece.kind) {
            case ShapePiece::Kind::Circle: {
                const float r = piece.radius * radiusScale;
                if (!(r > 1e-4f)) break;
                b2CircleShape s;
                s.m_p = ToB2(frame.Apply(piece.center));
                s.m_radius = r;
                fd.shape = &s;
                n.fixtures.push_back(body->CreateFixture(&fd));
                break;
            }
            case ShapePiece::Kind::Polygon: {
                // Box2D welds corners closer than half its slop and turns a
                // degenerate polygon into a unit box: weed them out first.
                std::vector<b2Vec2> pts;
                for (Vec2 p : piece.points) {
                    const b2Vec2 q = ToB2(frame.Apply(p));
                    bool close = false;
                    for (const b2Vec2& k : pts)
                        if (b2DistanceSquared(k, q) < (2 * b2_linearSlop) * (2 * b2_linearSlop)) close = true;
                    if (!close) pts.push_back(q);
                }
                if (pts.size() < 3 || pts.size() > static_cast<size_t>(b2_maxPolygonVertices)) break;
                float area = 0;
                for (size_t i = 0; i < pts.size(); ++i) area += b2Cross(pts[i], pts[(i + 1) % pts.size()]);
                if (std::fabs(0.5f * area) < 1e-5f) break;
                b2PolygonShape s;
                s.Set(pts.data(), static_cast<int32>(pts.size()));
                fd.shape = &s;
                n.fixtures.push_back(body->CreateFixture(&fd));
                break;
            }
            case ShapePiece::Kind::Segment: {
                if (piece.points.size() != 2) break;
                const b2Vec2 a = ToB2(frame.Apply(piece.points[0])), b = ToB2(frame.Apply(piece.points[1]));
                if (b2Distance(a, b) < b2_linearSlop) break;
                b2EdgeShape s;
                s.SetTwoSided(a, b);
                fd.shape = &s;
                n.fixtures.push_back(body->CreateFixture(&fd));
                break;
            }
        }
    }
    n.built = true;
    n.builtTrigger = c.trigger_;
    n.builtVersion = c.shapeVersion_;
    n.builtFrame = frame;
    if (n.host) n.host->massDirty = true;
}

void PhysicsImpl::ApplyMass(BodyNode& n) {
    n.massDirty = false;
    b2Body* body = n.body;
    if (body->GetType() != b2_dynamicBody) return;
    body->ResetMassData();
    b2MassData md;
    body->GetMassData(&md);
    const float mass = n.owner->mass_;
    if (md.mass > 0 && md.I > 0) {
        md.I *= mass / md.mass;
    } else {
        md.center = b2Vec2_zero;
        md.I = 0;
    }
    md.mass = mass;
    body->SetMassData(&md);
}

void PhysicsImpl::PrepareStep() {
    for (auto& b : bodies) {
        b->stepStart = b->body->GetPosition();
        const unsigned frozen = b->owner->constraints_;
        if ((frozen & BodyConstraints::FreezePosition) && b->body->GetType() == b2_dynamicBody) {
            b2Vec2 v = b->body->GetLinearVelocity();
            if (frozen & BodyConstraints::FreezePositionX) v.x = 0;
            if (frozen & BodyConstraints::FreezePositionY) v.y = 0;
            b->body->SetLinearVelocity(v);
        }
    }
}

void PhysicsImpl::WriteBack(BodyNode& n) {
    b2Body* body = n.body;
    if (body->GetType() == b2_staticBody) return;
    b2Vec2 p = body->GetPosition();
    const float angle = body->GetAngle();
    const unsigned frozen = n.owner->constraints_;
    if (frozen & BodyConstraints::FreezePosition) {
        b2Vec2 keep = p;
        b2Vec2 v = body->GetLinearVelocity();
        if (frozen & BodyConstraints::FreezePositionX) {
            keep.x = n.stepStart.x;
            v.x = 0;
        }
        if (frozen & BodyConstraints::FreezePositionY) {
            keep.y = n.stepStart.y;
            v.y = 0;
        }
        if (keep != p) body->SetTransform(keep, angle);
        body->SetLinearVelocity(v);
        p = keep;
    }
    Transform& t = n.owner->transform();
    const bool root = t.parent() == nullptr;
    if (p != n.syncedPos) {
        if (root) {
            t.SetLocalPosition({p.x, p.y, t.localPosition().z});
        } else {
            t.SetPosition({p.x, p.y, t.position().z});
        }
    }
    if (angle != n.syncedAngle) {
        if (root)
            t.SetLocalRotation(angle * kRad2Deg);
        else
            t.SetRotation(angle * kRad2Deg);
    }
    n.syncedPos = p;
    n.syncedAngle = angle;
    n.stamp = t.moveStamp();
    n.stampValid = true;
}

// ---- Trigger contacts ------------------------------------------------------

void PhysicsImpl::ScanTriggers() {
    std::vector<Pair> next;
    next.reserve(pairs.size() + 16);
    std::vector<ColliderNode*> found;
    std::vector<b2AABB> ownBoxes;
    for (auto& holder : colliders) {
        holder->scanLive = Live(*holder);
        holder->object = holder->owner ? &holder->owner->gameObject() : nullptr;
    }
    for (auto& holder : colliders) {
        ColliderNode& n = *holder;
        if (!n.builtTrigger || n.fixtures.empty() || !n.scanLive) continue;
        b2Body* body = n.b2();
        const b2Transform xf = body->GetTransform();
        const b2Vec2 motion = n.host ? xf.p - n.host->stepStart : b2Vec2(0, 0);
        b2AABB box{{0, 0}, {0, 0}};
        bool first = true;
        for (b2Fixture* f : n.fixtures)
            for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) {
                b2AABB a;
                f->GetShape()->ComputeAABB(&a, xf, i);
                if (first)
                    box = a;
                else
                    box.Combine(a);
                first = false;
            }
        // A trigger that moved further than half its size this step is also
        // tested at points along the way, so a fast projectile cannot jump
        // over a thin wall.
        const b2Vec2 size = box.upperBound - box.lowerBound;
        const float extent = std::max(0.5f * std::min(size.x, size.y), 1e-3f);
        const float travelled = motion.Length();
        int samples = 1;
        if (travelled > extent) samples = std::min(8, static_cast<int>(std::ceil(travelled / extent)));
        if (samples > 1) {
            b2AABB back{box.lowerBound - motion, box.upperBound - motion};
            box.Combine(back);
        }
        found.clear();
        ownBoxes.clear();
        for (b2Fixture* own : n.fixtures)
            for (int32 ia = 0; ia < own->GetShape()->GetChildCount(); ++ia) {
                b2AABB a;
                own->GetShape()->ComputeAABB(&a, xf, ia);
                ownBoxes.push_back(a);
            }
        QueryFn query([&](b2Fixture* f) {
            ColliderNode* m = NodeOf(f);
            if (!m || m == &n || !m->scanLive || m->object == n.object) return true;
            if (n.host && m->host == n.host) return true;
            if (!layers.Collide(n.layer, m->layer)) return true;
            if (!found.empty() && found.back() == m) return true;
            const b2Transform xo = f->GetBody()->GetTransform();
            for (int32 ib = 0; ib < f->GetShape()->GetChildCount(); ++ib) {
                const b2AABB other = f->GetAABB(ib);
                size_t box = 0;
                for (b2Fixture* own : n.fixtures)
                    for (int32 ia = 0; ia < own->GetShape()->GetChildCount(); ++ia, ++box)
                        for (int s = 0; s < samples; ++s) {
                            const float back = 1.0f - static_cast<float>(s + 1) / static_cast<float>(samples);
                            const b2Vec2 shift = back * motion;
                            // The boxes first: the exact test only where they meet.
                            const b2AABB moved{ownBoxes[box].lowerBound - shift, ownBoxes[box].upperBound - shift};
                            if (!b2TestOverlap(moved, other)) continue;
                            b2Transform at = xf;
                            at.p = xf.p - shift;
                            if (b2TestOverlap(own->GetShape(), ia, f->GetShape(), ib, at, xo)) {
                                found.push_back(m);
                                return true;
                            }
                        }
            }
            return true;
        });
        world.QueryAABB(&query, box);
        std::sort(found.begin(), found.end(), [](const ColliderNode* a, const ColliderNode* b) { return a->id < b->id; });
        found.erase(std::unique(found.begin(), found.end()), found.end());
        for (ColliderNode* m : found) next.push_back({&n, m, false});
    }

    // What changed since the last step.
    std::vector<Pair> ends;
    std::vector<size_t> begins, stays;
    size_t i = 0, j = 0;
    while (i < pairs.size() || j < next.size()) {
        if (j == next.size() || (i < pairs.size() && PairLess(pairs[i], next[j]))) {
            if (pairs[i].announced) ends.push_back(pairs[i]);
            ++i;
        } else if (i == pairs.size() || PairLess(next[j], pairs[i])) {
            begins.push_back(j++);
        } else {
            next[j].announced = pairs[i].announced;
            (next[j].announced ? stays : begins).push_back(j);
            ++i;
            ++j;
        }
    }
    pairs = std::move(next);

    ++dispatchDepth;
    for (const Pair& p : ends)
        if (p.other->owner) Deliver(ContactKind::End, *p.trigger, *p.other->owner);
    for (size_t k : begins) {
        Pair& p = pairs[k];
        if (!Live(*p.trigger) || !Live(*p.other)) continue;
        p.announced = true;
        Deliver(ContactKind::Begin, *p.trigger, *p.other->owner);
    }
    for (size_t k : stays) {
        Pair& p = pairs[k];
        if (!Live(*p.trigger) || !Live(*p.other)) continue;
        Deliver(ContactKind::Stay, *p.trigger, *p.other->owner);
    }
    --dispatchDepth;
}

}  // namespace detail

// ---- PhysicsWorld ----------------------------------------------------------

PhysicsWorld::PhysicsWorld(Engine& engine) : impl_(std::make_unique<detail::PhysicsImpl>(engine, *this)) {}

PhysicsWorld::~PhysicsWorld() {
    std::erase_if(Registry(), [this](const auto& e) { return e.second == this; });
}

PhysicsWorld& PhysicsWorld::Of(Engine& engine) {
    if (PhysicsWorld* found = Find(engine)) return *found;
    std::shared_ptr<PhysicsWorld> owned(new PhysicsWorld(engine));
    Registry().emplace_back(&engine, owned.get());
    engine.AddHook(FrameHook::FixedStep, [owned] { owned->Step(owned->engine().clock().fixedDeltaTime()); });
    return *owned;
}

PhysicsWorld& PhysicsWorld::Current() { return Of(Engine::Current()); }

PhysicsWorld* PhysicsWorld::Find(const Engine& engine) {
    for (auto& [e, w] : Registry())
        if (e == &engine) return w;
    return nullptr;
}

Engine& PhysicsWorld::engine() const { return impl_->engine; }
PhysicsLayers& PhysicsWorld::layers() { return impl_->layers; }

void PhysicsWorld::SetLayers(PhysicsLayers layers) {
    impl_->layers = std::move(layers);
    impl_->refilterAll = true;
}

Vec2 PhysicsWorld::gravity() const { return detail::FromB2(impl_->world.GetGravity()); }
void PhysicsWorld::SetGravity(Vec2 gravity) { impl_->world.SetGravity(detail::ToB2(gravity)); }

void PhysicsWorld::SetSolverIterations(int velocity, int position) {
    impl_->velocityIterations = std::max(1, velocity);
    impl_->positionIterations = std::max(1, position);
}

std::vector<Collider*> PhysicsWorld::OverlapCircleAll(Vec2 center, float radius, LayerMask mask) {
    std::vector<Collider*> out;
    if (!(radius >= 0)) return out;
    detail::PhysicsImpl& w = *impl_;
    w.SyncStructure();
    b2CircleShape circle;
    circle.m_p = detail::ToB2(center);
    circle.m_radius = radius;
    b2Transform identity;
    identity.SetIdentity();
    std::vector<detail::ColliderNode*> found;
    QueryFn query([&](b2Fixture* f) {
        detail::ColliderNode* n = detail::PhysicsImpl::NodeOf(f);
        if (!n || !w.Queryable(*n) || !LayerInMask(n->owner->layer(), mask)) return true;
        for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i)
            if (b2TestOverlap(&circle, 0, f->GetShape(), i, identity, f->GetBody()->GetTransform())) {
                found.push_back(n);
                break;
            }
        return true;
    });
    b2AABB box{{center.x - radius, center.y - radius}, {center.x + radius, center.y + radius}};
    w.world.QueryAABB(&query, box);
    std::sort(found.begin(), found.end(), [](const auto* a, const auto* b) { return a->id < b->id; });
    found.erase(std::unique(found.begin(), found.end()), found.end());
    out.reserve(found.size());
    for (auto* n : found) out.push_back(n->owner);
    return out;
}

Collider* PhysicsWorld::OverlapCircle(Vec2 center, float radius, LayerMask mask) {
    auto all = OverlapCircleAll(center, radius, mask);
    return all.empty() ? nullptr : all.front();
}

std::optional<RaycastHit> PhysicsWorld::Raycast(Vec2 origin, Vec2 direction, float distance, LayerMask mask) {
    if (!(distance >= 0) || direction.Length() < 1e-6f) return std::nullopt;
    const Vec2 dir = direction / direction.Length();
    detail::PhysicsImpl& w = *impl_;
    w.SyncStructure();
    auto usable = [&](const detail::ColliderNode* n) {
        return n && w.Queryable(*n) && LayerInMask(n->owner->layer(), mask);
    };

    // A ray that starts inside a collider hits it where it starts.
    detail::ColliderNode* inside = nullptr;
    const b2Vec2 o = detail::ToB2(origin);
    QueryFn query([&](b2Fixture* f) {
        detail::ColliderNode* n = detail::PhysicsImpl::NodeOf(f);
        if (!usable(n) || (inside && inside->id <= n->id)) return true;
        if (f->TestPoint(o)) inside = n;
        return true;
    });
    w.world.QueryAABB(&query, b2AABB{{o.x - 1e-4f, o.y - 1e-4f}, {o.x + 1e-4f, o.y + 1e-4f}});
    if (inside) return RaycastHit{inside->owner, origin, -dir, 0, 0};
    if (distance == 0) return std::nullopt;

    const Vec2 end = origin + dir * distance;
    detail::ColliderNode* best = nullptr;
    float bestFraction = 2;
    b2Vec2 bestPoint{0, 0}, bestNormal{0, 0};
    RayFn ray([&](b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) -> float {
        detail::ColliderNode* n = detail::PhysicsImpl::NodeOf(f);
        if (!usable(n)) return -1.0f;  // filter: go on as if it were not there
        if (fraction < bestFraction || (fraction == bestFraction && n->id < best->id)) {
            best = n;
            bestFraction = fraction;
            bestPoint = point;
            bestNormal = normal;
        }
        return fraction;
    });
    w.world.RayCast(&ray, o, detail::ToB2(end));
    if (!best) return std::nullopt;
    return RaycastHit{best->owner, detail::FromB2(bestPoint), detail::FromB2(bestNormal), bestFraction * distance,
                      bestFraction};
}

std::optional<RaycastHit> PhysicsWorld::Linecast(Vec2 from, Vec2 to, LayerMask mask) {
    const Vec2 d = to - from;
    const float length = d.Length();
    if (length < 1e-6f) {
        // A point: only what contains it.
        auto hit = Raycast(from, {1, 0}, 0, mask);
        if (hit) hit->normal = {};
        return hit;
    }
    return Raycast(from, d, length, mask);
}

std::vector<Collider*> PhysicsWorld::Colliders(LayerMask mask, bool includeTriggers) {
    impl_->SyncStructure();
    std::vector<Collider*> out;
    for (auto& n : impl_->colliders) {
        if (!impl_->Live(*n) || !LayerInMask(n->owner->layer(), mask)) continue;
        if (!includeTriggers && n->owner->isTrigger()) continue;
        out.push_back(n->owner);
    }
    return out;
}

void PhysicsWorld::SyncTransforms() {
    if (impl_->dispatchDepth > 0) return;
    impl_->SyncAll();
}

void PhysicsWorld::Step(float dt) {
    detail::PhysicsImpl& w = *impl_;
    if (!(dt > 0) || w.dispatchDepth > 0) return;
    std::vector<std::function<void(float)>> pre;
    for (auto& p : w.preSteps) pre.push_back(p.fn);
    for (auto& fn : pre) fn(dt);
    w.SyncAll();
    w.PrepareStep();
    w.world.Step(dt, w.velocityIterations, w.positionIterations);
    ++w.steps;
    for (auto& b : w.bodies) w.WriteBack(*b);
    w.ScanTriggers();
    w.ProcessPendingRemovals();
}

int PhysicsWorld::AddPreStep(std::function<void(float)> fn) {
    const int id = impl_->nextPreStep++;
    impl_->preSteps.push_back({id, std::move(fn)});
    return id;
}

void PhysicsWorld::RemovePreStep(int id) {
    std::erase_if(impl_->preSteps, [id](const auto& p) { return p.id == id; });
}

bool PhysicsWorld::dispatching() const { return impl_->dispatchDepth > 0; }
uint64_t PhysicsWorld::stepCount() const { return impl_->steps; }
size_t PhysicsWorld::bodyCount() const { return impl_->bodies.size(); }
size_t PhysicsWorld::colliderCount() const { return impl_->colliders.size(); }

size_t PhysicsWorld::triggerContactCount() const {
    size_t n = 0;
    for (const auto& p : impl_->pairs) n += p.announced ? 1 : 0;
    return n;
}

}  // namespace engine
