/*
 * Counts scaled time in Tick while a press is held and invokes the button's click list at each
 * full RateTime.
 */
#include "framework/ui/HoldToTriggerButton.h"

#include "engine/Engine.h"
#include "engine/World.h"
#include "engine/ui/Button.h"

void HoldToTriggerButton::OnCreate() { mButton = GetComponent<engine::Button>(); }

void HoldToTriggerButton::OnPointerPress(const engine::PointerEvent&) {
    mHoldingTime = 0;
    mOnHold = mButton && mButton->IsInteractable();
}

void HoldToTriggerButton::OnPointerRelease(const engine::PointerEvent&) { mOnHold = false; }

void HoldToTriggerButton::Tick() {
    if (!mOnHold || !mButton || !mButton->IsInteractable()) return;
    mHoldingTime += gameObject().world().engine().clock().deltaTime();
    if (mHoldingTime >= RateTime) {
        // Subtracting keeps the surplus: at 0.15, a time of 0.16 carries 0.01 into the next
        // interval.
        mHoldingTime -= RateTime;
        mButton->onClick.Invoke();
    }
}
