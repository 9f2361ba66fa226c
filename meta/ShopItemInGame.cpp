/*
 * Listens to the close button from the first frame until removal and pops the screen on a press;
 * `listener_` carries the registration between the two, with -1 for none.
 */
#include "meta/ShopItemInGame.h"

#include "engine/Operations.h"
#include "engine/ui/Button.h"

namespace {

const bool kRegistered = [] {
    engine::Operations::Register<ShopItemInGame>("CloseButtonClick", &ShopItemInGame::CloseButtonClick);
    return true;
}();

}  // namespace

void ShopItemInGame::OnFirstFrame() {
    (void)kRegistered;
    if (!closeButton) return;
    // The listener holds a Ref instead of `this`, so it does nothing once the screen is gone.
    engine::Ref<ShopItemInGame> self(this);
    listener_ = closeButton->onClick.AddListener([self] {
        if (self) self->CloseButtonClick();
    });
}

void ShopItemInGame::OnRemove() {
    if (closeButton && listener_ >= 0) closeButton->onClick.RemoveListener(listener_);
    listener_ = -1;
}

void ShopItemInGame::CloseButtonClick() { Pop(); }
