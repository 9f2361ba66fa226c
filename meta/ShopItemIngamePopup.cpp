/*
 * Runs the item shop on top of the saved progress. Stock and equipped items are not cached here:
 * each refresh reads them from GameData again, so a change to the progress shows only after a
 * refresh call. ShowItemSelected sets `typeItemSelected` and `price`, which the two buy handlers
 * then act on, and `idSlot` carries the chosen slot from WaitSetItemPos to EquipItem. Purchases go
 * through ShopItemPurchase and come back to RefreshAfterPurchase.
 */
#include "meta/ShopItemIngamePopup.h"

#include <memory>
#include <string>

#include "data/ConfigAssets.h"
#include "data/GameData.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Operations.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "meta/ItemIngameBuySlotController.h"
#include "meta/ItemIngameEquipSlotController.h"
#include "meta/ShopItemPurchase.h"
#include "services/API.h"
#include "services/AnalyticID.h"

namespace {

const bool kRegistered = [] {
    using engine::Operations;
    Operations::Register<ShopItemIngamePopup>("CloseButtonClick", &ShopItemIngamePopup::CloseButtonClick);
    Operations::Register<ShopItemIngamePopup>("BuyWithDiamondButtonClick",
                                              &ShopItemIngamePopup::BuyWithDiamondButtonClick);
    Operations::Register<ShopItemIngamePopup>("BuyWithAdsButtonClick", &ShopItemIngamePopup::BuyWithAdsButtonClick);
    Operations::Register<ShopItemIngamePopup>("ClickItemNonEquip", &ShopItemIngamePopup::ClickItemNonEquip);
    return true;
}();

constexpr const char* kTag = "ShopItemIngamePopup: ";

// Without a progress record everything counts as out of stock.
int64_t Stock(ItemIngameType type) { return GameData::I() ? GameData::I()->AmountItemIngame(type) : 0; }

void SetInteractable(const engine::Ref<engine::Button>& button, bool on) {
    if (button) button->SetInteractable(on);
}

// For log texts: a kind that ToString has no name for is given as its number.
std::string KindName(ItemIngameType type) {
    const std::string_view name = ToString(type);
    return name.empty() ? std::to_string(static_cast<int>(type)) : std::string(name);
}

}  // namespace

// ---- Life -----------------------------------------------------------------------

void ShopItemIngamePopup::OnCreate() {
    SingletonUI<ShopItemIngamePopup, BaseUIPopup>::OnCreate();
    engine::Ref<ShopItemIngamePopup> self(this);
    for (const auto& cell : listItemIngameBuySlot)
        if (cell) cell->shop = self;
    // The ids must be set before the first show, because RefreshEquipSlots looks up each slot's
    // item by `slotID`. A missing entry still uses up its index: with entry 0 unset, the next slot
    // keeps id 1.
    for (size_t i = 0; i < listItemIngameEquipSlot.size(); ++i) {
        if (!listItemIngameEquipSlot[i]) continue;
        listItemIngameEquipSlot[i]->slotID = static_cast<int>(i);
        listItemIngameEquipSlot[i]->shop = self;
    }
}

void ShopItemIngamePopup::OnFirstFrame() {
    (void)kRegistered;
    BaseUIPopup::OnFirstFrame();
    engine::Ref<ShopItemIngamePopup> self(this);
    // Adds the handler and notes button and id together, so that OnRemove can undo exactly what
    // was bound. The inner lambda outlives this function and therefore copies `self` and
    // `handler`.
    auto bind = [&](const engine::Ref<engine::Button>& button, void (ShopItemIngamePopup::*handler)()) {
        if (!button) return;
        const engine::ListenerId id = button->onClick.AddListener([self, handler] {
            if (self) (self.get()->*handler)();
        });
        bindings_.push_back({button, id});
    };
    bind(closeButton, &ShopItemIngamePopup::CloseButtonClick);
    bind(buyDiamondBtn, &ShopItemIngamePopup::BuyWithDiamondButtonClick);
    bind(buyAdsBtn, &ShopItemIngamePopup::BuyWithAdsButtonClick);
}

void ShopItemIngamePopup::OnShow() {
    BaseUIPopup::OnShow();  // the opening animation
    // Before the refreshes, so that the slots already show the emptied records.
    UnequipWithoutStock();
    RefreshEquipSlots();
    RefreshBuySlots();
    ShowItemSelected(ItemIngameType::Heal);
    // Reset separately, since ClickItemNonEquip hides the markers but leaves `idSlot` alone.
    // `adPending_` is not reset: an ad still running from an earlier show keeps its button locked.
    idSlot = -1;
    ClickItemNonEquip();
}

void ShopItemIngamePopup::OnRemove() {
    for (const Binding& b : bindings_)
        if (b.button) b.button->onClick.RemoveListener(b.id);
    bindings_.clear();
    BaseUIPopup::OnRemove();
}

// Loads the records on first use and keeps them. When the load gives null, the next call tries
// again, so callers have to cope with a null result.
const ItemIngameData* ShopItemIngamePopup::Data() {
    if (!itemIngameData) itemIngameData = ConfigAssets::LoadItemIngameData(engine::Engine::Current().assets());
    return itemIngameData.get();
}

// ---- The saved slots ------------------------------------------------------------

ItemIngameType ShopItemIngamePopup::ItemInSlot(int slotId) {
    // The records are searched by id, not by count (GameData::GetTypeItemInSlot
    // answers None for an id past the number of records), so an item put into
    // the third slot first shows there.
    GameData* data = GameData::I();
    if (!data) return ItemIngameType::None;
    for (const ItemIngameSlotEquipData& record : data->ListItemIngameSlotEquiped())
        if (record.slotID == slotId) return record.type;
    return ItemIngameType::None;
}

void ShopItemIngamePopup::UnequipWithoutStock() {
    GameData* data = GameData::I();
    if (!data) return;
    bool changed = false;
    for (ItemIngameSlotEquipData& record : data->ListItemIngameSlotEquiped()) {
        // Records without a slot or an item have nothing to take off.
        if (record.slotID == -1 || record.type == ItemIngameType::None) continue;
        if (data->AmountItemIngame(record.type) > 0) continue;
        // Only the item goes; the record keeps its slot id and can be filled again.
        record.type = ItemIngameType::None;
        changed = true;
    }
    // One save for the whole pass, and none when nothing was emptied.
    if (changed) data->Save();
}

void ShopItemIngamePopup::RefreshEquipSlots() {
    const ItemIngameData* items = Data();
    for (const auto& slot : listItemIngameEquipSlot) {
        if (!slot) continue;
        const ItemIngameType type = ItemInSlot(slot->slotID);
        slot->Refresh(type, items, Stock(type));
    }
}

void ShopItemIngamePopup::RefreshBuySlots() {
    const ItemIngameData* items = Data();
    for (const auto& cell : listItemIngameBuySlot)
        if (cell) cell->Refresh(items, Stock(cell->itemType));
}

void ShopItemIngamePopup::RefreshAfterPurchase() {
    RefreshEquipSlots();
    RefreshBuySlots();
    // Shows the current selection again, which need not be the kind just bought: the player may
    // have picked another one while the ad was running.
    ShowItemSelected(typeItemSelected);
}

// ---- Selecting and equipping ----------------------------------------------------

void ShopItemIngamePopup::ShowItemSelected(ItemIngameType type) {
    // Set even when the item has no data, so the buy handlers act on the kind last pressed and not
    // on the one before it.
    typeItemSelected = type;
    const ItemIngameData* items = Data();
    const ItemIngameInfo* info = items ? items->GetItemIngameInfo(type) : nullptr;
    if (!info) engine::Log::Warning(std::string(kTag) + "no item data for " + KindName(type));
    // A copy, so it does not depend on how long the loaded records live.
    itemIngameInfo = info ? std::optional<ItemIngameInfo>(*info) : std::nullopt;
    if (iconItemSelected) iconItemSelected->SetSprite(info ? info->icon : "");
    if (txtItemName) txtItemName->SetText(info ? info->nameItem : "");
    if (txtAmount) txtAmount->SetText(std::to_string(Stock(type)));

    const bool sold = ShopItemPurchase::IsSold(type);
    if (!sold) engine::Log::Warning(std::string(kTag) + "the kind " + KindName(type) + " is not sold");
    // Kept for the purchase, so the amount charged is the one on display.
    price = ShopItemPurchase::DiamondPrice(type);
    if (sold && price <= 0)
        engine::Log::Warning(std::string(kTag) + "no diamond price for " + KindName(type) + "; only the ad is offered");
    if (txtPriceDiamond) txtPriceDiamond->SetText(price > 0 ? std::to_string(price) : "-");
    SetInteractable(buyDiamondBtn, price > 0);
    // Without the `adPending_` test, selecting another item during a request would make the ad
    // button pressable again.
    SetInteractable(buyAdsBtn, sold && !adPending_);
}

void ShopItemIngamePopup::WaitSetItemPos(int idslot) {
    // With three slots in the list, ids 0 to 2 pass; -1 is refused here and cannot be used to
    // clear the choice.
    if (idslot < 0 || idslot >= static_cast<int>(listItemIngameEquipSlot.size())) {
        engine::Log::Warning(std::string(kTag) + "no equip slot " + std::to_string(idslot) + "; ignored");
        return;
    }
    idSlot = idslot;
    for (const auto& slot : listItemIngameEquipSlot)
        if (slot) slot->ShowClickEqSlot(slot->slotID == idSlot);
}

void ShopItemIngamePopup::ClickItemNonEquip() {
    for (const auto& slot : listItemIngameEquipSlot)
        if (slot) slot->ShowClickEqSlot(false);
}

void ShopItemIngamePopup::ClickBuySlot(ItemIngameType type) {
    // The selection comes before the stock check, so an item that is out of stock can be bought
    // right away.
    ShowItemSelected(type);
    if (Stock(type) <= 0) {
        // The chosen slot stays chosen: once bought, the item goes there.
        ClickItemNonEquip();
        return;
    }
    EquipItem(type);
}

void ShopItemIngamePopup::EquipItem(ItemIngameType type) {
    // Silent on purpose: pressing a cell with no slot chosen is plain browsing, not an error.
    if (type == ItemIngameType::None || idSlot == -1) return;
    if (!ShopItemPurchase::IsSold(type)) {
        engine::Log::Warning(std::string(kTag) + "the kind " + KindName(type) + " cannot be equipped");
        return;
    }
    GameData* data = GameData::I();
    if (!data) {
        engine::Log::Warning(std::string(kTag) + "no progress record; nothing equipped");
        return;
    }
    // One slot per kind: a move empties the slot it came from. Taken out of
    // the chosen slot itself, it goes straight back.
    if (data->IsItemIngameEquiped(type)) data->RemoveItemIngameEquiped(type);
    // Comes after the removal. With Heal in slot 0 and slot 2 chosen, slot 0 is emptied first and
    // Heal then goes into slot 2; the other way round the removal could take out the new entry.
    data->SetItemIngameEquip(type, idSlot);
    RefreshBuySlots();
    RefreshEquipSlots();
    // The choice is used up: the next press on a cell only selects, until a slot is chosen again.
    idSlot = -1;
    ClickItemNonEquip();
}

// ---- Buying ---------------------------------------------------------------------

void ShopItemIngamePopup::BuyWithDiamondButtonClick() {
    // `price` is what the player was shown for the selected item.
    if (ShopItemPurchase::BuyWithDiamonds(typeItemSelected, price, this, kTag) == ShopItemPurchase::Outcome::Bought)
        RefreshAfterPurchase();
}

void ShopItemIngamePopup::BuyWithAdsButtonClick() {
    // The handler can also be called by name, past the button's interactable state, so the flag is
    // tested here as well.
    if (adPending_) return;
    // Fixed at the request, so a later selection does not change what the ad pays out.
    const ItemIngameType type = typeItemSelected;
    if (!ShopItemPurchase::IsSold(type)) {
        engine::Log::Warning(std::string(kTag) + "the kind " + KindName(type) + " is not sold; no ad");
        return;
    }
    // Set before the request goes out. The refusal below answers at once, and were the flag set
    // after an answer, the button would stay locked.
    adPending_ = true;
    SetInteractable(buyAdsBtn, false);

    engine::Ref<ShopItemIngamePopup> self(this);
    // Shared, because the callback gets copied; a plain captured bool would give each copy its own
    // flag and let a second answer through.
    auto answered = std::make_shared<bool>(false);
    auto onAnswer = [self, type, answered](bool success) {
        if (*answered) return;  // one answer per request
        *answered = true;
        // The item is owed to the save even when the popup is gone or closed.
        if (success) ShopItemPurchase::GrantOne(type, self.get(), kTag);
        ShopItemIngamePopup* popup = self.get();
        if (!popup) return;
        // Cleared before the refresh, because ShowItemSelected reads the flag and would switch the
        // ad button off again.
        popup->adPending_ = false;
        // Goes by the kind selected now, not the one requested. A failed ad runs no refresh, so
        // the button has to be restored here.
        SetInteractable(popup->buyAdsBtn, ShopItemPurchase::IsSold(popup->typeItemSelected));
        if (success) popup->RefreshAfterPurchase();
    };
    if (!API::Exists()) {
        engine::Log::Warning(std::string(kTag) + "no ads service; the ad is refused");
        // Refused through the same callback, which clears the flag and gives the button back.
        onAnswer(false);
        return;
    }
    API::Instance()->ShowReward(onAnswer, AnalyticID::LocationTracking::GetDiamiondAds);
}

// ---- Closing --------------------------------------------------------------------

void ShopItemIngamePopup::CloseButtonClick() { Pop(); }
