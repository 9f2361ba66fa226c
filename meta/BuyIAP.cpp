/*
 * Runs a shop button for one offer kind: it writes the amounts and the price on the button and
 * carries out the press. ClickBuy sends a press down one of three paths: an ad for the free kinds,
 * the player's diamonds for the coin boxes, a purchase through IAPManager for the other named
 * kinds. Once a request or payment is under way the button stays locked until the answer comes.
 */
#include "meta/BuyIAP.h"

#include <any>
#include <memory>
#include <optional>
#include <string>

#include "data/GameConfiguration.h"
#include "data/GameData.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/core/EventDispatcher.h"
#include "framework/ui/CanvasManager.h"
#include "framework/ui/GlobalUIInfo.h"
#include "meta/IAPManager.h"
#include "services/API.h"

using Kind = BuyIAP::ItemType;

namespace {

std::string Plus(int64_t amount) { return "+" + std::to_string(amount); }

void SetIfPresent(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (text) text->SetText(value);
}

std::string KindName(Kind kind) {
    const std::string_view name = EnumName(kind);
    return name.empty() ? std::to_string(static_cast<int>(kind)) : std::string(name);
}

// The diamond price a coin box charges; none for the other kinds.
std::optional<int64_t> DiamondPrice(Kind kind) {
    // This switch also decides which kinds count as diamond boxes (IsDiamondBoxKind), so a new box
    // needs a case here or its press goes to the paid path.
    const auto& shop = GameConfiguration::IAPShopRecord();
    switch (kind) {
        case Kind::buyBoxOfGoldPack: return shop.PriceBoxOfGoldPack;
        case Kind::buyBigBoxOfGoldPack: return shop.PriceBigBoxOfGoldPack;
        case Kind::buyLargeBoxOfGoldPack: return shop.PriceLargeBoxOfGoldPack;
        default: return std::nullopt;
    }
}

}  // namespace

bool BuyIAP::IsFreeKind(Kind kind) { return kind == Kind::coinFree || kind == Kind::diamonFree; }

bool BuyIAP::IsDiamondBoxKind(Kind kind) { return DiamondPrice(kind).has_value(); }

// Whatever is named and neither free nor a diamond box counts as paid, so a new enum entry lands
// here by default. A value without a name fails, and ClickBuy then warns.
bool BuyIAP::IsPaidKind(Kind kind) {
    return !EnumName(kind).empty() && !IsFreeKind(kind) && !IsDiamondBoxKind(kind);
}

// The flags stand for coin, diamond and other text, in that order. A kind not listed shows none,
// and WriteTexts leaves those labels alone.
BuyIAP::ShownTexts BuyIAP::TextsOf(Kind kind) {
    switch (kind) {
        case Kind::buyCoin:
        case Kind::coinFree:
        case Kind::buyBoxOfGoldPack:
        case Kind::buyBigBoxOfGoldPack:
        case Kind::buyLargeBoxOfGoldPack: return {true, false, false};
        case Kind::buyDiamond:
        case Kind::diamonFree:
        case Kind::buyBagOfDiamondPack:
        case Kind::buyPileOfDiamondPack:
        case Kind::buyBoxOfDiamondPack:
        case Kind::buyFineBoxOfDiamondPack:
        case Kind::buyEpicBoxOfDiamondPack: return {false, true, false};
        case Kind::buySub:
        case Kind::buyRemoveAdsPack:
        case Kind::buyRamboRecruit: return {true, true, true};
        // The starter pack grants no coins, so its button shows none.
        case Kind::buyStarterPack:
        case Kind::buyBillionarePack: return {false, true, true};
        default: return {};
    }
}

// The coin upgrade is read here, and both the texts and the later credit use it, so the player
// gets the amount the button shows. Without GameData the former values stay.
void BuyIAP::OnShow() {
    if (GameData* data = GameData::I()) {
        highestCoinUpgrade = data->HighestCoinUpgradeCharacterCurrent();
        averageCoinUpgrade = data->AverageCoinUpgradeCharacter();
    }
    // A box's fly-in cut short while the button was hidden never reports
    // its end; its coins were settled all the same.
    if (waiting_ && waitingForFlyIn_) EndWait();
    WriteTexts();
}

void BuyIAP::OnFirstFrame() {
    if (!button) button = gameObject().GetComponent<engine::Button>();
    if (!button) {
        engine::Log::Warning("BuyIAP on '" + gameObject().name() + "': no button to press");
        return;
    }
    // Guards against a second listener, with which one press would call ClickBuy twice.
    if (bound_) return;
    bound_ = true;
    clickId_ = button->onClick.AddListener([self = engine::Ref<BuyIAP>(this)] {
        if (self) self->ClickBuy();
    });
}

void BuyIAP::OnRemove() {
    if (bound_ && button) button->onClick.RemoveListener(clickId_);
    bound_ = false;
}

void BuyIAP::WriteTexts() {
    const ShownTexts shown = TextsOf(itemType);
    const IAPPackContents c = IAPManager::Contents(itemType, highestCoinUpgrade);
    if (shown.coin) SetIfPresent(txtAmountCoin, Plus(c.coin));
    if (shown.diamond) SetIfPresent(txtAmountDiamon, Plus(c.diamond));
    if (shown.other) SetIfPresent(txtOther, textOther);

    std::string price;
    // A coin box shows its diamond price as a plain number, a paid kind the price text of its
    // product, a free kind no price at all.
    if (const std::optional<int64_t> diamonds = DiamondPrice(itemType)) {
        price = std::to_string(*diamonds);
    } else if (IsPaidKind(itemType) && IAPManager::Exists()) {
        if (const std::optional<IAPProduct> product = IAPManager::Instance()->Product(itemType)) price = product->price;
    }
    if (price.empty()) return;  // template text
    SetIfPresent(priceText, price);
    SetIfPresent(priceTextmesh, price);
}

// The flag also stops a ClickBuy that is called directly, which disabling the button alone would
// not.
void BuyIAP::BeginWait() {
    waiting_ = true;
    if (button) button->SetInteractable(false);
}

void BuyIAP::EndWait() {
    waiting_ = false;
    waitingForFlyIn_ = false;
    if (button) button->SetInteractable(true);
}

void BuyIAP::ClickBuy() {
    if (waiting_) return;  // the last press has not been answered yet
    if (IsFreeKind(itemType)) StartFreeOffer();
    else if (IsDiamondBoxKind(itemType)) BuyWithDiamonds();
    else if (IsPaidKind(itemType)) BuyPaid();
    else engine::Log::Warning("BuyIAP on '" + gameObject().name() + "': unknown offer kind " + KindName(itemType));
}

void BuyIAP::StartFreeOffer() {
    // What the press will credit is fixed now, as the button shows it.
    const IAPPackContents c = IAPManager::Contents(itemType, highestCoinUpgrade);
    std::string why;
    // This test and the next come before the ad, so the player does not watch one for an offer
    // that is refused.
    if (!IAPManager::IsSound(c, &why)) {
        engine::Log::Warning("BuyIAP: " + KindName(itemType) + " not offered: " + why);
        return;
    }
    if (!API::Exists()) {
        engine::Log::Warning("BuyIAP: no services facade to show the ad of " + KindName(itemType));
        return;
    }
    const bool coins = itemType == Kind::coinFree;
    const ItemResourceType type = coins ? ItemResourceType::Coin : ItemResourceType::Diamond;
    const int64_t amount = coins ? c.coin : c.diamond;
    BeginWait();
    // Shared by all copies of the callback, so a second answer from the ad finds it set and cannot
    // credit again.
    auto answered = std::make_shared<bool>(false);
    API::Instance()->ShowReward(
        [self = engine::Ref<BuyIAP>(this), answered, type, amount](bool success) {
            if (*answered) return;
            *answered = true;
            // Credited before the button is looked at: the reward is due even if the button was
            // destroyed during the ad.
            if (success) IAPManager::Credit(type, amount);
            if (self) self->EndWait();
        },
        coins ? AnalyticID::LocationTracking::GetCoinAds : AnalyticID::LocationTracking::GetDiamiondAds);
}

void BuyIAP::BuyWithDiamonds() {
    const int64_t price = *DiamondPrice(itemType);
    const int64_t coins = IAPManager::Contents(itemType, highestCoinUpgrade).coin;
    // A price below 0 would add diamonds in the subtraction further down, and an offer without
    // coins would charge for nothing.
    if (price <= 0 || coins <= 0) {
        engine::Log::Warning("BuyIAP: " + KindName(itemType) + " not offered: price " + std::to_string(price) +
                             " diamonds for " + std::to_string(coins) + " coins");
        return;
    }
    GameData* data = GameData::I();
    if (!data) {
        engine::Log::Error("BuyIAP: no progress to pay " + KindName(itemType) + " from");
        return;
    }
    // Having exactly the price is enough: 50 diamonds against a price of 50 leave 0. With 49
    // nothing is taken and the store opens instead.
    if (data->Diamond() < price) {
        // The store screen shows its diamond packs: the open one jumps there,
        // otherwise it opens on that page.
        const InitParams page{std::any(kDiamondPage)};
        if (BaseUIMenu* store = CanvasManager::IsSpecificUIShown(GlobalUIInfo::IAPShopPopup)) store->Init(page);
        else CanvasManager::Push(GlobalUIInfo::IAPShopPopup, page);
        return;
    }
    data->SetDiamond(data->Diamond() - price);
    EventDispatcher::PostEvent(EventID::UpdateData, this);
    BeginWait();
    // Set before Credit, so that an end reported at once already finds it. An end that arrives
    // after OnShow has released the button finds it cleared and does nothing.
    waitingForFlyIn_ = true;
    IAPManager::Credit(ItemResourceType::Coin, coins, [self = engine::Ref<BuyIAP>(this)] {
        if (self && self->waitingForFlyIn_) self->EndWait();
    });
}

void BuyIAP::BuyPaid() {
    // Locked before asking, in case the answer comes within BuyProduct. The answer just unlocks
    // the button, whatever the result; a request that was not accepted unlocks it at once.
    BeginWait();
    const bool asked = IAPManager::Instance()->BuyProduct(itemType, [self = engine::Ref<BuyIAP>(this)](bool) {
        if (self) self->EndWait();
    });
    if (!asked) EndWait();
}
