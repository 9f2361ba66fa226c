#pragma once
// A button: a tap on it (press and release on it, no drag between; touches
// and the left mouse button) runs its click list while it is interactable
// (Selectable.h). `onClick` holds code
// listeners and bound calls from template data (EventList.h); code may run
// it directly with `onClick.Invoke()`, which does not look at `interactable`.
//
// It declares press, release, tap, enter and exit, so those reach it (and
// every other component on its object, such as a press-scale effect) from a
// label or icon inside it; drags pass on to a scroll view above it.
#include "engine/EventList.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable,
               public ReceivesPointer<Pointer::Press | Pointer::Release | Pointer::Tap | Pointer::Enter | Pointer::Exit> {
public:
    EventList<> onClick;

    void OnPointerTap(const PointerEvent& e) override;
};

}  // namespace engine
