/*
 * Runs one revive offer in which a countdown and two buttons compete, and the first to get past
 * Decide() fixes the outcome. OnShow resets the per-opening state and starts the count. A watched
 * ad or a decline puts its action in eventClose and starts the closing animation, whose end
 * invokes that action through OnCloseEnd; a count that runs out acts directly. The opening number
 * offer_ ties an ad answer to the opening that asked for it.
 */
#include "battle_ui/RevivePopup.h"

#include <cmath>
#include <string>

#include "battle/ZombieModeManager.h"
#include "battle_ui/BattlePopupServices.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Operations.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/core/EventDispatcher.h"
#include "framework/ui/CanvasManager.h"
#include "framework/ui/GlobalUIInfo.h"
#include "services/API.h"
#include "services/AnalyticID.h"

namespace {

// The initializer runs at start-up, so both handlers can be called by name without a popup having
// been created first.
const bool kRegistered = [] {
    engine::Operations::Register<RevivePopup>("ClickBtnRevive", &RevivePopup::ClickBtnRevive);
    engine::Operations::Register<RevivePopup>("ClickBtnNothank", &RevivePopup::ClickBtnNothank);
    return true;
}();

// Sets only the pace: CountDownTxt takes 1 off the count at each step, so 0.5 here would run a
// count of 5 in 2.5 s.
constexpr double kStep = 1;  // scaled s per step of the count

}  // namespace

void RevivePopup::OnCreate() {
    (void)kRegistered;
    BaseUIPopup::OnCreate();
    if (bound_) return;
    bound_ = true;
    if (reviveBtn) reviveBtn->onClick.AddListener([this] { ClickBtnRevive(); });
    if (closeBtn) closeBtn->onClick.AddListener([this] { ClickBtnNothank(); });
}

void RevivePopup::OnShow() {
    // A new number for each opening makes answers to ads asked for earlier fail the comparison in
    // ClickBtnRevive.
    ++offer_;
    decided_ = false;
    adPending_ = false;
    gaveUp_ = false;
    eventClose.RemoveAllListeners();
    // An ad left unanswered in the last opening may have left the button disabled.
    if (reviveBtn) reviveBtn->SetInteractable(true);
    BattlePopupServices::ShowBottomBanner();
    EventDispatcherExtension::PostEvent(this, EventID::HideWaypoint);
    _timeCountDown = timeCountDown;
    ShowCount();
    CountDown();
    BaseUIPopup::OnShow();  // the opening animation
    if (closeBtn) closeBtn->gameObject().SetActive(false);
}

void RevivePopup::OnHide() {
    StopSequence("CountDownTxt");
    BaseUIPopup::OnHide();
}

void RevivePopup::Init(const InitParams& initParams) {
    BaseUIPopup::Init(initParams);
    if (!initParams.empty())
        engine::Log::Warning("RevivePopup: takes no parameters; the " + std::to_string(initParams.size()) +
                             " given are ignored");
}

void RevivePopup::ShowCount() {
    if (txt_CountDown) txt_CountDown->SetText(std::to_string(std::lround(_timeCountDown)));
}

void RevivePopup::CountDown() {
    StopSequence("CountDownTxt");
    StartSequence("CountDownTxt", CountDownTxt());
}

engine::Sequence RevivePopup::CountDownTxt() {
    co_await engine::Wait::Seconds(kStep);
    _timeCountDown -= 1;
    ShowCount();
    // The hold comes after the drop, so a count that has reached 0 also gives up only once the
    // store popup is gone.
    co_await engine::Wait::Until([] { return !CanvasManager::IsPopupShow(GlobalUIInfo::IAPShopPopup); });
    if (_timeCountDown > 0) {
        // With a start of 5 this is met after 3 s. The exact comparison needs a whole start value
        // above 2: 4.5 would pass from 2.5 to 1.5 and the control would stay hidden.
        if (_timeCountDown == 2 && closeBtn) closeBtn->gameObject().SetActive(true);
        StartSequence("CountDownTxt", CountDownTxt());
        co_return;
    }
    // The count ran out: give up at once, without the closing animation.
    if (!Decide()) co_return;
    GiveUpAction();
    Pop();
}

bool RevivePopup::Decide() {
    if (decided_) return false;
    decided_ = true;
    return true;
}

void RevivePopup::ClickBtnRevive() {
    // decided_ is only read here, not set: a failed ad must leave the count and the decline free
    // to decide.
    if (decided_ || adPending_) return;
    StopSequence("CountDownTxt");
    // Set before the request, because an answer is dropped unless it finds this flag, and without
    // an API the answer comes at once, inside this call.
    adPending_ = true;
    if (reviveBtn) reviveBtn->SetInteractable(false);
    engine::Ref<RevivePopup> self(this);
    const uint64_t offer = offer_;
    auto answered = [self, offer](bool success) {
        RevivePopup* popup = self.get();
        // A revive belongs to this battle and this opening only.
        if (!popup || popup->offer_ != offer || !popup->gameObject().activeInHierarchy() || !popup->adPending_)
            return;
        popup->adPending_ = false;
        if (popup->reviveBtn) popup->reviveBtn->SetInteractable(true);
        if (!success) {
            popup->CountDown();  // on from where it stood
            return;
        }
        if (!popup->Decide()) return;
        popup->eventClose.RemoveAllListeners();
        popup->eventClose.AddListener([popup] { popup->ReviveAction(); });
        popup->CloseAnimator();
    };
    if (!API::Exists()) {
        answered(false);
        return;
    }
    API::Instance()->ShowReward(answered, AnalyticID::LocationTracking::Revive);
}

void RevivePopup::ClickBtnNothank() {
    // While the revive ad runs the count is held; its answer decides.
    if (adPending_ || !Decide()) return;
    // The decline ends the count, so it cannot give up a second time.
    StopSequence("CountDownTxt");
    eventClose.RemoveAllListeners();
    eventClose.AddListener([this] { GiveUpAction(); });
    CloseAnimator();
}

void RevivePopup::OnCloseEnd() { eventClose.Invoke(); }

void RevivePopup::ReviveAction() {
    StopSequence("CountDownTxt");
    // Only the revive itself depends on the battle state; the pop, the event and the banner follow
    // either way.
    if (ZombieModeManager::Exists())
        ZombieModeManager::Instance()->Revive();
    else
        engine::Log::Warning("RevivePopup: no battle state to revive");
    Pop();
    EventDispatcherExtension::PostEvent(this, EventID::ContinueGame);
    BattlePopupServices::HideBanner();
}

void RevivePopup::GiveUpAction() {
    StopSequence("CountDownTxt");
    if (gaveUp_) return;
    gaveUp_ = true;
    const ZombieModeManager* battle = ZombieModeManager::Exists() ? ZombieModeManager::Instance() : nullptr;
    if (battle && battle->isNewHaveSkinUnlock() && battle->isFreeSkin) {
        CanvasManager::Push(GlobalUIInfo::NewUnlockItemPopup,
                            {battle->idCharForSkin(), battle->idNewSkinUnlock(), false});
    } else if (CanvasManager::IsPopupShow(GlobalUIInfo::LosePopup)) {
        engine::Log::Warning("RevivePopup: the lose popup is open already");
    } else {
        CanvasManager::Push(GlobalUIInfo::LosePopup);
    }
    Pop();
}

