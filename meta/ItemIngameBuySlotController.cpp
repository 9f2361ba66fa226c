/*
 * Passes presses of an item cell to the shop, which does the selecting, and repaints the cell when
 * Refresh is called with fresh stock. A press arrives through the button's listener or through the
 * operation registered by name, and both end in Btnclick.
 */
#include "meta/ItemIngameBuySlotController.h"

#include <string>

#include "engine/Log.h"
#include "engine/Operations.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "meta/ShopItemIngamePopup.h"

namespace {

const bool kRegistered = [] {
    engine::Operations::Register<ItemIngameBuySlotController>("Btnclick", &ItemIngameBuySlotController::Btnclick);
    return true;
}();

}  // namespace

void ItemIngameBuySlotController::OnFirstFrame() {
    (void)kRegistered;
    if (!btnSelect) return;
    engine::Ref<ItemIngameBuySlotController> self(this);
    listener_ = btnSelect->onClick.AddListener([self] {
        if (self) self->Btnclick();
    });
}

void ItemIngameBuySlotController::OnRemove() {
    // The id is still -1 when no button was bound, so there is nothing to remove; resetting it
    // keeps a second call from removing the same listener twice.
    if (btnSelect && listener_ >= 0) btnSelect->onClick.RemoveListener(listener_);
    listener_ = -1;
}

void ItemIngameBuySlotController::Refresh(const ItemIngameData* data, int64_t stock) {
    const ItemIngameInfo* info = data ? data->GetItemIngameInfo(itemType) : nullptr;
    if (!info) return;
    itemIngameInfo = *info;
    if (iconImage) iconImage->SetSprite(info->icon);
    if (txtAmountItem) txtAmountItem->SetText(std::to_string(stock));
}

void ItemIngameBuySlotController::Btnclick() {
    if (!shop) {
        engine::Log::Warning("ItemIngameBuySlotController: pressed outside the item shop; ignored");
        return;
    }
    shop->ClickBuySlot(itemType);
}
