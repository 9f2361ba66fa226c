#pragma once
// A bare animated item-shop popup kept for templates: it opens and closes by
// the shared popup protocol (BaseUIPopup.h) with its own animator states
// "OpenPopUp" and "ClosePopUp" (capital U, as its clips are named); the close
// button starts the closing animation, whose end pops the popup. No code
// opens it. The button is bound at the first frame and unbound when the
// popup goes. Main thread only.
#include "engine/EventList.h"
#include "engine/Object.h"
#include "framework/ui/BaseUIPopup.h"

namespace engine {
class Button;
}  // namespace engine

class ShopItemInGamePopup : public BaseUIPopup {
public:
    static constexpr const char* kOpenState = "OpenPopUp";
    static constexpr const char* kCloseState = "ClosePopUp";

    engine::Ref<engine::Button> closeButton;

    ShopItemInGamePopup() {
        openStateName = kOpenState;
        closeStateName = kCloseState;
    }

    void OnFirstFrame() override;
    void OnRemove() override;

    // The closing animation (ignored while it already plays).
    void CloseButtonClick();

private:
    engine::ListenerId listener_ = -1;
};
