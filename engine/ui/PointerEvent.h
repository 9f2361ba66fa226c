#pragma once
// What the UI event system (EventSystem.h) hands to the pointer callbacks of
// Component (OnPointerPress, OnPointerRelease, OnPointerTap, OnPointerEnter,
// OnPointerExit, OnDragBegin, OnDragMove, OnDragEnd), and how a component
// declares which of them it takes.
//
// Declaring matters when the raycast target is a child of the receiver: a
// label inside a button, a card inside a scroll view. An event goes to the
// nearest object, from the hit object up, that carries a component
// declaring its kind, so the button gets the tap on its label and the scroll
// view gets the drag that starts on a card:
//
//   class ButtonScaler : public engine::Component,
//                        public engine::ReceivesPointer<engine::Pointer::Press | engine::Pointer::Release> {
//       void OnPointerPress(const engine::PointerEvent& e) override;
//       void OnPointerRelease(const engine::PointerEvent& e) override;
//   };
//
// Every enabled component of the receiving object gets the callback,
// declared or not. When nothing from the hit object up declares anything,
// every event goes to the hit object itself, so a bare raycast target with a
// component that only overrides the callbacks still works.
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {

struct PointerEvent {
    Vec2 position;       // screen pixels now
    Vec2 delta;          // screen pixels since the pointer's previous event
    Vec2 pressPosition;  // where the pointer went down
    int pointerId = 0;
    PointerButton button = PointerButton::Left;
    bool dragging = false;  // a drag began for this press
    Ref<GameObject> hit;    // topmost raycast target under the pointer now (may be none)
};

using PointerKinds = unsigned;

struct Pointer {
    static constexpr PointerKinds Press = 1u << 0;
    static constexpr PointerKinds Release = 1u << 1;
    static constexpr PointerKinds Tap = 1u << 2;
    static constexpr PointerKinds Enter = 1u << 3;
    static constexpr PointerKinds Exit = 1u << 4;
    static constexpr PointerKinds DragBegin = 1u << 5;
    static constexpr PointerKinds DragMove = 1u << 6;
    static constexpr PointerKinds DragEnd = 1u << 7;
    static constexpr PointerKinds Drag = DragBegin | DragMove | DragEnd;
    static constexpr PointerKinds All = 0xffu;
};

// The declaration, read through dynamic_cast by the event system.
class PointerReceiver {
public:
    virtual ~PointerReceiver() = default;
    virtual PointerKinds ReceivedPointerEvents() const = 0;
};

template <PointerKinds Kinds>
class ReceivesPointer : public PointerReceiver {
public:
    PointerKinds ReceivedPointerEvents() const override { return Kinds; }
};

}  // namespace engine
