#pragma once
// The steps the item shop and the item card share when one in-level item is
// sold: which kinds are for sale, the diamond payment with every check made
// before anything is taken, the grant of one item, and the store opened on
// a page when the balance is short. Main thread only.
#include <cstdint>
#include <string_view>

#include "data/GameTypes.h"

namespace engine {
class Component;
}  // namespace engine

namespace ShopItemPurchase {

inline constexpr const char* kStorePopup = "Popup/IAPShopPopup";
inline constexpr int kStoreDiamondPage = 2;

// The kinds with a diamond price record: Heal, Shockware, RocketRain, Shield.
// Any other kind is not sold (the price table would otherwise fall back to
// the heal's price for it).
bool IsSold(ItemIngameType type);

// The diamond price of one item of a kind that is sold; 0 for any other
// kind. A price of 0 or less means "not for sale now".
int64_t DiamondPrice(ItemIngameType type);

enum class Outcome {
    Bought,          // price taken, one item added, events posted
    TooFewDiamonds,  // nothing taken; the store was asked for its diamond page
    Refused,         // bad input (kind not sold, no price, no progress): a warning, nothing taken
};

// Pays `price` diamonds for one item of `type`. Checks first (kind sold,
// price above 0, a progress record, balance at least the price); then takes
// the price, sends "diamond_tracking" {"current_diamond": balance left} and
// grants the item (GrantOne). `tag` starts the warning lines.
Outcome BuyWithDiamonds(ItemIngameType type, int64_t price, engine::Component* sender, std::string_view tag);

// One item of `type` into the saved stock, then UpdateData and UpdateItem
// posted (sender may be gone: a late ad answer is still owed to the save).
// False, with a warning, when the kind is not sold or there is no progress.
bool GrantOne(ItemIngameType type, engine::Component* sender, std::string_view tag);

// Pushes the store popup with {page}; a warning and nothing when the store
// has no template.
void OpenStore(int page, std::string_view tag);

}  // namespace ShopItemPurchase
