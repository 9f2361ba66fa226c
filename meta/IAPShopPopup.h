#pragma once
// The store screen ("Popup/IAPShopPopup", optional {int page}): the offer
// buttons (BuyIAP) on the pages of a paged snap scroll, the amounts of the
// packs written from the remote records, and the state of the four limited
// packs (starter, Rambo recruit, weapon support, billionaire): the home
// view's countdown, "SOLD" once bought, "CLOSED" once the offer ran out.
//
// Pages of the main scroll (the callers' contract): 0 the limited packs,
// 1 the subscription and the ad-free offers, 2 the diamond packs, 3 the coin
// packs. Init with at least one parameter jumps to that page at once (an
// index that is not a page is refused by the scroll with a warning, a
// parameter that is not an int with a warning here); without parameters
// the page stays where it was.
//
// Each show, in this order: the banner hides; listeners for the four
// pack-bought events (each re-runs its own pack's check); the four pack
// checks; the opening animation (BaseUIPopup.h; once the opening state
// plays, `ShowPopupMuteAudioGameplay` is posted so the battle's own sounds
// go quiet); the pack texts. A pack check shows "SOLD" (buy button hidden)
// for a bought pack, else "CLOSED" (buy button hidden) when the home view's
// offer time is at or below 0, else leaves the pack to the home view's
// countdown (without one running, as in a battle, the time left is written
// once). So "SOLD" wins over "CLOSED".
//
// Each hide: the banner shows again (bottom, not collapsible) unless a
// battle runs or the hero roster or the lottery popup is open; the four
// listeners go; `ClosePopupUnMuteAudioGameplay` is posted when the show
// muted. The close button plays the closing animation, at whose end the
// popup pops.
//
// `isPopupIngame` (template flag): the pack amounts read "+ N" without the
// words "Coins" and "Diamonds".
//
// Main thread only. Operations callable by name from bound controls:
// "CloseButtonClick", "OpenSubPopup", "CloseSubPopup", "SelectPage",
// "SelectPageLerp", "SelectPage_SP".
#include <string>
#include <utility>
#include <vector>

#include "engine/EventList.h"
#include "engine/Object.h"
#include "framework/core/EventDispatcher.h"
#include "framework/core/SingletonUI.h"
#include "framework/ui/BaseUIPopup.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

class ScrollSnapRect2;
class SubInfoPopup;

class IAPShopPopup : public SingletonUI<IAPShopPopup, BaseUIPopup> {
public:
    static constexpr const char* kIdentifier = "Popup/IAPShopPopup";
    static constexpr int kLimitedPage = 0;
    static constexpr int kSubscriptionPage = 1;
    static constexpr int kDiamondPage = 2;
    static constexpr int kCoinPage = 3;
    static constexpr const char* kSold = "SOLD";
    static constexpr const char* kClosed = "CLOSED";

    engine::Ref<engine::Button> closeButton;
    engine::Ref<ScrollSnapRect2> scrollSnapRect;
    engine::Ref<ScrollSnapRect2> scrollSnapRect_SP;
    engine::Ref<engine::Text> vipmemberInfoText;
    engine::Ref<engine::Text> subInforTxt;
    engine::Ref<engine::Text> itemPackText;  // template text
    bool isPopupIngame = false;
    engine::Ref<SubInfoPopup> subInfo;

    engine::Ref<engine::Text> bagOfGoldInfoText;
    engine::Ref<engine::Text> boxOfGoldInfoText;
    engine::Ref<engine::Text> bigBoxOfGoldInfoText;
    engine::Ref<engine::Text> largeBoxOfGoldInfoText;
    engine::Ref<engine::Text> handfulOfDiamondInfoText;
    engine::Ref<engine::Text> bagOfDiamondInfoText;
    engine::Ref<engine::Text> pileOfDiamondInfoText;
    engine::Ref<engine::Text> boxOfDiamondInfoText;
    engine::Ref<engine::Text> fineBoxOfDiamondInfoText;
    engine::Ref<engine::Text> epicBoxOfDiamondInfoText;
    // Template texts (code never writes them).
    engine::Ref<engine::Text> diamondStarterPackText;
    engine::Ref<engine::Text> itemStarterPackText;
    engine::Ref<engine::Text> diamondBillionarePackText;
    engine::Ref<engine::Text> coinBillionarePackText;

    engine::Ref<engine::Text> timeStarterPackText;
    engine::Ref<engine::Button> buyStarterPackButton;
    engine::Ref<engine::Text> unlockHeroRamboPackText;
    engine::Ref<engine::Text> itemRamboPackText;
    engine::Ref<engine::Text> timeRamboPackText;
    engine::Ref<engine::Button> buyRamboPackButton;
    engine::Ref<engine::Text> item1WeaponPackText;
    engine::Ref<engine::Text> item2WeaponPackText;
    engine::Ref<engine::Text> timeWeaponPackText;
    engine::Ref<engine::Button> buyWeaponPackButton;
    engine::Ref<engine::Text> timeBillionarePackText;
    engine::Ref<engine::Button> buyBillionarePackButton;

    // Binds the close button (once).
    void OnFirstFrame() override;
    // The show steps of the header comment.
    void OnShow() override;
    // The hide steps of the header comment.
    void OnHide() override;
    void OnRemove() override;

    // Base Init, then the page jump of the header comment.
    void Init(const InitParams& initParams) override;

    void SelectPage(int index);
    void SelectPageLerp(int index);
    void SelectPage_SP(int index);
    void OpenSubPopup();
    void CloseSubPopup();
    void CloseButtonClick();

    // The four pack checks (see the header comment).
    void CheckStarterPack();
    void CheckRamboPack();
    void CheckWeaponPack();
    void CheckBillionarePack();
    // The pack texts from the remote records in force.
    void WriteTexts();

    void SetStarterPackSold();
    void SetRamboPackSold();
    void SetWeaponSuportSold();
    void SetBillionareSold();
    void SetStarterPackClose();
    void SetRamboPackClose();
    void SetWeaponSupportClose();
    void SetBillionareClose();
    void SetTextTimeStarterPack(const std::string& text);
    void SetTextTimeRamboRecruit(const std::string& text);
    void SetTextTimeWeaponSupport(const std::string& text);
    void SetTextTimeBillionare(const std::string& text);

    // The text of a coin or diamond pack amount ("+ 500 Coins", or "+ 500"
    // in the in-battle store).
    std::string AmountText(int amount, const char* unit) const;

protected:
    // Mutes the battle's own sounds once the opening plays.
    void OnOpenPlayed() override;

private:
    // The bus registrations of the show, by event (removed on hide).
    std::vector<std::pair<EventID, EventCallback>> PackListeners();
    // Sold / closed / unchanged by the pack's bought flag and the offer time.
    void CheckPack(bool bought, void (IAPShopPopup::*sold)(), void (IAPShopPopup::*closed)(),
                   void (IAPShopPopup::*time)(const std::string&));

    engine::ListenerId closeId_ = 0;
    bool closeBound_ = false;
    bool listening_ = false;
    bool muted_ = false;
};
