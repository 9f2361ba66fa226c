/*
 * Runs the click list for left-button taps while the button is interactable.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::OnPointerTap(const PointerEvent& e) {
    if (e.button != PointerButton::Left || !IsInteractable()) return;
    onClick.Invoke();
}

}  // namespace engine
