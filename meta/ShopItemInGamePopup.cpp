/*
 * Ties the close button to the closing animation of the base popup, from the first frame until
 * removal. `listener_` is -1 while nothing is bound, so removal also works when there was no
 * button.
 */
#include "meta/ShopItemInGamePopup.h"

#include "engine/Operations.h"
#include "engine/ui/Button.h"

namespace {

const bool kRegistered = [] {
    engine::Operations::Register<ShopItemInGamePopup>("CloseButtonClick", &ShopItemInGamePopup::CloseButtonClick);
    return true;
}();

}  // namespace

void ShopItemInGamePopup::OnFirstFrame() {
    (void)kRegistered;
    BaseUIPopup::OnFirstFrame();
    if (!closeButton) return;
    engine::Ref<ShopItemInGamePopup> self(this);
    listener_ = closeButton->onClick.AddListener([self] {
        if (self) self->CloseButtonClick();
    });
}

void ShopItemInGamePopup::OnRemove() {
    if (closeButton && listener_ >= 0) closeButton->onClick.RemoveListener(listener_);
    listener_ = -1;
    BaseUIPopup::OnRemove();
}

void ShopItemInGamePopup::CloseButtonClick() {
    // A second press during the animation must not start it again.
    if (closing()) return;
    CloseAnimator();
}
