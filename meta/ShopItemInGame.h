#pragma once
// A bare item-shop screen kept for templates: a close button only, which
// pops the screen at once. No code opens it. The button is bound at the
// first frame and unbound when the screen goes. Main thread only.
#include "engine/EventList.h"
#include "engine/Object.h"
#include "framework/ui/BaseUIMenu.h"

namespace engine {
class Button;
}  // namespace engine

class ShopItemInGame : public BaseUIMenu {
public:
    engine::Ref<engine::Button> closeButton;

    ShopItemInGame() { _UILayer = eUILayer::Popup; }

    void OnFirstFrame() override;
    void OnRemove() override;

    // Pops the screen.
    void CloseButtonClick();

private:
    engine::ListenerId listener_ = -1;
};
