// Overlap, ray and line queries, and the list of colliders on a mask.
#include <algorithm>

#include "engine/World.h"
#include "engine/physics/PhysicsInternal.h"

namespace engine {

using detail::QueryFn;
using detail::RayFn;

namespace detail {

int PhysicsImpl::LayerOf(const ColliderNode& n) const {
    return layersCopiedAt == World::LayerChanges() ? n.layer : n.owner->layer();
}

}  // namespace detail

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
            if (b2TestOverlap(&circle, 0, f->GetShape(), i, identity, f->GetBody()->GetTransform())) {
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

}  // namespace engine
