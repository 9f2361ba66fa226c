// Trigger contacts: the layer's own overlap bookkeeping after each step, the
// begin, stay and end events it gives, and the ends of colliders that go.
#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/physics/PhysicsInternal.h"

namespace engine::detail {

namespace {

// ScanTriggers merges two lists by this order, so both must be sorted by it: (2, 9) comes before
// (3, 1).
bool PairLess(const Pair& a, const Pair& b) {
    if (a.trigger->id != b.trigger->id) return a.trigger->id < b.trigger->id;
    return a.other->id < b.other->id;
}

}  // namespace

// Takes colliders out in a fixed order: shapes, pairs, events, then the nodes themselves. The list
// is held by value, so handlers that queue more removals cannot change it while it is walked.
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
    // An End is owed only where a Begin was delivered and both components still exist; the other
    // pairs go silently.
    for (const Pair& p : pairs)
        if (involved(p) && p.announced && p.trigger->owner && p.other->owner) ends.push_back(p);
    // The pairs leave before delivery, so a handler that asks for the contact count no longer
    // finds them in it.
    std::erase_if(pairs, involved);
    // The nodes stay alive while their ends are delivered (handlers get the
    // collider, dead or switched off), then go.
    DispatchEnds(std::move(ends));
    for (ColliderNode* n : removed) {
        Collider* owner = n->owner;
        // Worked out before the node is freed, because the flag lives in it. Registering comes
        // last, when the owner's old link is cleared.
        const bool again = n->reRegister && owner && owner->isActiveAndEnabled();
        if (owner) owner->node_ = nullptr;
        // Other lists hold plain pointers to the node, so it leaves the queue before it is freed.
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
    // Inside an outer batch the depth is still above 0 and this does nothing; the outermost level
    // empties the queue.
    ProcessPendingRemovals();
}

void PhysicsImpl::ProcessPendingRemovals() {
    // Ending one list's contacts runs handlers that may queue more removals, hence the loop until
    // the queue stays empty.
    while (dispatchDepth == 0 && !pendingRemovals.empty()) {
        std::vector<ColliderNode*> list = std::move(pendingRemovals);
        pendingRemovals.clear();
        std::vector<ColliderNode*> forgotten;
        std::erase_if(list, [&](ColliderNode* n) {
            // Nodes without an owner have no collider to pass to a handler, so they are dropped
            // without events, pairs first because pairs point at nodes.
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

// Only the trigger's object is called. When both sides are triggers the scan lists the pair in
// both directions, and the mirrored entry calls the other object.
void PhysicsImpl::Deliver(ContactKind kind, ColliderNode& trigger, Collider& other) {
    Collider* t = trigger.owner;
    if (!t) return;
    // Components added by a handler come after `n` and hear from the next
    // event on; none is freed before the end of the frame.
    const auto& components = t->gameObject().components();
    const size_t n = components.size();
    // An index survives a reallocation of the list when a handler adds a component, and the second
    // test covers a list that became shorter.
    for (size_t i = 0; i < n && i < components.size(); ++i) {
        Component* c = components[i].get();
        if (!c->created() || !c->isActiveAndEnabled()) continue;
        const char* what = kind == ContactKind::Begin ? "OnContactBegin"
                           : kind == ContactKind::Stay ? "OnContactStay"
                                                       : "OnContactEnd";
        // Caught per component, so the others still hear the event and the caller gets to lower
        // dispatchDepth; left raised, it would make every later Step return at once.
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

// Builds the list of overlapping pairs anew, then compares it with the last one. No handler runs
// until the new list is in place.
void PhysicsImpl::ScanTriggers() {
    std::vector<Pair> next;
    next.reserve(pairs.size() + 16);
    std::vector<ColliderNode*> found;
    std::vector<b2AABB> ownBoxes;
    // Done for all nodes before the first query, since an early trigger can meet a later collider,
    // which would still hold the last step's values.
    for (auto& holder : colliders) {
        holder->scanLive = Live(*holder);
        holder->object = holder->owner ? &holder->owner->gameObject() : nullptr;
    }
    for (auto& holder : colliders) {
        ColliderNode& n = *holder;
        if (!n.builtTrigger || n.fixtures.empty() || !n.scanLive) continue;
        b2Body* body = n.b2();
        const b2Transform xf = body->GetTransform();
        // Measured from the position after teleports, so a teleport is not swept as if it were
        // movement.
        const b2Vec2 motion = n.host ? xf.p - n.host->stepStart : b2Vec2(0, 0);
        // The boxes of its own pieces, and the box around them all.
        ownBoxes.clear();
        for (b2Fixture* own : n.fixtures)
            for (int32 ia = 0; ia < own->GetShape()->GetChildCount(); ++ia) {
                b2AABB a;
                own->GetShape()->ComputeAABB(&a, xf, ia);
                ownBoxes.push_back(a);
            }
        if (ownBoxes.empty()) continue;
        b2AABB box = ownBoxes.front();
        for (size_t k = 1; k < ownBoxes.size(); ++k) box.Combine(ownBoxes[k]);
        // A trigger that moved further than half its size this step is also
        // tested at points along the way, so a fast projectile cannot jump
        // over a thin wall.
        const b2Vec2 size = box.upperBound - box.lowerBound;
        // The lower limit keeps the division below finite for a box with no width or height.
        const float extent = std::max(0.5f * std::min(size.x, size.y), 1e-3f);
        const float travelled = motion.Length();
        int samples = 1;
        // A trigger 0.5 wide and high has extent 0.25: moving 1.0 gives 4 samples. Moving 3.0
        // would need 12 but gets 8, spaced 0.375 apart.
        if (travelled > extent) samples = std::min(8, static_cast<int>(std::ceil(travelled / extent)));
        if (samples > 1) {
            // The query must also cover the starting place, or colliders met early on the path
            // would not be reported.
            b2AABB back{box.lowerBound - motion, box.upperBound - motion};
            box.Combine(back);
        }
        found.clear();
        // Returning true keeps the query going, so a rejected fixture only skips itself.
        QueryFn query([&](b2Fixture* f) {
            ColliderNode* m = NodeOf(f);
            if (!m || m == &n || !m->scanLive || m->object == n.object) return true;
            if (n.host && m->host == n.host) return true;
            if (!layers.Collide(n.layer, m->layer)) return true;
            // A cheap skip for neighbouring fixtures of one collider; repeats that arrive apart
            // are removed after the query.
            if (!found.empty() && found.back() == m) return true;
            const b2Transform xo = f->GetBody()->GetTransform();
            for (int32 ib = 0; ib < f->GetShape()->GetChildCount(); ++ib) {
                // Box2D's stored box may be larger than the shape, so it can only rule a pair out;
                // the exact test decides.
                const b2AABB other = f->GetAABB(ib);
                // Numbers the trigger's pieces in the order in which ownBoxes was filled; the two
                // loops must stay alike.
                size_t box = 0;
                for (b2Fixture* own : n.fixtures)
                    for (int32 ia = 0; ia < own->GetShape()->GetChildCount(); ++ia, ++box)
                        for (int s = 0; s < samples; ++s) {
                            // With 4 samples this gives 0.75, 0.5, 0.25 and 0, so the last test is
                            // at the final position. All samples use the final rotation.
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
        // With the colliders held by id and found sorted by id, the new list comes out in PairLess
        // order without a sort of its own.
        for (ColliderNode* m : found) next.push_back({&n, m, false});
    }

    // What changed since the last step.
    std::vector<Pair> ends;
    std::vector<size_t> begins, stays;
    size_t i = 0, j = 0;
    // Old pairs (1, 4), (2, 3) against new (2, 3), (2, 5): (1, 4) ends, (2, 3) stays and (2, 5)
    // begins.
    while (i < pairs.size() || j < next.size()) {
        if (j == next.size() || (i < pairs.size() && PairLess(pairs[i], next[j]))) {
            if (pairs[i].announced) ends.push_back(pairs[i]);
            ++i;
        } else if (i == pairs.size() || PairLess(next[j], pairs[i])) {
            begins.push_back(j++);
        } else {
            // A pair still touching whose Begin was held back goes to begins again, so it gets
            // another chance each step.
            next[j].announced = pairs[i].announced;
            (next[j].announced ? stays : begins).push_back(j);
            ++i;
            ++j;
        }
    }
    // From here the indices in begins and stays refer to pairs; ends holds copies, as its pairs
    // are no longer listed.
    pairs = std::move(next);

    ++dispatchDepth;
    for (const Pair& p : ends)
        if (p.other->owner) Deliver(ContactKind::End, *p.trigger, *p.other->owner);
    for (size_t k : begins) {
        Pair& p = pairs[k];
        // The pair stays unannounced, so no End follows later for a Begin nobody heard.
        if (!Live(*p.trigger) || !Live(*p.other)) continue;
        // Set before the call, so that a handler that switches a side off still gets the matching
        // End.
        p.announced = true;
        Deliver(ContactKind::Begin, *p.trigger, *p.other->owner);
    }
    for (size_t k : stays) {
        Pair& p = pairs[k];
        if (!Live(*p.trigger) || !Live(*p.other)) continue;
        Deliver(ContactKind::Stay, *p.trigger, *p.other->owner);
    }
    // The queue is not emptied here; Step does that right after the scan.
    --dispatchDepth;
}

}  // namespace engine::detail
