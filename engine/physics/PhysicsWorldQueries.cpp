// Overlap, ray and line queries, and the list of colliders on a mask.
#include <algorithm>

#include "engine/World.h"
#include "engine/physics/PhysicsInternal.h"

namespace engine {

using detail::QueryFn;

namespace detail {

int PhysicsImpl::LayerOf(const ColliderNode& n) const {
    return layersCopiedAt == World::LayerChanges() ? n.layer : n.owner->layer();
}

}  // namespace detail

namespace {

// Whether the query circle overlaps piece `child` of the fixture. Circles
// (most of a battle: zombies, pickups, magnets) by their centres' distance;
// every other shape through Box2D's general test.
bool OverlapsCircle(const b2CircleShape& circle, const b2Fixture& f, int32 child, const b2Transform& identity) {
    const b2Shape* shape = f.GetShape();
    const b2Transform& xf = f.GetBody()->GetTransform();
    if (shape->GetType() == b2Shape::e_circle) {
        const auto* other = static_cast<const b2CircleShape*>(shape);
        const b2Vec2 d = b2Mul(xf, other->m_p) - circle.m_p;
        const float reach = circle.m_radius + other->m_radius;
        // Touching counts, within the tolerance Box2D's own test allows.
        const float limit = reach + 10.0f * b2_epsilon;
        return b2Dot(d, d) < limit * limit;
    }
    return b2TestOverlap(&circle, 0, shape, child, identity, xf);
}

// A ray cast over the world's broad phase that asks `accept` about each
// fixture before testing its shape, then reports hits as b2World::RayCast
// does (the report's answer clips the ray: 0 ends it, the fraction shortens
// it, -1 goes on).
template <class Accept, class Report>
struct MaskedRay {
    Accept accept;
    Report report;
    const b2BroadPhase* broadPhase = nullptr;
    MaskedRay(Accept a, Report r) : accept(std::move(a)), report(std::move(r)) {}

    void Cast(const b2World& world, b2Vec2 from, b2Vec2 to) {
        broadPhase = &world.GetContactManager().m_broadPhase;
        b2RayCastInput input;
        input.maxFraction = 1.0f;
        input.p1 = from;
        input.p2 = to;
        broadPhase->RayCast(this, input);
    }
    // Called by the broad phase for each proxy whose box the ray crosses.
    float RayCastCallback(const b2RayCastInput& input, int32 proxyId) {
        auto* proxy = static_cast<b2FixtureProxy*>(broadPhase->GetUserData(proxyId));
        b2Fixture* fixture = proxy->fixture;
        if (!accept(fixture)) return -1.0f;
        b2RayCastOutput output;
        if (!fixture->RayCast(&output, input, proxy->childIndex)) return input.maxFraction;
        const float fraction = output.fraction;
        const b2Vec2 point = (1.0f - fraction) * input.p1 + fraction * input.p2;
        return report(fixture, point, output.normal, fraction);
    }
};

}  // namespace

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
    // Each collider is listed once: after one of its pieces hits, the others
    // are not tested.
    const uint64_t mark = ++w.queryMark;
    const float r2 = radius * radius;
    QueryFn query([&](b2Fixture* f) {
        detail::ColliderNode* n = detail::PhysicsImpl::NodeOf(f);
        // The cheap rejections first: the mask, then the state.
        if (!n || !n->owner || !LayerInMask(w.LayerOf(*n), mask) || n->queryMark == mark || !w.Queryable(*n))
            return true;
        for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) {
            // The piece's (slightly enlarged) box out of reach: no exact test.
            const b2AABB& a = f->GetAABB(i);
            const float dx = std::max({a.lowerBound.x - center.x, 0.0f, center.x - a.upperBound.x});
            const float dy = std::max({a.lowerBound.y - center.y, 0.0f, center.y - a.upperBound.y});
            if (dx * dx + dy * dy > r2) continue;
            if (OverlapsCircle(circle, *f, i, identity)) {
                n->queryMark = mark;
                found.push_back(n);
                break;
            }
        }
        return true;
    });
    b2AABB box{{center.x - radius, center.y - radius}, {center.x + radius, center.y + radius}};
    w.world.QueryAABB(&query, box);
    std::sort(found.begin(), found.end(), [](const auto* a, const auto* b) { return a->id < b->id; });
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
        return n && n->owner && LayerInMask(w.LayerOf(*n), mask) && w.Queryable(*n);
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
    // Straight through the broad phase, so a collider off the mask is
    // passed over before its exact shape is tested: a sight line across a
    // crowd of zombies then costs the walls it meets, not the crowd.
    MaskedRay ray([&](b2Fixture* f) { return usable(detail::PhysicsImpl::NodeOf(f)); },
                  [&](b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) -> float {
                      detail::ColliderNode* n = detail::PhysicsImpl::NodeOf(f);
                      if (fraction < bestFraction || (fraction == bestFraction && n->id < best->id)) {
                          best = n;
                          bestFraction = fraction;
                          bestPoint = point;
                          bestNormal = normal;
                      }
                      return fraction;
                  });
    ray.Cast(w.world, o, detail::ToB2(end));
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

bool PhysicsWorld::LineBlocked(Vec2 from, Vec2 to, LayerMask mask) {
    detail::PhysicsImpl& w = *impl_;
    w.SyncStructure();
    auto usable = [&](b2Fixture* f) {
        const detail::ColliderNode* n = detail::PhysicsImpl::NodeOf(f);
        return n && n->owner && LayerInMask(w.LayerOf(*n), mask) && w.Queryable(*n);
    };
    const b2Vec2 o = detail::ToB2(from);
    if ((to - from).Length() >= 1e-6f) {
        bool hit = false;
        // Any crossing will do: the first one ends the walk.
        MaskedRay ray(usable, [&](b2Fixture*, const b2Vec2&, const b2Vec2&, float) -> float {
            hit = true;
            return 0.0f;
        });
        ray.Cast(w.world, o, detail::ToB2(to));
        if (hit) return true;
    }
    // Nothing crossed: blocked only when the line starts inside a collider.
    bool inside = false;
    QueryFn query([&](b2Fixture* f) {
        if (!usable(f) || !f->TestPoint(o)) return true;
        inside = true;
        return false;
    });
    w.world.QueryAABB(&query, b2AABB{{o.x - 1e-4f, o.y - 1e-4f}, {o.x + 1e-4f, o.y + 1e-4f}});
    return inside;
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

}  // namespace engine
