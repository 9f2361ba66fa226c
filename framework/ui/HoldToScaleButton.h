#pragma once
// A button that grows while it is held: pointer down on an interactable
// button scales it to `ScaleValue`; sliding off while held returns it to the
// scale it was created with, sliding back on grows it again; letting go, or
// the button being hidden, ends the hold at the base scale. Scales are set
// at once (no tween).
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/ui/PointerEvent.h"

namespace engine {
class Button;
}

class HoldToScaleButton
    : public engine::Component,
      public engine::ReceivesPointer<engine::Pointer::Press | engine::Pointer::Release | engine::Pointer::Enter |
                                     engine::Pointer::Exit> {
public:
    engine::Vec3 ScaleValue{1.2f, 1.2f, 1.2f};
    engine::Vec3 mBaseScale{1, 1, 1};  // the scale it had when created
    bool mOnHold = false;
    engine::Ref<engine::Button> mButton;

    // Stores the current scale as the base and finds the button on its object.
    void OnCreate() override;
    void OnHide() override;
    void OnPointerPress(const engine::PointerEvent& e) override;
    void OnPointerRelease(const engine::PointerEvent& e) override;
    void OnPointerEnter(const engine::PointerEvent& e) override;
    void OnPointerExit(const engine::PointerEvent& e) override;

private:
    void EndHold();
};
