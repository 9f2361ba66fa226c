/*
 * Sells one in-level item at a time, for currency or for a watched ad, while the battle is paused.
 * Init chooses the item and its price, the purchase handlers work from that state, and both ways
 * of paying end in GrantOne, which writes the save and tells the screens. Showing posts PauseGame;
 * closing posts ContinueGame, plays the closing animation and then starts the countdown. An ad may
 * be answered after the popup has closed or reopened, so each request carries its own copy of the
 * item and the number of its opening.
 */
#include "battle_ui/BuyItemPopup.h"

#include <any>
#include <string>

#include "battle_ui/GamePlayUI.h"
#include "data/ConfigAssets.h"
#include "data/GameConfiguration.h"
#include "data/GameData.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Operations.h"
#include "engine/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/core/EventDispatcher.h"
#include "framework/text/AbbrevationUtility.h"
#include "framework/ui/CanvasManager.h"
#include "services/API.h"
#include "services/AnalyticID.h"
#include "services/TrackingManager.h"

namespace {

// Bound controls of other templates may reach the purchases by name.
const bool kRegistered = [] {
    using engine::Operations;
    // These run during static initialization, as part of setting kRegistered. The strings are the
    // lookup keys, so changing one breaks the controls that are bound to it.
    Operations::Register<BuyItemPopup>("CloseButtonClick", &BuyItemPopup::CloseButtonClick);
    Operations::Register<BuyItemPopup>("BuyWithDiamondButtonClick", &BuyItemPopup::BuyWithDiamondButtonClick);
    Operations::Register<BuyItemPopup>("BuyWithCoinButtonClick", &BuyItemPopup::BuyWithCoinButtonClick);
    Operations::Register<BuyItemPopup>("BuyWithAdsButtonClick", &BuyItemPopup::BuyWithAdsButtonClick);
    return true;
}();

constexpr const char* kTag = "BuyItemPopup: ";

// One item into the save, and every screen told: UpdateItem for the item
// buttons, UpdateData for the balances.
void GrantOne(ItemIngameType type, engine::Component* sender) {
    GameData* data = GameData::I();
    if (!data) {
        engine::Log::Warning(std::string(kTag) + "no progress record; " + std::string(ToString(type)) + " not added");
        return;
    }
    // The 1 is added to the amount held. The write comes before both events, so listeners already
    // read the new count.
    data->SetAmountItemIngame(type, 1);
    EventDispatcherExtension::PostEvent(sender, EventID::UpdateData);
    EventDispatcherExtension::PostEvent(sender, EventID::UpdateItem);
}

void SetInteractable(const engine::Ref<engine::Button>& button, bool on) {
    if (button) button->SetInteractable(on);
}

}  // namespace

// An empty result marks a kind this popup does not sell, such as BlackHole or FreezeArea; Init
// then refuses to open the sale.
std::optional<ItemResourceType> BuyItemPopup::ResourceTypeOf(ItemIngameType type) {
    switch (type) {
        case ItemIngameType::Heal: return ItemResourceType::Heal;
        case ItemIngameType::Shockware: return ItemResourceType::Shockware;
        case ItemIngameType::RocketRain: return ItemResourceType::RocketRain;
        case ItemIngameType::Shield: return ItemResourceType::Shield;
        default: return std::nullopt;
    }
}

// ---- Life -----------------------------------------------------------------------

void BuyItemPopup::OnFirstFrame() {
    (void)kRegistered;
    BaseUIPopup::OnFirstFrame();
    engine::Ref<BuyItemPopup> self(this);
    auto bind = [&](const engine::Ref<engine::Button>& button, void (BuyItemPopup::*handler)()) {
        if (!button) return;
        // The listener holds a reference and tests it, so a click that arrives after the popup is
        // gone does nothing.
        const engine::ListenerId id = button->onClick.AddListener([self, handler] {
            if (self) (self.get()->*handler)();
        });
        // The ids are kept because OnRemove needs them to take exactly these listeners off again.
        bindings_.push_back({button, id});
    };
    bind(closeBtn, &BuyItemPopup::CloseButtonClick);
    bind(priceBtn, &BuyItemPopup::BuyWithDiamondButtonClick);
    bind(adsBtn, &BuyItemPopup::BuyWithAdsButtonClick);
}

void BuyItemPopup::OnShow() {
    // A new opening: an ad asked for by an earlier one no longer holds the
    // button (its answer is still credited).
    ++opening_;
    adPending_ = false;
    SetInteractable(adsBtn, true);
    if (API::Exists())
        API::Instance()->ShowBanner(false, BannerPosition::Bottom, AnalyticID::LocationTracking::none);
    // Each opening pauses the game, and CloseButtonClick posts the matching ContinueGame. A way of
    // closing that bypasses it would leave out that event.
    EventDispatcherExtension::PostEvent(this, EventID::PauseGame);
    BaseUIPopup::OnShow();  // the opening animation
}

void BuyItemPopup::OnHide() {
    if (API::Exists()) API::Instance()->HideBanner(false);
    BaseUIPopup::OnHide();
}

void BuyItemPopup::OnRemove() {
    for (const Binding& b : bindings_)
        if (b.button) b.button->onClick.RemoveListener(b.id);
    bindings_.clear();
    BaseUIPopup::OnRemove();
}

// ---- Content --------------------------------------------------------------------

void BuyItemPopup::Init(const InitParams& initParams) {
    BaseUIPopup::Init(initParams);
    // Cleared before any check, so a popup refused below cannot sell the item of an earlier Init.
    selling_ = false;
    // The pointer form of any_cast gives null for a wrong type instead of throwing, so a missing,
    // extra or mistyped parameter ends in the same refusal.
    const ItemIngameType* type = initParams.size() == 1 ? std::any_cast<ItemIngameType>(&initParams[0]) : nullptr;
    if (!type) {
        Refuse("expects the parameters {ItemIngameType}");
        return;
    }
    const std::optional<ItemResourceType> resource = ResourceTypeOf(*type);
    if (!resource) {
        const std::string_view name = ToString(*type);
        // A value without a name is logged as its number, so the message still tells which kind
        // was asked for.
        const std::string kind = name.empty() ? std::to_string(static_cast<int>(*type)) : std::string(name);
        Refuse("does not sell the kind " + kind);
        return;
    }
    selling_ = true;
    typeItemSelected = *type;
    itemResourceType = *resource;

    if (itemIconImage) {
        const ItemResourceData* catalogue = Catalogue();
        // -1 stands for both a missing catalogue and a missing entry. Either way the icon is
        // cleared, so a reused popup does not show the previous item's picture.
        const int index = catalogue ? catalogue->GetIndexItemByType(itemResourceType) : -1;
        if (index >= 0) {
            itemIconImage->SetSprite(catalogue->listItemResource[static_cast<size_t>(index)].icon);
        } else {
            engine::Log::Warning(std::string(kTag) + "no catalogue entry for " +
                                 std::string(ToString(itemResourceType)));
            itemIconImage->SetSprite("");
        }
    }
    UpdateAmountItem();

    price = GameConfiguration::PriceShopItemIngame(typeItemSelected, true);
    if (price <= 0) {
        // No price record: selling for nothing would be a gift, so only the ad
        // is on offer.
        engine::Log::Warning(std::string(kTag) + "no diamond price for " + std::string(ToString(typeItemSelected)) +
                             "; only the ad is offered");
        SetInteractable(priceBtn, false);
        if (priceTxt) priceTxt->SetText("-");
    } else {
        // An earlier Init may have disabled this button, so it has to be enabled again explicitly.
        SetInteractable(priceBtn, true);
        if (priceTxt) priceTxt->SetText(AbbrevationUtility::AbbreviateNumber(price));
    }
}

void BuyItemPopup::UpdateAmountItem() {
    if (amountItemTxt) amountItemTxt->SetText("1");
}

void BuyItemPopup::Refuse(const std::string& why) {
    engine::Log::Warning(std::string(kTag) + why + "; closing");
    SetInteractable(priceBtn, false);
    SetInteractable(adsBtn, false);
    // Leaves through the normal close path, so a refused popup also posts ContinueGame and the
    // battle does not stay paused.
    CloseButtonClick();
}

// Tries the catalogue already held, then the one in the progress record, then the assets. The find
// is kept for later calls, but the result can still be null.
const ItemResourceData* BuyItemPopup::Catalogue() {
    if (!itemResourceData && GameData::I()) itemResourceData = GameData::I()->itemResourceData;
    if (!itemResourceData) itemResourceData = ConfigAssets::LoadItemResourceData(engine::Engine::Current().assets());
    return itemResourceData.get();
}

// ---- Buttons --------------------------------------------------------------------

void BuyItemPopup::CloseButtonClick() {
    // Without this test a second click during the closing animation would post ContinueGame again.
    if (closing()) return;
    EventDispatcherExtension::PostEvent(this, EventID::ContinueGame);
    CloseAnimator();
}

void BuyItemPopup::BuyWithDiamondButtonClick() { BuyWithCurrency(true); }

void BuyItemPopup::BuyWithCoinButtonClick() { BuyWithCurrency(false); }

void BuyItemPopup::BuyWithCurrency(bool diamonds) {
    // Everything the grant needs is checked before anything is taken.
    if (!selling_) {
        engine::Log::Warning(std::string(kTag) + "nothing on sale; the purchase is refused");
        return;
    }
    if (price <= 0) {
        engine::Log::Warning(std::string(kTag) + "no price for " + std::string(ToString(typeItemSelected)) +
                             "; the purchase is refused");
        return;
    }
    GameData* data = GameData::I();
    if (!data) {
        engine::Log::Warning(std::string(kTag) + "no progress record; the purchase is refused");
        return;
    }
    const int64_t balance = diamonds ? data->Diamond() : data->Coin();
    // Too small a balance takes nothing and leads to the store: with a price of 30, a balance of
    // 20 opens it, while 50 leaves 20. Past this test the remainder cannot be negative.
    if (balance < price) {
        ShowStore(diamonds ? kStoreDiamondPage : kStoreCoinPage);
        return;
    }
    const int64_t left = balance - price;
    if (diamonds) {
        // The balance setters take the new total, unlike SetAmountItemIngame, which takes a
        // change.
        data->SetDiamond(left);
        Brelvo::Analytics::TrackingManager::Instance()->TrackEvent("diamond_tracking", {{"current_diamond", left}});
    } else {
        data->SetCoin(left);
        Brelvo::Analytics::TrackingManager::Instance()->TrackEvent("coin_tracking", {{"current_coin", left}});
    }
    GrantOne(typeItemSelected, this);
    UpdateAmountItem();
}

void BuyItemPopup::ShowStore(int page) {
    const std::string path = CanvasManager::DefaultDataPath() + kStorePopup;
    // The template is looked up first, so a build without the store popup gets a warning and stays
    // on this popup.
    if (!engine::Engine::Current().templates().Has(path)) {
        engine::Log::Warning(std::string(kTag) + "no store popup (" + kStorePopup + "); nothing bought");
        return;
    }
    CanvasManager::Push(kStorePopup, {std::any(page)});
}

void BuyItemPopup::BuyWithAdsButtonClick() {
    // Only one ad request may be open per showing; adPending_ is freed by the answer or by the
    // next OnShow.
    if (!selling_ || adPending_) return;
    adPending_ = true;
    SetInteractable(adsBtn, false);

    // Copied now because Init may choose another item before the ad is answered; the player gets
    // the one that was on offer at the click.
    const ItemIngameType type = typeItemSelected;
    const uint64_t opening = opening_;
    engine::Ref<BuyItemPopup> self(this);
    // The flag is shared because the callback may be copied; with a plain captured bool each copy
    // could grant the item once.
    auto answered = std::make_shared<bool>(false);
    auto onAnswer = [self, type, opening, answered](bool success) {
        if (*answered) return;  // one answer per request
        *answered = true;
        // The item is owed to the save even when the popup is gone.
        if (success) GrantOne(type, self.get());
        BuyItemPopup* popup = self.get();
        // If the ad was requested in opening 1 and the popup is now in opening 2, the item has
        // been granted above, but the button and pending flag of opening 2 are left alone.
        if (!popup || popup->opening_ != opening) return;
        popup->adPending_ = false;
        SetInteractable(popup->adsBtn, true);
        if (success) popup->UpdateAmountItem();
    };
    if (!API::Exists()) {
        engine::Log::Warning(std::string(kTag) + "no ads service; the ad is refused");
        // The refusal uses the same callback as a real answer, so the pending flag and the button
        // are restored in one place.
        onAnswer(false);
        return;
    }
    API::Instance()->ShowReward(onAnswer, AnalyticID::LocationTracking::GetItemAdsIngame);
}

// ---- Closing --------------------------------------------------------------------

void BuyItemPopup::OnCloseEnd() {
    // Runs after the closing animation. With a battle display the countdown takes over; without
    // one nothing would count down, so the time scale is set back to 1 directly.
    if (GamePlayUI::Exists()) {
        GamePlayUI::Instance()->StartCountdown();
        return;
    }
    engine::Log::Warning(std::string(kTag) + "closed without a battle display; resuming at once");
    engine::Engine::Current().clock().SetTimeScale(1);
}
