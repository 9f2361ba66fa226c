/*
 * Switches the transform between two scales as pointer events arrive. A press decides whether a
 * hold starts, enter and exit act only during one, and release and hiding both finish it through
 * EndHold.
 */
#include "framework/ui/HoldToScaleButton.h"

#include "engine/ui/Button.h"

void HoldToScaleButton::OnCreate() {
    mBaseScale = transform().localScale();
    mButton = GetComponent<engine::Button>();
}

void HoldToScaleButton::OnPointerPress(const engine::PointerEvent&) {
    mOnHold = mButton && mButton->IsInteractable();
    if (mOnHold) transform().SetLocalScale(ScaleValue);
}

void HoldToScaleButton::OnPointerExit(const engine::PointerEvent&) {
    if (mOnHold) transform().SetLocalScale(mBaseScale);
}

void HoldToScaleButton::OnPointerEnter(const engine::PointerEvent&) {
    if (mOnHold) transform().SetLocalScale(ScaleValue);
}

void HoldToScaleButton::OnPointerRelease(const engine::PointerEvent&) { EndHold(); }

void HoldToScaleButton::OnHide() { EndHold(); }

// Restores the base scale even when no hold was on, so a scale other code set after creation is
// lost here.
void HoldToScaleButton::EndHold() {
    mOnHold = false;
    transform().SetLocalScale(mBaseScale);
}
