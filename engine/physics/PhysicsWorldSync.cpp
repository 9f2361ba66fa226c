// Keeping Box2D and the scene in step: transforms written by the game move
// bodies and static colliders before a step, shapes are rebuilt when a
// collider or its frame changed, and bodies write their poses back after it.
#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/physics/PhysicsInternal.h"

namespace engine::detail {

// The tolerance grows with the values compared: at eps 1e-5, two numbers near 100 may differ by
// about 0.002, two near zero by about 0.00001. A NaN compares as not near, which leads
// SyncCollider to rebuild.
bool Affine2::Near(const Affine2& o, float eps) const {
    auto close = [eps](float x, float y) { return std::fabs(x - y) <= eps * (1 + std::fabs(x) + std::fabs(y)); };
    return close(a, o.a) && close(b, o.b) && close(c, o.c) && close(d, o.d) && close(tx, o.tx) && close(ty, o.ty);
}

// Multiplies the local matrices from the object up to its root, parent on the left. (a, b) is
// where the x axis goes and (c, d) the y axis: scale (2, 1) turned by 90 degrees gives (0, 2) and
// (-1, 0). The full matrix also keeps the shear of a rotated child under an unevenly scaled
// parent, which a position, angle and scale would lose.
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

// The order matters: components no longer alive are dropped first, since the later steps read
// through their owners, and masses come last because rebuilding fixtures marks hosts dirty. The
// dead are gathered in separate lists because DestroyBodyNode erases from the list being walked.
void PhysicsImpl::SyncAll() {
    std::vector<ColliderNode*> dead;
    for (auto& n : colliders)
        if (n->owner && !n->pendingRemoval && !n->owner->IsAlive()) dead.push_back(n.get());
    if (!dead.empty()) EndContactsOf(std::move(dead));
    std::vector<BodyNode*> deadBodies;
    for (auto& b : bodies)
        if (!b->owner->IsAlive()) deadBodies.push_back(b.get());
    for (BodyNode* b : deadBodies) DestroyBodyNode(b);

    // Box2D keeps the filter decision of an existing contact until its fixture is refiltered, so a
    // changed layer table has to be pushed to every fixture.
    if (layers.version() != seenLayersVersion || refilterAll) {
        for (auto& n : colliders)
            for (b2Fixture* f : n->fixtures) f->Refilter();
        seenLayersVersion = layers.version();
        refilterAll = false;
    }
    for (auto& b : bodies) SyncBodyPose(*b);
    // Read before the layers are copied: if one changes during the loop, the counter no longer
    // matches and LayerOf asks the owner instead of using the copy.
    layersCopiedAt = World::LayerChanges();
    for (auto& n : colliders)
        if (n->owner && !n->pendingRemoval) SyncCollider(*n, true);
    for (auto& b : bodies)
        if (b->massDirty) ApplyMass(*b);
    structureDirty = false;
}

// The light version for queries between steps: hosts, layers, shapes and masses are refreshed, but
// a collider that merely moved stays where it is until SyncAll. During dispatch it does nothing
// and leaves the flag up.
void PhysicsImpl::SyncStructure() {
    if (!structureDirty || dispatchDepth > 0) return;
    layersCopiedAt = World::LayerChanges();
    for (auto& n : colliders)
        if (n->owner && !n->pendingRemoval && n->owner->IsAlive()) SyncCollider(*n, false);
    for (auto& b : bodies)
        if (b->massDirty) ApplyMass(*b);
    structureDirty = false;
}

void PhysicsImpl::SyncBodyPose(BodyNode& n) {
    const Transform& t = n.owner->transform();
    const bool root = t.parent() == nullptr;
    // Only a root can trust its stamp; a child's world pose also depends on its ancestors, so it
    // is worked out each time.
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
    // A root's values are compared exactly. A child's pass through its parents' arithmetic, so
    // rounding is forgiven: a drift of 0.000005 squares to 2.5e-11, under the 1e-10 limit, and
    // does not move the body.
    const bool moved = root ? (p != n.syncedPos || angle != n.syncedAngle)
                            : ((p - n.syncedPos).LengthSquared() > 1e-10f || std::fabs(angle - n.syncedAngle) > 1e-6f);
    if (!moved) return;
    n.body->SetTransform(p, angle);
    // SetTransform does not wake a sleeping body, which would otherwise hang at its new place.
    if (n.body->GetType() != b2_staticBody) n.body->SetAwake(true);
    n.syncedPos = p;
    n.syncedAngle = angle;
}

// The host is the nearest registered body on the object itself or an ancestor; a body component
// without a node is passed over.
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
    // Done while n.host is still the old one, so that the old host is the one marked for a new
    // mass.
    DestroyFixtures(n);
    n.host = found;
    if (found && n.ownBody) {
        world.DestroyBody(n.ownBody);
        n.ownBody = nullptr;
    }
    // The cached frame was measured against the former host.
    n.frameStampValid = false;
}

// Gives the matrix from collider space to the space of its body, by undoing the body's position
// and rotation. Scale stays in it, as Box2D bodies have none. With the host at (3, 0) turned 90
// degrees and the collider at (3, 2), the offset (0, 2) becomes (2, 0). When unchanged comes back
// true, hostPos and hostAngle are left unwritten.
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

// With poses false it stops early unless the shape has to be built, so moves are not followed.
// With poses true, a collider on its own static body is moved by SetTransform alone; position and
// rotation cancel out of its frame, so only a change such as scale rebuilds it.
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
            // A new body has no fixtures, so a build is forced even when the frame is unchanged.
            n.built = false;
        } else if (poses && !unchanged &&
                   (n.ownBody->GetPosition() != hostPos || n.ownBody->GetAngle() != hostAngle)) {
            n.ownBody->SetTransform(hostPos, hostAngle);
        }
    }
    // The comparison is with the frame the fixtures were built from, not the last one seen, so
    // small changes add up until they cause a rebuild.
    if (needsShape || !n.built || (!unchanged && !frame.Near(n.builtFrame, 1e-5f))) BuildFixtures(n, frame);
}

void PhysicsImpl::DestroyFixtures(ColliderNode& n) {
    for (b2Fixture* f : n.fixtures) f->GetBody()->DestroyFixture(f);
    // Box2D recomputes the body's mass from density when a fixture goes, so ApplyMass has to set
    // the component's mass again.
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
    // The lengths of the two axes are the scales. A circle cannot become an ellipse, so it takes
    // the larger: scale (2, 3) turns radius 0.5 into 1.5.
    const float sx = std::hypot(frame.a, frame.b), sy = std::hypot(frame.c, frame.d);
    const float radiusScale = std::max(sx, sy);
    b2FixtureDef fd;
    fd.isSensor = c.trigger_;
    // Equal density makes area decide how the pieces share the mass; ApplyMass then scales the
    // total.
    fd.density = 1.0f;
    fd.friction = 0.4f;
    fd.restitution = 0.0f;
    fd.userData.pointer = reinterpret_cast<uintptr_t>(&n);
    for (const ShapePiece& piece : pieces) {
        switch (piece.kind) {
            case ShapePiece::Kind::Circle: {
                const float r = piece.radius * radiusScale;
                // Written as a negation so that a NaN radius is dropped too.
                if (!(r > 1e-4f)) break;
                b2CircleShape s;
                s.m_p = ToB2(frame.Apply(piece.center));
                s.m_radius = r;
                fd.shape = &s;
                // CreateFixture clones the shape, so the local one may go out of scope and fd can
                // be reused.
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
                // Twice the signed area: the unit square sums to 2. The sign depends on winding,
                // hence the fabs below.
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
    // Set even when every piece was dropped, so an unusable shape is not retried until something
    // changes.
    n.built = true;
    n.builtTrigger = c.trigger_;
    n.builtVersion = c.shapeVersion_;
    n.builtFrame = frame;
    if (n.host) n.host->massDirty = true;
}

// Box2D first derives mass, centre and inertia from the fixtures, then the inertia is scaled to
// the wanted mass: 4 with inertia 10, set to 2, gives inertia 5 about the same centre. With no
// mass or inertia to scale, the centre goes to the body's origin and the inertia is zero.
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
        // WriteBack returns a frozen axis to this position after the step.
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

// Clearing the velocity beforehand is not enough for a frozen axis, since contacts can still push
// the body during the step, so position and velocity are both put back here.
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
    // An unmoved body leaves its transform untouched. Box2D knows nothing of z, so the transform's
    // own is kept.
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
    // Read after the writes above, so that the next SyncBodyPose does not take them for a move by
    // the game.
    n.stamp = t.moveStamp();
    n.stampValid = true;
}

}  // namespace engine::detail
