/*
 * Sells one in-level item for diamonds and adds it to the player's stock. BuyWithDiamonds runs its
 * checks, takes the price, reports the new balance and ends in GrantOne, which can also be called
 * alone for an item not paid in diamonds. A short balance leads to OpenStore instead.
 */
#include "meta/ShopItemPurchase.h"

#include <any>
#include <string>

#include "data/GameConfiguration.h"
#include "data/GameData.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Templates.h"
#include "framework/core/EventDispatcher.h"
#include "framework/ui/CanvasManager.h"
#include "services/TrackingManager.h"

namespace ShopItemPurchase {

namespace {

// Falls back to the enum's number when ToString has no name, so a warning still identifies the
// kind.
std::string KindName(ItemIngameType type) {
    const std::string_view name = ToString(type);
    return name.empty() ? std::to_string(static_cast<int>(type)) : std::string(name);
}

void Warn(std::string_view tag, const std::string& text) { engine::Log::Warning(std::string(tag) + text); }

}  // namespace

bool IsSold(ItemIngameType type) {
    switch (type) {
        case ItemIngameType::Heal:
        case ItemIngameType::Shockware:
        case ItemIngameType::RocketRain:
        case ItemIngameType::Shield: return true;
        default: return false;
    }
}

int64_t DiamondPrice(ItemIngameType type) {
    return IsSold(type) ? GameConfiguration::PriceShopItemIngame(type, true) : 0;
}

Outcome BuyWithDiamonds(ItemIngameType type, int64_t price, engine::Component* sender, std::string_view tag) {
    // Everything the grant needs is checked before anything is taken.
    if (!IsSold(type)) {
        Warn(tag, "the kind " + KindName(type) + " is not sold; nothing bought");
        return Outcome::Refused;
    }
    // A negative price would pass the balance check below and raise the balance when subtracted.
    if (price <= 0) {
        Warn(tag, "no diamond price for " + KindName(type) + "; nothing bought");
        return Outcome::Refused;
    }
    GameData* data = GameData::I();
    if (!data) {
        Warn(tag, "no progress record; nothing bought");
        return Outcome::Refused;
    }
    // A balance equal to the price is enough: 30 diamonds at price 30 buy the item and leave 0,
    // while 29 open the store.
    if (data->Diamond() < price) {
        OpenStore(kStoreDiamondPage, tag);
        return Outcome::TooFewDiamonds;
    }
    const int64_t left = data->Diamond() - price;
    data->SetDiamond(left);
    Brelvo::Analytics::TrackingManager::Instance()->TrackEvent("diamond_tracking", {{"current_diamond", left}});
    // The result can be ignored, because the two things GrantOne refuses on, the kind and the
    // record, were checked above.
    GrantOne(type, sender, tag);
    return Outcome::Bought;
}

bool GrantOne(ItemIngameType type, engine::Component* sender, std::string_view tag) {
    if (!IsSold(type)) {
        Warn(tag, "the kind " + KindName(type) + " is not sold; nothing added");
        return false;
    }
    GameData* data = GameData::I();
    if (!data) {
        Warn(tag, "no progress record; " + KindName(type) + " not added");
        return false;
    }
    data->SetAmountItemIngame(type, 1);
    // Posted after the stock is changed, so that listeners do not redraw from the old amount.
    EventDispatcherExtension::PostEvent(sender, EventID::UpdateData);
    EventDispatcherExtension::PostEvent(sender, EventID::UpdateItem);
    return true;
}

void OpenStore(int page, std::string_view tag) {
    const std::string path = CanvasManager::DefaultDataPath() + kStorePopup;
    if (!engine::Engine::Current().templates().Has(path)) {
        Warn(tag, std::string("no store popup (") + kStorePopup + "); nothing bought");
        return;
    }
    // The page travels as an int inside std::any, so the receiver must cast it back to exactly
    // int.
    CanvasManager::Push(kStorePopup, {std::any(page)});
}

}  // namespace ShopItemPurchase
