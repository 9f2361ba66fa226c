/*
 * Shows the item held by one equip slot and reports presses to the shop by slot index, so the shop
 * decides what goes into the slot. Refresh replaces the slot's whole item state on each call,
 * while the selection marker changes only through ShowClickEqSlot.
 */
#include "meta/ItemIngameEquipSlotController.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Operations.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "meta/ShopItemIngamePopup.h"

namespace {

const bool kRegistered = [] {
    engine::Operations::Register<ItemIngameEquipSlotController>("EquipButtonClick",
                                                                &ItemIngameEquipSlotController::EquipButtonClick);
    return true;
}();

}  // namespace

void ItemIngameEquipSlotController::OnFirstFrame() {
    (void)kRegistered;
    if (!equipButton) return;
    engine::Ref<ItemIngameEquipSlotController> self(this);
    listener_ = equipButton->onClick.AddListener([self] {
        if (self) self->EquipButtonClick();
    });
}

void ItemIngameEquipSlotController::OnRemove() {
    if (equipButton && listener_ >= 0) equipButton->onClick.RemoveListener(listener_);
    listener_ = -1;
}

void ItemIngameEquipSlotController::Refresh(ItemIngameType type, const ItemIngameData* data, int64_t stock) {
    itemType = type;
    const ItemIngameInfo* info =
        type != ItemIngameType::None && data ? data->GetItemIngameInfo(type) : nullptr;
    // An empty slot is a normal state and stays silent; only a real kind without an entry is
    // logged.
    if (type != ItemIngameType::None && !info)
        engine::Log::Warning("ItemIngameEquipSlotController: no item data for " + std::string(ToString(type)) +
                             "; the slot shows no icon");
    itemIngameInfo = info ? std::optional<ItemIngameInfo>(*info) : std::nullopt;
    if (iconImage) {
        if (info) iconImage->SetSprite(info->icon);
        // Set on both paths: it hides the old sprite when the slot empties and brings the image
        // back when an item returns.
        iconImage->SetEnabled(info != nullptr);
    }
    // Depends on the kind, not on its entry: a kind without item data and a stock of 3 still shows
    // "3", with no icon.
    if (amountItemText) amountItemText->SetText(type != ItemIngameType::None ? std::to_string(stock) : "");
}

void ItemIngameEquipSlotController::EquipButtonClick() {
    if (!shop) {
        engine::Log::Warning("ItemIngameEquipSlotController: pressed outside the item shop; ignored");
        return;
    }
    shop->WaitSetItemPos(slotID);
}

void ItemIngameEquipSlotController::ShowClickEqSlot(bool show) {
    if (eqObject) eqObject->SetActive(show);
}
