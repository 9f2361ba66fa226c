#pragma once
// The item shop ("Popup/ShopItemIngamePopup", no parameters), opened from the
// home menu. It sells single in-level items (the kinds with a diamond price:
// Heal, Shockware, RocketRain, Shield) one at a time for diamonds or for a
// rewarded ad, and assigns owned items to the numbered equip slots saved
// with the progress. It opens by the shared popup animation (BaseUIPopup.h)
// and closes at once: the close button pops it without a closing animation.
// The back key does nothing.
//
// Each show, in this order: every saved slot record with a slot id and an
// item whose stock is 0 or less is emptied (type None, saved); the equip
// slots and the choice cells are refreshed from the progress; Heal is
// selected; no slot is chosen (idSlot -1, every marker hidden).
//
// Equip slots: the slot at index i of `listItemIngameEquipSlot` has slot id i
// and shows the item of the saved record with that id (the first one), None
// when no record has it, so a slot further down the list may be filled
// before the ones above it.
//
// Choosing and equipping: a slot's press chooses it (its marker alone
// shows). A cell's press selects its item; with stock it goes into the chosen
// slot (EquipItem); without stock every marker hides but the slot stays
// chosen, so buying the item and pressing it again puts it there.
// EquipItem moves an item that stands in another slot (that record becomes
// None) and leaves one already in the chosen slot where it is.
//
// Buying (the selected kind, one item per purchase):
// - diamonds: the shown price (`price`) is the one charged. With fewer
//   diamonds than the price the store opens on its diamond page
//   ("Popup/IAPShopPopup" {2}; a warning when it has no template) and
//   nothing is taken; else the price is taken, "diamond_tracking"
//   {"current_diamond": balance left} sent, the stock raised by 1 (saved),
//   the view refreshed and UpdateData and UpdateItem posted.
// - a rewarded ad (placement GetDiamiondAds): the ad button is not
//   interactable from the request until the answer, and further taps are
//   ignored; success grants one item of the kind that was selected at the
//   request, failure nothing. The answer is credited once, also when it
//   comes after the popup closed (it is owed to the save, not to the popup).
// Refusals, each with a warning and nothing taken or granted: a kind that is
// not sold, a diamond price of 0 or less (the diamond button is then not
// interactable and the price shows "-"), no progress record.
//
// References are set by the template (ShopItemIngamePopupTemplate.h); a
// missing one is skipped. Main thread only. Operations callable by name:
// "CloseButtonClick", "BuyWithDiamondButtonClick", "BuyWithAdsButtonClick",
// "ClickItemNonEquip".
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "data/GameTypes.h"
#include "data/ItemIngameData.h"
#include "engine/EventList.h"
#include "engine/Object.h"
#include "framework/core/SingletonUI.h"
#include "framework/ui/BaseUIPopup.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

class ItemIngameBuySlotController;
class ItemIngameEquipSlotController;

class ShopItemIngamePopup : public SingletonUI<ShopItemIngamePopup, BaseUIPopup> {
public:
    static constexpr const char* kIdentifier = "Popup/ShopItemIngamePopup";

    // The item records (icon, name); "ItemIngameData" from the assets when unset.
    std::shared_ptr<const ItemIngameData> itemIngameData;
    engine::Ref<engine::Button> closeButton;
    engine::Ref<engine::Button> buyDiamondBtn;
    engine::Ref<engine::Button> buyAdsBtn;
    std::vector<engine::Ref<ItemIngameBuySlotController>> listItemIngameBuySlot;
    std::vector<engine::Ref<ItemIngameEquipSlotController>> listItemIngameEquipSlot;
    engine::Ref<engine::Image> iconItemSelected;
    engine::Ref<engine::Text> txtPriceDiamond;
    engine::Ref<engine::Text> txtItemName;
    engine::Ref<engine::Text> txtAmount;

    std::optional<ItemIngameInfo> itemIngameInfo;
    int idSlot = -1;
    int64_t price = 0;
    ItemIngameType typeItemSelected = ItemIngameType::None;

    // Gives the cells and slots their shop, and each slot its index as id.
    void OnCreate() override;
    // Binds the close, diamond and ad buttons.
    void OnFirstFrame() override;
    // The opening animation, then the show steps of the header comment.
    void OnShow() override;
    void OnRemove() override;

    // Selects the kind: its icon, stock and name, and `price` = its diamond
    // price, shown in plain digits ("-" when it has none).
    void ShowItemSelected(ItemIngameType type);
    // Puts the kind into the chosen slot (see the header comment); nothing
    // for None or with no slot chosen; a warning for a kind not sold.
    void EquipItem(ItemIngameType type);
    // Chooses the slot: its marker shows, every other one hides. An id with
    // no slot in the list: a warning and nothing.
    void WaitSetItemPos(int idslot);
    // Hides every slot's marker.
    void ClickItemNonEquip();
    // A choice cell's press (see the header comment).
    void ClickBuySlot(ItemIngameType type);

    void BuyWithDiamondButtonClick();
    void BuyWithAdsButtonClick();
    // Pops the popup at once.
    void CloseButtonClick();

    // The item the saved records put in slot `slotId` (None for none).
    static ItemIngameType ItemInSlot(int slotId);
    // A rewarded ad asked for here has not answered yet.
    bool adPending() const { return adPending_; }

private:
    void UnequipWithoutStock();
    void RefreshEquipSlots();
    void RefreshBuySlots();
    // Slots, cells and the selected item, after the stock grew.
    void RefreshAfterPurchase();
    const ItemIngameData* Data();

    bool adPending_ = false;
    struct Binding {
        engine::Ref<engine::Button> button;
        engine::ListenerId id = -1;
    };
    std::vector<Binding> bindings_;
};
