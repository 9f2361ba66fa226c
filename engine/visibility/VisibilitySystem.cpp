/*
 * Keeps one list of bounds components per engine and compares their world rectangles with the main
 * camera's view whenever the drawing hook runs. A component joins the list in OnCreate and leaves
 * it in OnRemove or its destructor; its system_ pointer tells whether it is listed. Update sends
 * messages only when the stored visible_ flag changes, to the components on the same game object.
 * The registry finds an engine's system but does not own it.
 */
#include "engine/visibility/VisibilitySystem.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>
#include <utility>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/visibility/RendererBounds.h"

namespace engine {

namespace {
std::vector<std::pair<const Engine*, VisibilitySystem*>>& Registry() {
    static std::vector<std::pair<const Engine*, VisibilitySystem*>> registry;
    return registry;
}

// Touching edges count as overlap: a span from 0 to 2 meets one that starts at 2, since 2 <= 0 +
// 2.
bool Overlap(const Rect& a, const Rect& b) {
    return a.x <= b.x + b.width && b.x <= a.x + a.width && a.y <= b.y + b.height && b.y <= a.y + a.height;
}

void Tell(GameObject& go, bool visible) {
    // The pointers are copied first because a callback may change the object's component list
    // during the walk.
    std::vector<Component*> receivers;
    for (const auto& c : go.components()) receivers.push_back(c.get());
    for (Component* c : receivers) {
        if (!c->created() || !c->isActiveAndEnabled()) continue;
        try {
            if (visible)
                c->OnVisible();
            else
                c->OnInvisible();
        } catch (const std::exception& e) {
            Log::Error(std::string("Exception in ") + (visible ? "OnVisible" : "OnInvisible") + " of " + c->TypeName() +
                       " on '" + c->name() + "': " + e.what());
        }
    }
}
}  // namespace

// ---- RendererBounds --------------------------------------------------------

RendererBounds::~RendererBounds() {
    if (system_) system_->Unregister(*this);
}

void RendererBounds::OnCreate() { VisibilitySystem::Of(gameObject().world().engine()).Register(*this); }

void RendererBounds::OnRemove() {
    if (system_) system_->Unregister(*this);
}

Rect RendererBounds::worldBounds() const {
    const Transform& t = transform();
    const Vec2 h = size_ * 0.5f;
    const Vec2 corners[4] = {offset_ + Vec2{-h.x, -h.y}, offset_ + Vec2{h.x, -h.y}, offset_ + Vec2{h.x, h.y},
                             offset_ + Vec2{-h.x, h.y}};
    // The limits start inverted so that the first corner replaces both. All four corners are
    // needed under rotation: a 2 by 2 box turned 45 degrees spans about 2.83.
    Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (Vec2 c : corners) {
        const Vec3 w = t.TransformPoint(c);
        lo = {std::min(lo.x, w.x), std::min(lo.y, w.y)};
        hi = {std::max(hi.x, w.x), std::max(hi.y, w.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// ---- VisibilitySystem ------------------------------------------------------

VisibilitySystem::VisibilitySystem(Engine& engine) : engine_(engine) {}

VisibilitySystem::~VisibilitySystem() {
    // Bounds that outlive the system must not call back into it from their destructor.
    for (RendererBounds* b : bounds_) b->system_ = nullptr;
    std::erase_if(Registry(), [this](const auto& e) { return e.second == this; });
}

VisibilitySystem& VisibilitySystem::Of(Engine& engine) {
    if (VisibilitySystem* found = Find(engine)) return *found;
    std::shared_ptr<VisibilitySystem> owned(new VisibilitySystem(engine));
    Registry().emplace_back(&engine, owned.get());
    // The captured pointer is the one that lasts after this call, so the returned reference is
    // valid as long as the hook.
    engine.AddHook(FrameHook::Draw, [owned] { owned->Update(); });
    return *owned;
}

VisibilitySystem* VisibilitySystem::Find(const Engine& engine) {
    for (auto& [e, s] : Registry())
        if (e == &engine) return s;
    return nullptr;
}

void VisibilitySystem::Register(RendererBounds& bounds) {
    if (bounds.system_) return;
    bounds.system_ = this;
    // Inserting at the lower bound keeps the list in ascending id order, so messages do not depend
    // on the order of registration.
    auto at = std::lower_bound(bounds_.begin(), bounds_.end(), bounds.InstanceId(),
                               [](const RendererBounds* b, uint64_t id) { return b->InstanceId() < id; });
    bounds_.insert(at, &bounds);
}

void VisibilitySystem::Unregister(RendererBounds& bounds) {
    bounds.system_ = nullptr;
    std::erase(bounds_, &bounds);
}

void VisibilitySystem::Update() {
    ++tests_;
    const Camera* camera = Camera::main();
    Rect view;
    if (camera) {
        const Vec3 c = camera->position();
        const float halfH = camera->orthographicSize();
        const float halfW = halfH * camera->aspect();
        // The orthographic size is half the height: size 5 with aspect 1.6 gives a view 16 wide
        // and 10 high.
        view = {c.x - halfW, c.y - halfH, 2 * halfW, 2 * halfH};
    }
    // Callbacks may register or unregister bounds, which would invalidate iteration over bounds_
    // itself.
    const std::vector<RendererBounds*> all = bounds_;
    for (RendererBounds* b : all) {
        if (b->system_ != this || !b->IsAlive() || !b->gameObject().activeInHierarchy()) continue;
        // Without a main camera everything counts as out of view, so bounds that were visible get
        // OnInvisible.
        const bool inView = camera && Overlap(b->worldBounds(), view);
        if (inView == b->visible_) continue;
        // Stored before the callbacks run, so a nested Update does not send the same change again.
        b->visible_ = inView;
        Tell(b->gameObject(), inView);
    }
}

}  // namespace engine
