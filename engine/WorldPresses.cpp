/*
 * Turns left pointer-down events into OnPressed calls on the object of the topmost collider. The
 * constructor hooks Process into the engine's input phase, and Process takes the frame's events
 * one by one: it drops a press that BlockedByInterface reports, then asks CollidersAt and presses
 * the first entry. CollidersAt lets physics gather candidates around the world point and orders
 * them by what RankOf finds for each object. The UI test relies on canvases laid out earlier in
 * the same pass.
 */
#include "engine/WorldPresses.h"

#include <algorithm>
#include <exception>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Renderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"

namespace engine {
namespace {

// Half the width of the probe circle: small enough to be a point, and the
// exact test below discards what only touches it.
constexpr float kProbeRadius = 0.001f;

struct DrawRank {
    bool drawn = false;
    int layer = 0;
    int order = 0;
};

// Walks from the object up through its parents and stops at the first enabled match, so a collider
// on an empty child of a sprite's object gets the sprite's rank. A SkeletonGraphic does not count,
// and the walk goes on past it. When nothing matches, the default rank with `drawn` false comes
// back.
DrawRank RankOf(const GameObject& go) {
    for (const Transform* t = &go.transform(); t; t = t->parent())
        for (const auto& c : t->gameObject().components()) {
            if (!c->isActiveAndEnabled()) continue;
            if (const auto* r = dynamic_cast<const Renderer*>(c.get()))
                return {true, r->sortingLayerIndex(), r->sortingOrder()};
            // Characters are drawn by their skeletons.
            if (const auto* s = dynamic_cast<const SkeletonAnimation*>(c.get());
                s && s->renderer.enabled && !dynamic_cast<const SkeletonGraphic*>(s))
                return {true, SortingLayerIndex(s->renderer.sortingLayer, s->name()), s->renderer.sortingOrder};
        }
    return {};
}

}  // namespace

WorldPresses::WorldPresses(Engine& engine) : engine_(engine) {
    hook_ = engine_.AddHook(FrameHook::Input, [this] { Process(); });
}

// The hook's lambda holds `this`, so it must be gone before the object is.
WorldPresses::~WorldPresses() { engine_.RemoveHook(hook_); }

WorldPresses& WorldPresses::Of(Engine& engine) { return engine.Extension<WorldPresses>(); }

std::vector<Collider*> WorldPresses::CollidersAt(Vec2 screen) const {
    std::vector<Collider*> out;
    const Camera* camera = Camera::main(engine_);
    PhysicsWorld* physics = PhysicsWorld::Find(engine_);
    if (!camera || !physics) return out;
    const Vec2 point = camera->ScreenToWorldPoint({screen.x, screen.y, 0}).xy();
    for (Collider* c : physics->OverlapCircleAll(point, kProbeRadius))
        if (c->OverlapPoint(point)) out.push_back(c);
    struct Ranked {
        Collider* collider;
        DrawRank rank;
        float z;
    };
    // Ranks are taken once up front, so the comparator does not repeat the walk through the
    // ancestors at every comparison.
    std::vector<Ranked> ranked;
    ranked.reserve(out.size());
    for (Collider* c : out) ranked.push_back({c, RankOf(c->gameObject()), c->transform().position().z});
    std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
        if (a.rank.drawn != b.rank.drawn) return a.rank.drawn;
        // The layer outweighs the order: layer 2 with order 0 lies above layer 1 with order 50.
        if (a.rank.layer != b.rank.layer) return a.rank.layer > b.rank.layer;
        if (a.rank.order != b.rank.order) return a.rank.order > b.rank.order;
        if (a.z != b.z) return a.z < b.z;
        return a.collider->id() > b.collider->id();
    });
    for (size_t i = 0; i < ranked.size(); ++i) out[i] = ranked[i].collider;
    return out;
}

bool WorldPresses::BlockedByInterface(Vec2 screen) const {
    const EventSystem* es = EventSystem::current(engine_.world());
    return es && es->isActiveAndEnabled() && es->Raycast(screen) != nullptr;
}

void WorldPresses::Process() {
    // A copy, so callbacks that touch the input cannot disturb the loop.
    const std::vector<PointerInput> events = engine_.input().pointerEvents();
    bool laidOut = false;
    for (const PointerInput& e : events) {
        if (e.phase != PointerPhase::Down || e.button != PointerButton::Left) continue;
        // Layout is forced at the first left press only; frames without one skip the cost.
        if (!laidOut) {
            // The UI's rectangles as the event system will see them this frame.
            Canvas::ForceUpdateCanvases(engine_.world());
            laidOut = true;
        }
        if (BlockedByInterface(e.position)) continue;
        const std::vector<Collider*> hits = CollidersAt(e.position);
        if (hits.empty()) continue;
        GameObject& target = hits.front()->gameObject();
        ++delivered_;
        // The component list may change while callbacks run, so the receivers are fixed beforehand
        // and each is checked again just before its call.
        std::vector<Ref<Component>> receivers;
        for (const auto& c : target.components()) receivers.emplace_back(c.get());
        for (const Ref<Component>& r : receivers) {
            Component* c = r.get();
            if (!c || !c->isActiveAndEnabled()) continue;
            try {
                c->OnPressed();
            } catch (const std::exception& ex) {
                Log::Error("Exception in OnPressed of " + c->TypeName() + " on '" + c->name() + "': " + ex.what());
            }
        }
    }
}

}  // namespace engine
