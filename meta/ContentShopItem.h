#pragma once
// The item card: a self-contained sell card for one in-level item that a
// template may place anywhere (ContentShopItemTemplate.h builds one). It
// shows the item's icon, its stock ("x" and the number), its diamond price
// abbreviated ("1.5K") and the catalogue's name (upper case) and detail of
// `itemResourceType`, and sells one item per purchase for diamonds or for a
// rewarded ad.
//
// Each show re-reads the stock and the price. The price shown is the price
// charged (`price`, read at the show or after the last purchase).
//
// Diamonds: with at least `price` diamonds, the price is taken,
// "diamond_tracking" {"current_diamond": balance left} sent, one item added
// (saved), the card refreshed, "screen_follow" {"UI_ShopItem":
// "buy_missile_diamond"} for RocketRain or {"UI_ShopItem": "buy_heal_diamond"}
// for Heal sent, UpdateData and UpdateItem posted. With fewer, the store opens
// on its diamond page ("Popup/IAPShopPopup" {2}; a warning when it has no
// template) and nothing is taken.
// The ad (placement GetDiamiondAds): the ad button is not interactable from
// the request until the answer, and taps meanwhile are ignored. Success sends
// "screen_follow" {"UI_ShopItem": "buy_missile_ads" / "buy_heal_ads"} (for
// RocketRain / Heal only), adds one item, refreshes the card and posts the
// two events; failure adds nothing. A late answer is still credited once.
// Refusals, each with a warning and nothing taken or granted: a kind that is
// not sold, a price of 0 or less (the diamond button is then not
// interactable and the price shows "-"), no progress record.
//
// The buttons are bound by the template to the registered operations
// "BuyWithDiamondButtonClick" and "BuyWithAdsButtonClick". Main thread only.
#include <cstdint>
#include <memory>
#include <optional>

#include "data/GameTypes.h"
#include "data/ItemIngameData.h"
#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

class ContentShopItem : public engine::Component {
public:
    int64_t price = 0;
    ItemIngameType itemType = ItemIngameType::Heal;
    ItemResourceType itemResourceType = ItemResourceType::Heal;
    // The item records; "ItemIngameData" from the assets when unset.
    std::shared_ptr<const ItemIngameData> itemIngameData;
    engine::Ref<engine::Image> iconItemSelected;
    std::optional<ItemIngameInfo> itemIngameInfo;
    engine::Ref<engine::Button> buyDiamondBtn;
    engine::Ref<engine::Button> buyAdsBtn;
    engine::Ref<engine::Text> txtAmountItem;
    engine::Ref<engine::Text> txtPriceDiamond;
    engine::Ref<engine::Text> nameText;
    engine::Ref<engine::Text> detailText;

    // Refresh.
    void OnShow() override;

    // Icon, price, stock, name and detail (see the header comment).
    void Refresh();

    void BuyWithDiamondButtonClick();
    void BuyWithAdsButtonClick();

    bool adPending() const { return adPending_; }

private:
    bool adPending_ = false;
};
