#pragma once
// One item choice cell of the item shop (ShopItemIngamePopup.h): the icon
// and stock of one in-level item kind and the button that selects it (and,
// with stock, equips it into the chosen slot).
//
// `itemType` is template data. The shop hands the cell to itself when it is
// created (`shop`); a press without a shop logs a warning and does nothing.
// The button is bound at the cell's first frame and unbound when it goes.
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
class Image;
class Text;
}  // namespace engine

class ShopItemIngamePopup;

class ItemIngameBuySlotController : public engine::Component {
public:
    ItemIngameType itemType = ItemIngameType::None;
    engine::Ref<engine::Image> iconImage;
    engine::Ref<engine::Button> btnSelect;
    engine::Ref<engine::Text> txtAmountItem;
    // The kind's entry of the shop's item data, once the cell was shown with one.
    std::optional<ItemIngameInfo> itemIngameInfo;
    // The shop the presses go to.
    engine::Ref<ShopItemIngamePopup> shop;

    void OnFirstFrame() override;
    void OnRemove() override;

    // Icon from the entry of `itemType` in `data` and the stock in plain
    // digits. Without an entry the cell is left as it is.
    void Refresh(const ItemIngameData* data, int64_t stock);

    // The press: ShopItemIngamePopup::ClickBuySlot(itemType).
    void Btnclick();

private:
    engine::ListenerId listener_ = -1;
};
