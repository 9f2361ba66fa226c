/*
 * Fills one shop card from the item data, the player's progress and the catalogue, and sells its
 * item for diamonds or a rewarded ad. Refresh is the one place that writes the card's labels and
 * button states; showing the card and completing a purchase both lead back to it. It also stores
 * the price that the diamond purchase later passes to ShopItemPurchase. The ad path spans two
 * moments, the request and its answer, joined by adPending_ and a callback that can outlive the
 * card.
 */
#include "meta/ContentShopItem.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>

#include "data/ConfigAssets.h"
#include "data/GameData.h"
#include "data/ItemResourceData.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Operations.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/text/AbbrevationUtility.h"
#include "meta/ShopItemPurchase.h"
#include "services/API.h"
#include "services/AnalyticID.h"
#include "services/TrackingManager.h"

namespace {

// Runs during static initialisation, so both names are registered before a button looks them up.
// The strings must match those the card's template binds.
const bool kRegistered = [] {
    using engine::Operations;
    Operations::Register<ContentShopItem>("BuyWithDiamondButtonClick", &ContentShopItem::BuyWithDiamondButtonClick);
    Operations::Register<ContentShopItem>("BuyWithAdsButtonClick", &ContentShopItem::BuyWithAdsButtonClick);
    return true;
}();

constexpr const char* kTag = "ContentShopItem: ";

void SetInteractable(const engine::Ref<engine::Button>& button, bool on) {
    if (button) button->SetInteractable(on);
}

// Going through unsigned char matters: std::toupper is undefined for negative values other than
// EOF, which a plain char may hold. It works byte by byte, so it does not handle multi-byte
// letters as units.
std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// "screen_follow" on the item-shop screen; only the missile and the heal
// are followed.
void TrackBuy(ItemIngameType type, const char* how) {
    // For example, Heal with "ads" sends "buy_heal_ads"; other kinds give null and send nothing.
    const char* item = type == ItemIngameType::RocketRain ? "missile" : type == ItemIngameType::Heal ? "heal" : nullptr;
    if (!item) return;
    Brelvo::Analytics::TrackingManager::Instance()->TrackEvent(
        "screen_follow",
        {{AnalyticID::Name(AnalyticID::ScreenID::UI_ShopItem), std::string("buy_") + item + "_" + how}});
}

// The progress's catalogue; the shipped one when the progress has none. The
// entry is copied: the shipped asset may go away with the call.
std::optional<ItemResourceInfo> CatalogueEntry(ItemResourceType type) {
    // A progress catalogue that lacks the type ends the search here; the shipped asset is
    // consulted only when there is no progress catalogue at all.
    if (GameData* data = GameData::I(); data && data->itemResourceData) {
        if (const ItemResourceInfo* entry = data->GetItemResourceInfo(type)) return *entry;
        return std::nullopt;
    }
    const auto shipped = ConfigAssets::LoadItemResourceData(engine::Engine::Current().assets());
    const ItemResourceInfo* entry = shipped ? shipped->GetInfoByType(type) : nullptr;
    return entry ? std::optional<ItemResourceInfo>(*entry) : std::nullopt;
}

}  // namespace

void ContentShopItem::OnShow() {
    (void)kRegistered;
    Refresh();
}

void ContentShopItem::Refresh() {
    // Kept in the field after the first successful load; a null result is tried again on the next
    // refresh.
    if (!itemIngameData) itemIngameData = ConfigAssets::LoadItemIngameData(engine::Engine::Current().assets());
    const ItemIngameInfo* info = itemIngameData ? itemIngameData->GetItemIngameInfo(itemType) : nullptr;
    if (!info) engine::Log::Warning(std::string(kTag) + "no item data for " + std::string(ToString(itemType)));
    itemIngameInfo = info ? std::optional<ItemIngameInfo>(*info) : std::nullopt;
    if (iconItemSelected) iconItemSelected->SetSprite(info ? info->icon : "");

    const bool sold = ShopItemPurchase::IsSold(itemType);
    if (!sold) engine::Log::Warning(std::string(kTag) + "the kind " + std::string(ToString(itemType)) + " is not sold");
    price = ShopItemPurchase::DiamondPrice(itemType);
    if (txtPriceDiamond) txtPriceDiamond->SetText(price > 0 ? AbbrevationUtility::AbbreviateNumber(price) : "-");
    SetInteractable(buyDiamondBtn, price > 0);
    // Depends on the pending flag, so a refresh after a diamond purchase cannot re-enable the
    // button while an ad is still unanswered.
    SetInteractable(buyAdsBtn, sold && !adPending_);

    const int64_t stock = GameData::I() ? GameData::I()->AmountItemIngame(itemType) : 0;
    if (txtAmountItem) txtAmountItem->SetText("x" + std::to_string(stock));

    const std::optional<ItemResourceInfo> entry = CatalogueEntry(itemResourceType);
    if (!entry)
        engine::Log::Warning(std::string(kTag) + "no catalogue entry for " + std::string(ToString(itemResourceType)));
    if (detailText) detailText->SetText(entry ? entry->detail : "");
    if (nameText) nameText->SetText(entry ? Upper(entry->nameItem) : "");
}

void ContentShopItem::BuyWithDiamondButtonClick() {
    if (ShopItemPurchase::BuyWithDiamonds(itemType, price, this, kTag) != ShopItemPurchase::Outcome::Bought) return;
    Refresh();
    TrackBuy(itemType, "diamond");
}

void ContentShopItem::BuyWithAdsButtonClick() {
    if (adPending_) return;
    // Copied now so the answer credits the kind that was requested, even if the card has changed
    // or gone by then.
    const ItemIngameType type = itemType;
    if (!ShopItemPurchase::IsSold(type)) {
        engine::Log::Warning(std::string(kTag) + "the kind " + std::string(ToString(type)) + " is not sold; no ad");
        return;
    }
    // Set before the request: an answer arriving inside ShowReward clears the flag, and setting it
    // afterwards would leave the button locked.
    adPending_ = true;
    SetInteractable(buyAdsBtn, false);

    engine::Ref<ContentShopItem> self(this);
    // Shared by every copy of the callback, so a repeated answer through another copy is still
    // ignored.
    auto answered = std::make_shared<bool>(false);
    auto onAnswer = [self, type, answered](bool success) {
        if (*answered) return;  // one answer per request
        *answered = true;
        if (success) {
            TrackBuy(type, "ads");
            ShopItemPurchase::GrantOne(type, self.get(), kTag);
        }
        // The grant above does not need the card; only the display does. The flag is cleared
        // before Refresh because Refresh reads it to enable the ad button, and the grant comes
        // first so the new stock is shown.
        ContentShopItem* card = self.get();
        if (!card) return;
        card->adPending_ = false;
        card->Refresh();
    };
    if (!API::Exists()) {
        engine::Log::Warning(std::string(kTag) + "no ads service; the ad is refused");
        onAnswer(false);
        return;
    }
    API::Instance()->ShowReward(onAnswer, AnalyticID::LocationTracking::GetDiamiondAds);
}
