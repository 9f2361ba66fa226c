#pragma once
// The UI event system: turns the frame's pointer events (Input.h) into the
// pointer callbacks of the components under the pointer.
//
// When: at the engine's input phase (FrameHook::Input), right after
// `Input::BeginFrame`, before scene loads and every Tick; each injected
// pointer event is handled in order, so a down and an up in one frame make
// a whole tap. The UI is laid out (Canvas::ForceUpdateCanvases) first.
// A world has one working event system: the first enabled one on an active
// object; a root canvas makes one ("EventSystem", kept across scene loads)
// when the world has none.
//
// Raycast: the topmost graphic under the point, in draw order (Canvas.h:
// sorting groups, then sibling order), that is a raycast target, enabled on
// an active object, not under a canvas group that stops blocking raycasts,
// not clipped by a RectMask and not collapsed to zero scale. Its object is
// the hit object. A full-screen raycast target over the UI (a popup's click
// blocker) is thus hit first and, having no receiver, swallows the events.
//
// Routing (PointerEvent.h): each event goes to the nearest object, from the
// hit object up, that carries an enabled component declaring its kind, and
// there to every enabled component in listed order; when nothing on that
// path declares anything, to the hit object itself. Receivers are fixed when
// the pointer goes down (press, tap, drag) and as it moves (enter, exit).
//
// Sequence for one pointer (touch model: a pointer exists from down to up):
//   down: Enter (the object under it), Press
//   move: Exit / Enter when the receiver under it changes;
//         once it has moved `dragThreshold` pixels (10 by default) from where
//         it went down, and there is a drag receiver: DragBegin, then a
//         DragMove on every move (the first one in the same event). When the
//         drag receiver is not the press receiver, the press receiver gets
//         its Release at the drag's start (a button inside a scroll view
//         lets go as the list starts to move).
//   up:   Release (press receiver, unless already sent); Tap when no drag
//         began and the tap receiver under the pointer is the one it went
//         down on; DragEnd when a drag began; Exit.
// So a drag suppresses the tap. Callbacks may change the tree: receivers are
// re-checked (alive, active, enabled) before every call.
#include <map>
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Input.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/ui/PointerEvent.h"

namespace engine {

class Engine;
class World;

class EventSystem : public Component {
public:
    static constexpr float kDefaultDragThreshold = 10;

    // The working event system of the world (of the current engine), or none.
    static EventSystem* current(World& world);
    static EventSystem* current();
    // The world's event system, made when there is none.
    static EventSystem& Ensure(World& world);

    float dragThreshold() const { return dragThreshold_; }
    void SetDragThreshold(float pixels) { dragThreshold_ = pixels; }

    // The hit object under a screen point (see the header comment), or none.
    GameObject* Raycast(Vec2 screen) const;
    // Every raycast target under the point, topmost first.
    std::vector<GameObject*> RaycastAll(Vec2 screen) const;
    // Whether the pointer is down over a raycast target.
    bool IsPointerOverGameObject(int pointerId = 0) const;
    // The object that received the pointer's press, while it is down.
    GameObject* pressedObject(int pointerId = 0) const;

    // Handles this frame's pointer events (the input hook calls it).
    void Process();

    void OnCreate() override;
    // Active event systems list themselves (ActiveRegistry.h): finding the
    // working one each frame walks that list, not the world.
    void OnShow() override;
    void OnHide() override;  // also drops presses in progress, silently
    void OnRemove() override;

    // The object that receives `kind` for a hit object (see Routing), or none.
    static GameObject* Route(GameObject* hit, PointerKinds kind);

private:
    struct PointerState {
        Vec2 position;
        Vec2 pressPosition;
        PointerButton button = PointerButton::Left;
        Ref<GameObject> hover;
        Ref<GameObject> press;
        Ref<GameObject> tap;
        Ref<GameObject> drag;
        bool dragging = false;
        bool released = false;
    };

    using StatePtr = std::shared_ptr<PointerState>;

    void Handle(const PointerInput& input);
    // False once a callback dropped the pointer (by disabling the system).
    bool Tracking(int id, const StatePtr& p) const;
    void Move(int id, const StatePtr& p, Vec2 position);
    PointerEvent MakeEvent(int id, const PointerState& p, Vec2 delta, GameObject* hit) const;
    void UpdateHover(PointerState& p, GameObject* hit, const PointerEvent& e);
    static void Deliver(const Ref<GameObject>& target, PointerKinds kind, const PointerEvent& e);

    std::map<int, StatePtr> pointers_;
    float dragThreshold_ = kDefaultDragThreshold;
    Engine* engine_ = nullptr;
    int hook_ = 0;
};

}  // namespace engine
