/*
 * Keeps the store screen in step with the bought flags, the shared offer time and the remote
 * records while it is open. A show registers the pack events, runs the four pack checks, starts
 * the opening and then writes the amounts; a hide undoes the registration and the muting. The
 * flags listening_, muted_ and closeBound_ record what was done, so that each step is undone once
 * and only if it took place. Each pack check passes its own setters to CheckPack, which picks
 * between sold, closed and running. Buying itself is not handled here: the cards only react to the
 * pack events.
 */
#include "meta/IAPShopPopup.h"

#include <any>
#include <string>

#include "battle_ui/GameplayMenu.h"
#include "data/GameConfiguration.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Operations.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/text/AbbrevationUtility.h"
#include "framework/ui/CanvasManager.h"
#include "framework/ui/GlobalUIInfo.h"
#include "framework/ui/ScrollSnapRect2.h"
#include "meta/HomePopup.h"
#include "meta/SubInfoPopup.h"
#include "services/API.h"

namespace {

// The names are registered during static initialization, before any popup exists. They are plain
// strings that bound controls look up, so renaming a method here does not rename its operation,
// and changing a string breaks the controls that use it.
const bool kRegistered = [] {
    using engine::Operations;
    Operations::Register<IAPShopPopup>("CloseButtonClick", &IAPShopPopup::CloseButtonClick);
    Operations::Register<IAPShopPopup>("OpenSubPopup", &IAPShopPopup::OpenSubPopup);
    Operations::Register<IAPShopPopup>("CloseSubPopup", &IAPShopPopup::CloseSubPopup);
    Operations::Register<IAPShopPopup>("SelectPage", &IAPShopPopup::SelectPage);
    Operations::Register<IAPShopPopup>("SelectPageLerp", &IAPShopPopup::SelectPageLerp);
    Operations::Register<IAPShopPopup>("SelectPage_SP", &IAPShopPopup::SelectPage_SP);
    return true;
}();

// A template may leave out a text: an unset reference is skipped, so the callers need no checks of
// their own.
void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (text) text->SetText(value);
}

// Deactivates the button's whole object, so its label and the offer component on it go too, not
// just its clicks.
void Hide(const engine::Ref<engine::Button>& button) {
    if (button) button->gameObject().SetActive(false);
}

}  // namespace

// ---- Life -----------------------------------------------------------------------

void IAPShopPopup::OnFirstFrame() {
    (void)kRegistered;
    BaseUIPopup::OnFirstFrame();
    // The flag keeps a repeated first frame from adding a second listener. Without a close button
    // it stays false, so OnRemove has nothing to take off.
    if (closeBound_ || !closeButton) return;
    closeBound_ = true;
    // The listener holds a Ref and tests it at the click, so a click that arrives after the popup
    // is gone does nothing.
    closeId_ = closeButton->onClick.AddListener([self = engine::Ref<IAPShopPopup>(this)] {
        if (self) self->CloseButtonClick();
    });
}

// Built afresh for both adding and removing. The lambdas cannot be compared with each other, so a
// removal can match only by the event, the owner and the name; keep these names stable and
// different for each pack.
std::vector<std::pair<EventID, EventCallback>> IAPShopPopup::PackListeners() {
    // Adapts a check without parameters to the bus signature. Sender and payload are dropped
    // because each check reads the current state itself.
    auto check = [this](void (IAPShopPopup::*fn)()) {
        return [this, fn](engine::Component*, const std::any&) { (this->*fn)(); };
    };
    return {
        {EventID::BuyStarterPack, EventCallback(this, "store-starter", check(&IAPShopPopup::CheckStarterPack))},
        {EventID::BuyRamboPack, EventCallback(this, "store-rambo", check(&IAPShopPopup::CheckRamboPack))},
        {EventID::BuyWeaponPack, EventCallback(this, "store-weapon", check(&IAPShopPopup::CheckWeaponPack))},
        {EventID::BuyBillionarePack,
         EventCallback(this, "store-billionare", check(&IAPShopPopup::CheckBillionarePack))},
    };
}

void IAPShopPopup::OnShow() {
    if (API::Exists()) API::Instance()->HideBanner(false);
    // Two shows without a hide between them register the listeners once.
    if (!listening_) {
        listening_ = true;
        for (auto& [id, callback] : PackListeners()) EventDispatcher::RegisterListener(id, std::move(callback));
    }
    // The checks run before the opening starts, so a sold or closed card is already right in the
    // first frames of the animation. They also cover purchases made while the store was hidden and
    // not listening.
    CheckStarterPack();
    CheckRamboPack();
    CheckWeaponPack();
    CheckBillionarePack();
    BaseUIPopup::OnShow();  // the opening animation
    WriteTexts();
}

// The flag is set here and not in OnShow: a store hidden before its opening plays has muted
// nothing, and OnHide then posts no unmute.
void IAPShopPopup::OnOpenPlayed() {
    muted_ = true;
    EventDispatcherExtension::PostEvent(this, EventID::ShowPopupMuteAudioGameplay);
}

void IAPShopPopup::OnHide() {
    BaseUIPopup::OnHide();
    // Any one of the three conditions keeps the banner away. They are read at the moment of the
    // hide, so a popup opened over the store counts if it is already showing by then.
    const bool keepHidden = GameplayMenu::isGamePlay || CanvasManager::IsPopupShow(GlobalUIInfo::CharacterPopup) ||
                            CanvasManager::IsPopupShow(GlobalUIInfo::LotteryPopup);
    if (!keepHidden && API::Exists())
        API::Instance()->ShowBanner(false, BannerPosition::Bottom, AnalyticID::LocationTracking::none);
    if (listening_) {
        listening_ = false;
        for (const auto& [id, callback] : PackListeners()) EventDispatcher::RemoveListener(id, callback);
    }
    // However the store went away (its close, a push of a menu, the scene),
    // the battle's sounds come back.
    if (muted_) {
        // Cleared before the post, so a hide triggered by a listener of this event does not post
        // it a second time.
        muted_ = false;
        EventDispatcherExtension::PostEvent(this, EventID::ClosePopupUnMuteAudioGameplay);
    }
}

void IAPShopPopup::OnRemove() {
    // The button can be gone before the popup is, so the reference is tested again here. Clearing
    // the flag lets a later first frame bind anew.
    if (closeBound_ && closeButton) closeButton->onClick.RemoveListener(closeId_);
    closeBound_ = false;
    BaseUIPopup::OnRemove();
}

void IAPShopPopup::Init(const InitParams& initParams) {
    BaseUIPopup::Init(initParams);
    if (initParams.empty()) return;
    // The pointer form of any_cast gives null on a mismatch instead of throwing. The type must be
    // exactly int: kDiamondPage passes, while a long or an enum value holding 2 is refused.
    const int* page = std::any_cast<int>(&initParams[0]);
    if (!page) {
        engine::Log::Warning("IAPShopPopup: the page parameter is not an int; the page stays");
        return;
    }
    SelectPage(*page);
}

// ---- Pages and panels ----------------------------------------------------------

void IAPShopPopup::SelectPage(int index) {
    // Jumps without a slide, which suits Init, where the page is chosen before the player sees the
    // store; the tabs and banners use SelectPageLerp.
    if (scrollSnapRect) scrollSnapRect->SetPage(index);
}

void IAPShopPopup::SelectPageLerp(int index) {
    if (scrollSnapRect) scrollSnapRect->LerpToPage(index);
}

void IAPShopPopup::SelectPage_SP(int index) {
    // Moves the second scroll, the one with the banners; the main pages stay where they are.
    if (scrollSnapRect_SP) scrollSnapRect_SP->SetPage(index);
}

void IAPShopPopup::OpenSubPopup() {
    if (subInfo) subInfo->gameObject().SetActive(true);
}

void IAPShopPopup::CloseSubPopup() {
    // The panel is asked to close itself rather than being deactivated here, and only while it is
    // active, so a second call finds nothing to close.
    if (subInfo && subInfo->gameObject().activeSelf()) subInfo->Close();
}

void IAPShopPopup::CloseButtonClick() { CloseAnimator(); }

// ---- Limited packs --------------------------------------------------------------

void IAPShopPopup::CheckPack(bool bought, void (IAPShopPopup::*sold)(), void (IAPShopPopup::*closed)(),
                             void (IAPShopPopup::*time)(const std::string&)) {
    // The member pointers let the four packs share one decision. Exactly one of three outcomes
    // applies, and the bought flag is tested first because a sold pack must not turn to closed
    // when the time runs out.
    if (bought) {
        (this->*sold)();
        return;
    }
    // One offer time serves all four packs, so the unsold ones close together. Exactly 0 already
    // counts as over.
    const float left = HomePopup::OfferTimeRemaining();
    if (left <= 0) {
        (this->*closed)();
        return;
    }
    // Without the home view's countdown (a store opened from a battle) the
    // time left is written once, so the card does not stand blank.
    const bool counting = HomePopup::Exists() && HomePopup::Instance()->isActiveAndEnabled() &&
                          HomePopup::Instance()->RunningSequences(HomePopup::kTimeCountDownEvent) > 0;
    // While the countdown runs the text is left alone, so it has a single writer. Otherwise this
    // text stands still until the next check.
    if (!counting) (this->*time)(AbbrevationUtility::AbbrevationTimeHMS(left));
}

// The bought flag is read at each call. When the check runs from BuyStarterPack, the flag must
// already be set, or the card stays in its unsold state.
void IAPShopPopup::CheckStarterPack() {
    CheckPack(API::IsRemoveStarterPack(), &IAPShopPopup::SetStarterPackSold, &IAPShopPopup::SetStarterPackClose,
              &IAPShopPopup::SetTextTimeStarterPack);
}

void IAPShopPopup::CheckRamboPack() {
    CheckPack(API::IsRemoveRamboPack(), &IAPShopPopup::SetRamboPackSold, &IAPShopPopup::SetRamboPackClose,
              &IAPShopPopup::SetTextTimeRamboRecruit);
}

void IAPShopPopup::CheckWeaponPack() {
    CheckPack(API::IsRemoveWeaponPack(), &IAPShopPopup::SetWeaponSuportSold, &IAPShopPopup::SetWeaponSupportClose,
              &IAPShopPopup::SetTextTimeWeaponSupport);
}

void IAPShopPopup::CheckBillionarePack() {
    CheckPack(API::IsRemoveBillionarePack(), &IAPShopPopup::SetBillionareSold, &IAPShopPopup::SetBillionareClose,
              &IAPShopPopup::SetTextTimeBillionare);
}

// The state word goes into the same text as the countdown, so a later SetTextTimeStarterPack call
// would overwrite it. The other packs work the same way.
void IAPShopPopup::SetStarterPackSold() {
    SetText(timeStarterPackText, kSold);
    Hide(buyStarterPackButton);
}
void IAPShopPopup::SetRamboPackSold() {
    SetText(timeRamboPackText, kSold);
    Hide(buyRamboPackButton);
}
void IAPShopPopup::SetWeaponSuportSold() {
    SetText(timeWeaponPackText, kSold);
    Hide(buyWeaponPackButton);
}
void IAPShopPopup::SetBillionareSold() {
    SetText(timeBillionarePackText, kSold);
    Hide(buyBillionarePackButton);
}
// Differs from the sold setter only in the word: both end with the buy button hidden.
void IAPShopPopup::SetStarterPackClose() {
    SetText(timeStarterPackText, kClosed);
    Hide(buyStarterPackButton);
}
void IAPShopPopup::SetRamboPackClose() {
    SetText(timeRamboPackText, kClosed);
    Hide(buyRamboPackButton);
}
void IAPShopPopup::SetWeaponSupportClose() {
    SetText(timeWeaponPackText, kClosed);
    Hide(buyWeaponPackButton);
}
void IAPShopPopup::SetBillionareClose() {
    SetText(timeBillionarePackText, kClosed);
    Hide(buyBillionarePackButton);
}
// The time setters write whatever they are given and leave the button alone; they do not check
// whether the pack is sold or closed.
void IAPShopPopup::SetTextTimeStarterPack(const std::string& text) { SetText(timeStarterPackText, text); }
void IAPShopPopup::SetTextTimeRamboRecruit(const std::string& text) { SetText(timeRamboPackText, text); }
void IAPShopPopup::SetTextTimeWeaponSupport(const std::string& text) { SetText(timeWeaponPackText, text); }
void IAPShopPopup::SetTextTimeBillionare(const std::string& text) { SetText(timeBillionarePackText, text); }

// ---- Texts ----------------------------------------------------------------------

std::string IAPShopPopup::AmountText(int amount, const char* unit) const {
    std::string text = "+ " + std::to_string(amount);
    if (!isPopupIngame) text += std::string(" ") + unit;
    return text;
}

void IAPShopPopup::WriteTexts() {
    // The records are read at each show, so new remote values appear when the store is next
    // opened, not while it stands open.
    const auto& shop = GameConfiguration::IAPShopRecord();
    const auto& iap = GameConfiguration::IAPRecord();
    const std::string gold = std::to_string(shop.VipMemberGold);
    const std::string diamond = std::to_string(shop.VipMemberDiamond);
    SetText(subInforTxt, "Remove Ads \n" + gold + " Coins Every Day \n" + diamond + " Diamonds Every Day");
    SetText(vipmemberInfoText, "- Remove Ads \n- " + gold + " Coins Every Day \n- " + diamond + " Diamonds Every Day");

    // The remaining coin and diamond cards, CHEST and POUCH, are missing from this list because
    // their offers write their own amounts.
    SetText(bagOfGoldInfoText, AmountText(shop.BagOfGoldPack, "Coins"));
    SetText(boxOfGoldInfoText, AmountText(shop.BoxOfGoldPack, "Coins"));
    SetText(bigBoxOfGoldInfoText, AmountText(shop.BigBoxOfGoldPack, "Coins"));
    SetText(largeBoxOfGoldInfoText, AmountText(shop.LargeBoxOfGoldPack, "Coins"));
    SetText(handfulOfDiamondInfoText, AmountText(shop.HandfulOfDiamond, "Diamonds"));
    SetText(bagOfDiamondInfoText, AmountText(shop.BagOfDiamond, "Diamonds"));
    SetText(pileOfDiamondInfoText, AmountText(shop.PileOfDiamond, "Diamonds"));
    SetText(boxOfDiamondInfoText, AmountText(shop.BoxOfDiamond, "Diamonds"));
    SetText(fineBoxOfDiamondInfoText, AmountText(shop.FineBoxOfDiamond, "Diamonds"));
    SetText(epicBoxOfDiamondInfoText, AmountText(shop.EpicOfDiamond, "Diamonds"));

    SetText(unlockHeroRamboPackText, "UNLOCK DOUBLE GUN HERO");
    SetText(itemRamboPackText, "+" + std::to_string(shop.GunslingerRecruitGold) + " Coins \n+" +
                                   std::to_string(shop.GunslingerRecruitDiamond) + " Diamonds");
    // Twice the event amount: what the weapon-support pack grants.
    const std::string items = std::to_string(static_cast<int64_t>(iap.AmountItemInGameEvent) * 2);
    // The amount was widened to 64 bits before doubling, so 1,500,000,000 gives 3,000,000,000
    // instead of overflowing an int. An amount of 5 reads "+10 ROCKETS" here and "+10 HEALS"
    // below.
    SetText(item1WeaponPackText, "+" + items + " ROCKETS");
    SetText(item2WeaponPackText, "+" + items + " HEALS");
}
