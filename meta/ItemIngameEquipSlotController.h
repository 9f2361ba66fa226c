#pragma once
// One equip slot of the item shop (ShopItemIngamePopup.h): the item saved in
// that slot with its stock, the button that chooses the slot and the slot's
// selection marker `eqObject`.
//
// `slotID` is the slot's index in the shop's list (the shop sets it when it
// is created). The button is bound at the slot's first frame and unbound
// when it goes; a press without a shop logs a warning and does nothing.
// Main thread only.
#include <cstdint>
#include <optional>

#include "data/GameTypes.h"
#include "data/ItemIngameData.h"
#include "engine/Component.h"
#include "engine/EventList.h"
#include "engine/Object.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

class ShopItemIngamePopup;

class ItemIngameEquipSlotController : public engine::Component {
public:
    int slotID = -1;
    // The item in the slot; None for an empty slot.
    ItemIngameType itemType = ItemIngameType::None;
    engine::Ref<engine::Text> amountItemText;
    engine::Ref<engine::Image> iconImage;
    engine::Ref<engine::Button> equipButton;
    engine::Ref<engine::GameObject> eqObject;
    std::optional<ItemIngameInfo> itemIngameInfo;
    engine::Ref<ShopItemIngamePopup> shop;

    void OnFirstFrame() override;
    void OnRemove() override;

    // Shows `type` (None: empty): with an item, its icon from `data` (image
    // enabled) and `stock` in plain digits; without one the image disabled
    // and the amount text empty.
    void Refresh(ItemIngameType type, const ItemIngameData* data, int64_t stock);

    // The press: ShopItemIngamePopup::WaitSetItemPos(slotID).
    void EquipButtonClick();
    // Shows or hides the selection marker.
    void ShowClickEqSlot(bool show);

private:
    engine::ListenerId listener_ = -1;
};
