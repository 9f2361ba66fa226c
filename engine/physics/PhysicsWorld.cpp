/*
 * Makes one world per engine on first use and drives its step. Of looks the engine up in a static
 * list; on a miss it builds the world and gives it to a fixed-step hook, whose captured shared
 * pointer keeps it alive. The list holds plain pointers, which the destructor takes out again.
 * While dispatchDepth is above 0, contact handlers are running, and both Step and SyncTransforms
 * return without doing anything.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/physics/PhysicsInternal.h"

// The world's facade and its step; registration, sync, contacts and queries
// live in the PhysicsWorld*.cpp files beside this one.
namespace engine {

namespace {

// One world per engine; the engine's fixed-step hook owns it, so it goes
// away with the engine (after the engine's objects, whose teardown still
// reaches it).
std::vector<std::pair<const Engine*, PhysicsWorld*>>& Registry() {
    static std::vector<std::pair<const Engine*, PhysicsWorld*>> registry;
    return registry;
}

}  // namespace

namespace detail {

PhysicsImpl::PhysicsImpl(Engine& e, PhysicsWorld& s) : engine(e), self(s), world(b2Vec2(0, 0)) {
    // Box2D keeps this as a plain pointer and does not own it.
    world.SetContactFilter(this);
    world.SetAllowSleeping(true);
    // Without the asset the default table stays, with no message; a table that fails to parse is
    // logged and the default stays too.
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
    // Box2D makes no contact for a refused pair, so sensors push nothing. ScanTriggers finds their
    // overlaps with its own queries.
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

}  // namespace detail

// ---- PhysicsWorld ----------------------------------------------------------

PhysicsWorld::PhysicsWorld(Engine& engine) : impl_(std::make_unique<detail::PhysicsImpl>(engine, *this)) {}

PhysicsWorld::~PhysicsWorld() {
    std::erase_if(Registry(), [this](const auto& e) { return e.second == this; });
}

PhysicsWorld& PhysicsWorld::Of(Engine& engine) {
    if (PhysicsWorld* found = Find(engine)) return *found;
    // The constructor is private, which std::make_shared could not call.
    std::shared_ptr<PhysicsWorld> owned(new PhysicsWorld(engine));
    Registry().emplace_back(&engine, owned.get());
    // The step length is read at each call, so a change to it applies from the next step.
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
    // A table from FromJson has version 0, which may equal the version last seen, so the number
    // alone could not show the swap.
    impl_->refilterAll = true;
}

Vec2 PhysicsWorld::gravity() const { return detail::FromB2(impl_->world.GetGravity()); }
void PhysicsWorld::SetGravity(Vec2 gravity) { impl_->world.SetGravity(detail::ToB2(gravity)); }

void PhysicsWorld::SetSolverIterations(int velocity, int position) {
    impl_->velocityIterations = std::max(1, velocity);
    impl_->positionIterations = std::max(1, position);
}

void PhysicsWorld::SyncTransforms() {
    // The call is dropped, not postponed; the next step syncs anyway.
    if (impl_->dispatchDepth > 0) return;
    impl_->SyncAll();
}

void PhysicsWorld::Step(float dt) {
    detail::PhysicsImpl& w = *impl_;
    // Written as a negation so that NaN is turned away too; dt <= 0 would let it through.
    if (!(dt > 0) || w.dispatchDepth > 0) return;
    // Hooks come before the sync so that transforms they write still count in this step.
    w.preSteps.Run(dt);
    w.SyncAll();
    w.PrepareStep();
    w.world.Step(dt, w.velocityIterations, w.positionIterations);
    ++w.steps;
    // Poses go out before the scan, so contact handlers read transforms that match this step.
    for (auto& b : w.bodies) w.WriteBack(*b);
    w.ScanTriggers();
    // The scan has lowered the depth again, so colliders its handlers switched off can now end
    // their contacts.
    w.ProcessPendingRemovals();
}

int PhysicsWorld::AddPreStep(std::function<void(float)> fn) { return impl_->preSteps.Add(std::move(fn)); }

void PhysicsWorld::RemovePreStep(int id) { impl_->preSteps.Remove(id); }

bool PhysicsWorld::dispatching() const { return impl_->dispatchDepth > 0; }
uint64_t PhysicsWorld::stepCount() const { return impl_->steps; }
size_t PhysicsWorld::bodyCount() const { return impl_->bodies.size(); }
size_t PhysicsWorld::colliderCount() const { return impl_->colliders.size(); }

size_t PhysicsWorld::triggerContactCount() const {
    size_t n = 0;
    // A pair whose Begin was held back, because a side was switched off during the batch, is
    // listed but not counted.
    for (const auto& p : impl_->pairs) n += p.announced ? 1 : 0;
    return n;
}

}  // namespace engine
