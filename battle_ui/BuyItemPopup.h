#pragma once
// The buy-item popup ("Popup/BuyItemPopup", parameter array {ItemIngameType}):
// opened by an item button whose stock is empty, over a battle held at time
// scale 0. It sells one item of that kind for diamonds or for a rewarded ad,
// any number of times, and is closed by its close button only. It follows
// the shared popup protocol (BaseUIPopup.h) on real time.
//
// Opening (CanvasManager::Push): OnShow (bottom banner, PauseGame posted,
// opening animation), then Init: the kind, its catalogue picture, the amount
// text ("1", the number each purchase adds) and the diamond price of one
// item (GameConfiguration::PriceShopItemIngame) shown abbreviated.
//
// Refusals, each with a warning line and nothing charged:
// - a parameter array that is not exactly {ItemIngameType}, or a kind the
//   popup does not sell (Heal, Shockware, RocketRain, Shield): the popup
//   closes itself as its close button would, so the battle resumes through
//   the countdown;
// - a diamond price of 0 or less (no price record): the diamond button is
//   not interactable and refuses; the ad stays on offer.
//
// Diamonds: with fewer than the price, the store opens on its diamond page
// ("Popup/IAPShopPopup" {2}; a warning when it has no template) above this
// popup, and nothing is taken. Otherwise the price is taken (saved),
// "diamond_tracking" {"current_diamond": the balance left} is sent, one item
// is added to the stock (saved) and UpdateData and UpdateItem are posted.
// BuyWithCoinButtonClick is the same in coins ({3}, "coin_tracking"
// {"current_coin"}); nothing binds it.
//
// The ad: the button is not interactable from the request until the answer
// comes, and taps meanwhile are ignored; success adds one item (and posts the
// two events), failure adds nothing; either way the button is interactable
// again. The answer is credited once even when it comes after the popup
// closed (it is owed to the save, not to the popup).
//
// Closing: the close button posts ContinueGame (time scale 1 while the
// closing animation plays); at the end of the closing animation the battle
// display's resume countdown starts (GamePlayUI::StartCountdown: time scale
// 0 until the countdown panel ends in ContinueGame), and the popup pops.
// Without a battle display the time scale goes back to 1 at once, with a
// warning.
//
// Main thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/GameTypes.h"
#include "data/ItemResourceData.h"
#include "engine/EventList.h"
#include "engine/Object.h"
#include "framework/ui/BaseUIPopup.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

class BuyItemPopup : public BaseUIPopup {
public:
    static constexpr const char* kIdentifier = "Popup/BuyItemPopup";
    static constexpr const char* kStorePopup = "Popup/IAPShopPopup";
    static constexpr int kStoreDiamondPage = 2;
    static constexpr int kStoreCoinPage = 3;

    // The item catalogue the icon comes from; GameData's (or the asset) when
    // the template leaves it unset.
    std::shared_ptr<const ItemResourceData> itemResourceData;
    engine::Ref<engine::Button> closeBtn;
    engine::Ref<engine::Image> itemIconImage;
    engine::Ref<engine::Text> amountItemTxt;
    engine::Ref<engine::Button> priceBtn;
    engine::Ref<engine::Button> adsBtn;
    engine::Ref<engine::Text> priceTxt;

    ItemIngameType typeItemSelected = ItemIngameType::None;
    int64_t price = 0;
    ItemResourceType itemResourceType = ItemResourceType::RocketRain;

    // The catalogue kind of a kind the popup sells; none for any other.
    static std::optional<ItemResourceType> ResourceTypeOf(ItemIngameType type);

    // Binds the close, diamond and ad buttons.
    void OnFirstFrame() override;
    // Banner, PauseGame, then the opening animation.
    void OnShow() override;
    // Hides the banner.
    void OnHide() override;
    void OnRemove() override;

    // See the header comment; a refused array closes the popup.
    void Init(const InitParams& initParams) override;
    // amountItemTxt = "1".
    void UpdateAmountItem();

    // ContinueGame, then the closing animation; ignored while closing.
    void CloseButtonClick();
    void BuyWithDiamondButtonClick();
    void BuyWithCoinButtonClick();
    void BuyWithAdsButtonClick();

    // The last Init named a kind the popup sells.
    bool selling() const { return selling_; }
    // A rewarded ad asked for by this opening has not answered yet.
    bool adPending() const { return adPending_; }

protected:
    // The resume countdown (or time scale 1 without a display).
    void OnCloseEnd() override;

private:
    // Takes `price` from the balance, or opens the store's page.
    void BuyWithCurrency(bool diamonds);
    // Refused parameters: a warning, then closed as by the close button.
    void Refuse(const std::string& why);
    void ShowStore(int page);
    const ItemResourceData* Catalogue();

    bool selling_ = false;
    bool adPending_ = false;
    // Tells a late ad answer whether it belongs to the current opening.
    uint64_t opening_ = 0;
    struct Binding {
        engine::Ref<engine::Button> button;
        engine::ListenerId id = -1;
    };
    std::vector<Binding> bindings_;
};
