/*
 * Runs the frame's pointer events through one shared state record per pointer id, kept in
 * pointers_. A down makes the record and fixes its receivers, moves update hover and may start a
 * drag, and an up erases the record before the closing callbacks go out. A callback may disable
 * this system, which empties pointers_, so Handle and Move ask Tracking after a delivery before
 * they go on. Objects are held as Ref between steps because a callback may also destroy them.
 */
#include "engine/ui/EventSystem.h"

#include <exception>

#include "engine/ActiveRegistry.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {
namespace {

// Merges the kinds of every receiver on the object. Disabled components add nothing, so turning
// one off lets Route carry on to an ancestor.
PointerKinds DeclaredKinds(const GameObject& go) {
    PointerKinds kinds = 0;
    for (const auto& c : go.components()) {
        if (!c->isActiveAndEnabled()) continue;
        if (auto* r = dynamic_cast<const PointerReceiver*>(c.get())) kinds |= r->ReceivedPointerEvents();
    }
    return kinds;
}

// Takes a single kind; a mask such as Enter | Exit, which Route accepts, matches no case here and
// calls nothing.
void Call(Component& c, PointerKinds kind, const PointerEvent& e) {
    switch (kind) {
        case Pointer::Press: c.OnPointerPress(e); break;
        case Pointer::Release: c.OnPointerRelease(e); break;
        case Pointer::Tap: c.OnPointerTap(e); break;
        case Pointer::Enter: c.OnPointerEnter(e); break;
        case Pointer::Exit: c.OnPointerExit(e); break;
        case Pointer::DragBegin: c.OnDragBegin(e); break;
        case Pointer::DragMove: c.OnDragMove(e); break;
        case Pointer::DragEnd: c.OnDragEnd(e); break;
        default: break;
    }
}

}  // namespace

EventSystem* EventSystem::current(World& world) {
    for (EventSystem* es : ActiveRegistry<EventSystem>::Of(world.engine()).members())
        if (es->IsAlive()) return es;
    return nullptr;
}

EventSystem* EventSystem::current() { return current(Engine::Current().world()); }

EventSystem& EventSystem::Ensure(World& world) {
    // The usual case, a working one, without walking the world.
    if (EventSystem* working = current(world)) return *working;
    // Reached only when no living system is registered; one found by the wider search is reused
    // before a new object is made.
    if (auto found = world.FindObjectsOfType<EventSystem>(); !found.empty()) return *found.front();
    GameObject* go = world.CreateObject("EventSystem");
    go->KeepAlive();
    return *go->AddComponent<EventSystem>();
}

void EventSystem::OnCreate() {
    engine_ = &gameObject().world().engine();
    // The hook holds a Ref rather than a bare pointer, so it does nothing once the component is
    // gone. Comparing with current keeps a second enabled system from delivering the same events
    // again.
    hook_ = engine_->AddHook(FrameHook::Input, [self = Ref<EventSystem>(this)] {
        EventSystem* es = self.get();
        if (es && es->isActiveAndEnabled() && current(es->gameObject().world()) == es) es->Process();
    });
}

void EventSystem::OnShow() { ActiveRegistry<EventSystem>::Of(gameObject().world().engine()).Add(this); }

void EventSystem::OnHide() {
    // Makes Tracking false for a record that Handle or Move is still working on, so they stop
    // after the callback that led here.
    pointers_.clear();
    ActiveRegistry<EventSystem>::Of(gameObject().world().engine()).Remove(this);
}

void EventSystem::OnRemove() {
    if (engine_ && hook_) engine_->RemoveHook(hook_);
    hook_ = 0;
}

std::vector<GameObject*> EventSystem::RaycastAll(Vec2 screen) const {
    std::vector<GameObject*> hits;
    const std::vector<Graphic*> graphics = Canvas::GraphicsInDrawOrder(gameObject().world());
    // The list runs from back to front, so walking it in reverse puts the topmost graphic first,
    // which Raycast relies on.
    for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
        const Graphic* g = *it;
        if (!g->raycastTarget() || !CanvasGroup::BlocksRaycasts(g->gameObject())) continue;
        const Canvas* canvas = g->canvas();
        const Camera* camera = canvas ? canvas->rootCanvas()->eventCamera() : nullptr;
        if (g->HitsScreenPoint(screen, camera)) hits.push_back(&g->gameObject());
    }
    return hits;
}

GameObject* EventSystem::Raycast(Vec2 screen) const {
    // The full list is short (one canvas tree); stopping at the first hit
    // would only save the remaining rectangle tests.
    const std::vector<GameObject*> hits = RaycastAll(screen);
    return hits.empty() ? nullptr : hits.front();
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it != pointers_.end() && Raycast(it->second->position) != nullptr;
}

GameObject* EventSystem::pressedObject(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : it->second->press.get();
}

// For a label inside a button that declares only Press, Press goes to the button but Drag goes to
// nobody, because something on the path declared a kind. If neither declared anything, both would
// go to the label. A null hit gives null.
GameObject* EventSystem::Route(GameObject* hit, PointerKinds kind) {
    bool anyDeclared = false;
    for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent()) {
        const PointerKinds declared = DeclaredKinds(t->gameObject());
        if (declared & kind) return &t->gameObject();
        if (declared) anyDeclared = true;
    }
    return anyDeclared ? nullptr : hit;
}

void EventSystem::Deliver(const Ref<GameObject>& target, PointerKinds kind, const PointerEvent& e) {
    GameObject* go = target.get();
    if (!go || !go->activeInHierarchy()) return;
    // The components are copied into Refs first, since a callback may add or remove components
    // while the loop runs.
    std::vector<Ref<Component>> receivers;
    for (const auto& c : go->components()) receivers.emplace_back(c.get());
    for (const Ref<Component>& r : receivers) {
        Component* c = r.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        // A standard exception is logged here, so the remaining receivers and the rest of the
        // pointer's sequence still run.
        try {
            Call(*c, kind, e);
        } catch (const std::exception& ex) {
            Log::Error("Exception in a pointer callback of " + c->TypeName() + " on '" + c->name() + "': " + ex.what());
        }
    }
}

PointerEvent EventSystem::MakeEvent(int id, const PointerState& p, Vec2 delta, GameObject* hit) const {
    PointerEvent e;
    e.position = p.position;
    e.delta = delta;
    e.pressPosition = p.pressPosition;
    e.pointerId = id;
    e.button = p.button;
    e.dragging = p.dragging;
    e.hit = hit;
    return e;
}

void EventSystem::UpdateHover(PointerState& p, GameObject* hit, const PointerEvent& e) {
    // Both kinds are routed as one mask, so the object that gets Enter is also the one that later
    // gets Exit.
    const Ref<GameObject> now = Route(hit, Pointer::Enter | Pointer::Exit);
    if (now == p.hover) return;
    const Ref<GameObject> before = p.hover;
    p.hover = now;
    Deliver(before, Pointer::Exit, e);
    Deliver(now, Pointer::Enter, e);
}

void EventSystem::Process() {
    // Looping over a local list keeps the iteration valid if a callback adds input.
    const std::vector<PointerInput> events = gameObject().world().engine().input().pointerEvents();
    if (events.empty()) return;
    Canvas::ForceUpdateCanvases(gameObject().world());
    for (const PointerInput& input : events) Handle(input);
}

// Compares the record itself, not just the id: a new down with the same id makes a new record, and
// the old one no longer counts.
bool EventSystem::Tracking(int id, const StatePtr& p) const {
    auto it = pointers_.find(id);
    return it != pointers_.end() && it->second == p;
}

void EventSystem::Move(int id, const StatePtr& p, Vec2 position) {
    const Vec2 delta = position - p->position;
    p->position = position;
    GameObject* hit = Raycast(position);
    PointerEvent e = MakeEvent(id, *p, delta, hit);
    UpdateHover(*p, hit, e);
    if (!Tracking(id, p)) return;
    // Distance is taken from the press point, not the last position. With a threshold of 10, a
    // press at (100, 100) moved to (106, 108) is exactly 10 away and starts the drag.
    if (!p->dragging && p->drag && Vec2::Distance(position, p->pressPosition) >= dragThreshold_) {
        p->dragging = true;
        // The event was built before the flag changed, so its copy must be set too.
        e.dragging = true;
        if (p->press && !(p->press == p->drag) && !p->released) {
            // Set before the callback, so the later up does not send a second Release.
            p->released = true;
            Deliver(p->press, Pointer::Release, e);
            if (!Tracking(id, p)) return;
        }
        Deliver(p->drag, Pointer::DragBegin, e);
        if (!Tracking(id, p)) return;
    }
    if (p->dragging) Deliver(p->drag, Pointer::DragMove, e);
}

void EventSystem::Handle(const PointerInput& input) {
    const int id = input.pointerId;
    if (input.phase == PointerPhase::Down) {
        auto p = std::make_shared<PointerState>();
        pointers_[id] = p;
        p->position = p->pressPosition = input.position;
        p->button = input.button;
        GameObject* hit = Raycast(input.position);
        const PointerEvent e = MakeEvent(id, *p, {}, hit);
        p->press = Route(hit, Pointer::Press);
        p->tap = Route(hit, Pointer::Tap);
        p->drag = Route(hit, Pointer::Drag);
        // Hover comes before the press so that Enter precedes Press; an Enter callback that
        // disables the system cancels the press.
        UpdateHover(*p, hit, e);
        if (Tracking(id, p)) Deliver(p->press, Pointer::Press, e);
        return;
    }
    auto it = pointers_.find(id);
    // Moves and ups without a recorded down are ignored, including those that follow OnHide.
    if (it == pointers_.end()) return;
    // This copy keeps the record alive after it is erased from the map below or cleared by a
    // callback.
    const StatePtr p = it->second;
    if (input.phase == PointerPhase::Move) {
        Move(id, p, input.position);
        return;
    }
    // Up: first the move to where it was let go.
    if (!(input.position == p->position)) Move(id, p, input.position);
    if (!Tracking(id, p)) return;
    // Erased before the last callbacks, so pressedObject already returns null inside them.
    pointers_.erase(id);
    GameObject* hit = Raycast(input.position);
    const PointerEvent e = MakeEvent(id, *p, {}, hit);
    if (!p->released) Deliver(p->press, Pointer::Release, e);
    // The p->tap test is needed because a null route would otherwise equal a null tap receiver.
    if (!p->dragging && p->tap && Route(hit, Pointer::Tap) == p->tap.get()) Deliver(p->tap, Pointer::Tap, e);
    if (p->dragging) Deliver(p->drag, Pointer::DragEnd, e);
    Deliver(p->hover, Pointer::Exit, e);
}

}  // namespace engine
