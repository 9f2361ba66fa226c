#pragma once
// Base of the controls a player works (buttons, toggles, sliders): the
// `interactable` flag. A control acts only while `IsInteractable()`: its own
// flag is on, it is enabled on an active object, and every canvas group
// above allows interaction (CanvasGroup.h). A control that is not
// interactable still takes the pointer events that reach it, so it still
// swallows them.
#include "engine/Component.h"

namespace engine {

class Selectable : public Component {
public:
    bool interactable() const { return interactable_; }
    void SetInteractable(bool on) { interactable_ = on; }
    bool IsInteractable() const;

private:
    bool interactable_ = true;
};

}  // namespace engine
