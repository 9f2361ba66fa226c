#pragma once
// A button that repeats its click while held: from a pointer down on an
// interactable button, every `RateTime` seconds of scaled time (0.15 s) it
// fires the button's click list once, at most once per frame, until the
// pointer goes up; the button's own click on release comes on top. Nothing
// repeats while the time scale is 0, or while the button is not interactable.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ui/PointerEvent.h"

namespace engine {
class Button;
}

class HoldToTriggerButton
    : public engine::Component,
      public engine::ReceivesPointer<engine::Pointer::Press | engine::Pointer::Release> {
public:
    float RateTime = 0.15f;  // scaled seconds between two repeats
    engine::Ref<engine::Button> mButton;
    bool mOnHold = false;
    float mHoldingTime = 0;

    // Finds the button on its object.
    void OnCreate() override;
    void OnPointerPress(const engine::PointerEvent& e) override;
    void OnPointerRelease(const engine::PointerEvent& e) override;
    void Tick() override;
};
