/*
 * Runs the win popup from opening to scene change. OnShow computes and owes the reward through
 * InitUI, then starts the fly-in sequence, while Tick sweeps the multiplier arrow. The player
 * leaves by GetX2RewardClick or LoseItClick; both wait for an ad callback, then close the popup,
 * and OnCloseEnd settles the reward and loads the next scene. Callbacks can arrive late, so each
 * carries the value offer_ had when it was made and compares it with the current one before
 * touching the popup. The flags x2Pending_, x2Granted_ and leaving_ keep the two exits from
 * overlapping.
 */
#include "battle_ui/WinPopup.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "battle/PhaseManager.h"
#include "battle/ZombieModeManager.h"
#include "battle_ui/BattlePopupServices.h"
#include "data/AchivementController.h"
#include "data/AddItemEffectManager.h"
#include "data/GameData.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Operations.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/audio/AudioManager.h"
#include "framework/audio/VibrationManager.h"
#include "framework/core/EventDispatcher.h"
#include "framework/flow/SceneLoadManager.h"
#include "framework/text/AbbrevationUtility.h"
#include "framework/ui/CanvasManager.h"
#include "framework/ui/GlobalUIInfo.h"
#include "services/API.h"
#include "services/AnalyticID.h"

namespace {

// The initialiser does the work, during static initialisation, so the operations are known by name
// before a WinPopup exists. The bool is only a carrier for it.
const bool kRegistered = [] {
    engine::Operations::Register<WinPopup>("GetX2RewardClick", &WinPopup::GetX2RewardClick);
    engine::Operations::Register<WinPopup>("LoseItClick", &WinPopup::LoseItClick);
    engine::Operations::Register<WinPopup>("ShowDaily", &WinPopup::ShowDaily);
    return true;
}();

constexpr double kFirstWait = 0.25;   // real s before the fly-in looks at the stack
constexpr double kSecondWait = 1.25;  // real s between its two looks
constexpr double kLoseItDelay = 1;    // real s from the fly-in's end to the lose-it button
constexpr float kArrived = 0.1f;      // the arrow turns this close to its mark

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (text) text->SetText(value);
}

}  // namespace

// Each upper bound belongs to its own band: -175 gives 2, -174 gives 3, 0 and 45 give 5, 46 and
// 172 give 3, 173 gives 2.
int WinPopup::MultiplierAt(float x) {
    if (x <= -175) return 2;
    if (x <= -50) return 3;
    if (x <= 45) return 5;
    if (x <= 172) return 3;
    return 2;
}

// Without an arrow x counts as 0, which falls in the middle band and gives 5. The bands use the
// anchored position while Tick steps the local one, so the two must move together.
int WinPopup::ValueCoinGet() const { return MultiplierAt(arrowTrans ? arrowTrans->anchoredPosition().x : 0); }

void WinPopup::OnCreate() {
    (void)kRegistered;
    BaseUIPopup::OnCreate();
    // A second run would add the listeners again, and one tap would then call its handler twice.
    if (bound_) return;
    bound_ = true;
    if (x2RewardBtn) x2RewardBtn->onClick.AddListener([this] { GetX2RewardClick(); });
    if (loseItBtn) loseItBtn->onClick.AddListener([this] { LoseItClick(); });
}

void WinPopup::OnShow() {
    // Goes first so that ad answers and fly-in callbacks from an earlier opening no longer match
    // and leave this one alone.
    ++offer_;
    x2Pending_ = false;
    x2Granted_ = false;
    leaving_ = false;
    BattlePopupServices::ShowBottomBanner();
    // Must precede the fly-in sequence, which pays out what InitUI has put into reward_.
    InitUI();
    // False is what sets the arrow going: Tick returns early while canMove is true.
    canMove = false;
    StopSequence("CheckUiOnGameWin");
    StartSequence("CheckUiOnGameWin", CheckUiOnGameWin());
    SetLoseItShown(false);
    if (x2RewardBtn) x2RewardBtn->SetInteractable(true);
    if (AudioManager::Exists()) AudioManager::Instance()->Shot("Victory");
    if (VibrationManager::Exists()) VibrationManager::Instance()->Vibrate(HapticType::MediumImpact);
    BaseUIPopup::OnShow();  // the opening animation
    EventDispatcherExtension::PostEvent(this, EventID::HideWaypoint);
    AddTracking();
    // Comes after AddTracking, which derives the won level from the value not yet advanced. With 4
    // saved, the events report 5 and then 5 is saved.
    if (GameData* data = GameData::I()) data->SetCurrentLevel(data->CurrentLevel() + 1);
    BattlePopupServices::RequestReview();
    if (AchivementController::Exists()) AchivementController::Instance()->AddAchievementProgress("14", 1);
}

void WinPopup::OnHide() {
    // Closed, popped by someone else or unloaded with the scene: what the
    // popup showed is paid now if the fly-in did not pay it.
    reward_.Settle(gameObject().world().engine());
    canMove = true;
    BaseUIPopup::OnHide();
}

void WinPopup::Init(const InitParams& initParams) {
    BaseUIPopup::Init(initParams);
    if (!initParams.empty())
        engine::Log::Warning("WinPopup: takes no parameters; the " + std::to_string(initParams.size()) +
                             " given are ignored");
}

void WinPopup::InitUI() {
    engine::Engine& engine = gameObject().world().engine();
    const double now = engine.clock().time();
    PhaseManager* director = PhaseManager::Exists() ? PhaseManager::Instance() : nullptr;
    ZombieModeManager* battle = ZombieModeManager::Exists() ? ZombieModeManager::Instance() : nullptr;
    // Without a director the start equals now and the time shows as zero; the clamp does the same
    // for a start that lies ahead of the clock.
    const double start = director ? director->startSurvivalTime : now;
    SetText(txt_SuvialTime, AbbrevationUtility::AbbrevationTimeAuto(static_cast<float>(std::max(0.0, now - start))));

    const int score = battle ? battle->score : 0;
    SetText(txt_Score, std::to_string(score));
    GameData* data = GameData::I();
    if (data && score > data->BestScore()) data->SetBestScore(score);

    // Replaces the field defaults on each opening. With 120 coins from the battle and 50 for the
    // level coinWin is 170; a missing manager adds 0.
    coinWin = (battle ? battle->coinCollectEndGame() : 0) + (director ? director->CoinWinPerLevel() : 0);
    diamondWin = director ? director->DiamondPerLevel() : 0;
    diamondWinCanGet = diamondWin;
    SetText(txtValueDiamon, std::to_string(diamondWin));
    SetText(txt_ValueCoin, AbbrevationUtility::AbbreviateNumber(coinWin));
    // From here the amounts are a debt: the fly-in pays it, or Settle does in OnHide or
    // OnCloseEnd.
    reward_.Owe(coinWin, diamondWin);

    if (battle) {
        battle->ResetCountLose();
        battle->CheckNewCharacterRescue();
        battle->CheckNewSkinCompleted();
    }
}

void WinPopup::AddTracking() {
    const GameData* data = GameData::I();
    if (!data) return;
    // Read before the level advances: the number of the level just won.
    const int64_t level = data->CurrentLevel() + 1;
    BattlePopupServices::Track("world_end", {{"end_world_id", level}, {"end_world_result_win", level}});
    if (ZombieModeManager::Exists()) {
        const ZombieModeManager* battle = ZombieModeManager::Instance();
        BattlePopupServices::Track("ingame_user_item_use", {{"value", int64_t(battle->usedItemCount)}});
        BattlePopupServices::Track("ingame_user_mission", {{"value", int64_t(battle->usedMissionCount)}});
    }
    // Only the newest level counts as a first win.
    if (data->CurrentLevel() == data->LevelUnlocked())
        BattlePopupServices::Track("world_win_" + std::to_string(level), {});
}

void WinPopup::Tick() {
    if (canMove || !arrowTrans) return;
    // Without the mark it is heading for, the arrow stays put and the offer text is not refreshed.
    const engine::Ref<engine::RectTransform>& target = idMove == 1 ? max : min;
    if (!target) return;
    engine::Transform& arrow = arrowTrans->transform();
    engine::Vec3 at = arrow.localPosition();
    const float goal = target->transform().localPosition().x;
    const float step = timeMove * gameObject().world().engine().clock().deltaTime();
    const float gap = goal - at.x;
    // Lands exactly on the mark when it is within one step, so a long frame cannot overshoot. With
    // timeMove 10 and a 0.016 s frame the step is 0.16: a gap of 0.12 snaps to the goal, a gap of
    // 5 shrinks to 4.84.
    at.x = std::abs(gap) <= step ? goal : at.x + (gap > 0 ? step : -step);
    arrow.SetLocalPosition(at);
    if (std::abs(at.x - goal) < kArrived) idMove = idMove == 1 ? 0 : 1;

    const int multiplier = ValueCoinGet();
    // The offer comes on top of the base reward: 170 coins under the 3 band offer 510 more, 680 in
    // all.
    SetText(x2RewardTxt, "+" + AbbrevationUtility::AbbreviateNumber(coinWin * multiplier));
    if (multipleDiamond) {
        // For display only; GetX2RewardClick works out the diamonds itself.
        diamondWinCanGet = diamondWin * multiplier;
        SetText(x2RewardDiamonTxt, "+" + std::to_string(diamondWinCanGet));
    }
}

void WinPopup::OnAppFocus(bool focus) {
    if (!focus || !loseItBtn) return;
    SetLoseItShown(true);
    // A parent left scaled down would shrink the button even though it is active.
    if (engine::Transform* parent = loseItBtn->transform().parent()) parent->SetLocalScale({1, 1, 1});
}

// ---- Reward fly-in ------------------------------------------------------------------

engine::Sequence WinPopup::CheckUiOnGameWin() {
    StopSequence("ShowLoseIt");
    co_await engine::Wait::RealSeconds(kFirstWait);
    // The win popup itself is one of them.
    co_await engine::Wait::Until([] { return CanvasManager::GetUIStackCount(eUILayer::Popup) < 2; });
    co_await engine::Wait::RealSeconds(kSecondWait);
    co_await engine::Wait::Until([] { return CanvasManager::GetUIStackCount(eUILayer::Popup) < 2; });
    engine::Ref<WinPopup> self(this);
    // Copied into the callback, so a flight that ends after the popup was closed or opened again
    // starts no lose-it timer.
    const uint64_t offer = offer_;
    reward_.FlyFrom(gameObject().world().engine(), coinStartPos ? &coinStartPos->transform() : nullptr,
                    diamondStartPos ? &diamondStartPos->transform() : nullptr, kFlyStartScale, [self, offer] {
                        if (self && self->offer_ == offer && self->gameObject().activeInHierarchy())
                            self->StartShowLoseIt();
                    });
}

void WinPopup::StartShowLoseIt() {
    // Drops a timer still counting, so that only one decides when the button appears.
    StopSequence("ShowLoseIt");
    StartSequence("ShowLoseIt", ShowLoseIt());
}

engine::Sequence WinPopup::ShowLoseIt() {
    SetLoseItShown(false);
    co_await engine::Wait::RealSeconds(kLoseItDelay);
    SetLoseItShown(true);
}

void WinPopup::SetLoseItShown(bool shown) {
    if (loseItBtn) loseItBtn->gameObject().SetActive(shown);
}

// ---- Buttons ------------------------------------------------------------------------

void WinPopup::GetX2RewardClick() {
    // One ad per opening at a time: refused while an answer is due, after a grant, and once the
    // player is leaving.
    if (x2Pending_ || x2Granted_ || leaving_) return;
    if (arrowTrans) engine::Tweens().Kill(arrowTrans->transform());
    canMove = true;
    // Set before the ad is requested because the answer may come within this very call, as
    // answered(false) does without an API; a false flag would make it look answered already.
    x2Pending_ = true;
    if (x2RewardBtn) x2RewardBtn->SetInteractable(false);
    // The arrow is held: what the ad earns is fixed now.
    const int multiplier = ValueCoinGet();
    // Captured by value below, so the grant does not depend on where the arrow stands, or whether
    // the popup exists, when the answer comes.
    const int64_t coins = coinWin * multiplier;
    const int64_t diamonds = multipleDiamond ? diamondWin * multiplier : 0;
    engine::Ref<WinPopup> self(this);
    const uint64_t offer = offer_;
    auto answered = [self, offer, coins, diamonds](bool success) {
        WinPopup* popup = self.get();
        // The popup takes the answer itself only if it still exists, is in the same opening, is
        // active and has not settled its reward. Otherwise a watched ad is credited directly, with
        // no fly-in.
        const bool standing = popup && popup->offer_ == offer && popup->gameObject().activeInHierarchy() &&
                              popup->reward_.state() != ShownReward::State::Settled;
        if (!standing) {
            // The popup went away while the ad ran: the grant still stands, once.
            if (!success) return;
            // Taken from the running engine, since the popup may be destroyed and cannot be asked
            // for its world.
            engine::Engine& engine = engine::Engine::Current();
            // The single | makes both credits run; with || a successful coin credit would skip the
            // diamonds. One UpdateData then covers both.
            if (CreditReward(engine, ItemResourceType::Coin, coins) |
                CreditReward(engine, ItemResourceType::Diamond, diamonds))
                EventDispatcher::PostEvent(EventID::UpdateData, nullptr);
            return;
        }
        if (!popup->x2Pending_) return;  // answered already
        popup->x2Pending_ = false;
        if (!success) {
            // A refusal restores the offer: the arrow moves on and the button can be pressed
            // again, with a new multiplier fixed at that press.
            popup->canMove = false;
            if (popup->x2RewardBtn) popup->x2RewardBtn->SetInteractable(true);
            return;
        }
        // Stays true until the next OnShow, which blocks both buttons while the extra reward flies
        // and the popup closes.
        popup->x2Granted_ = true;
        popup->StopSequence("ShowLoseIt");
        popup->SetLoseItShown(false);
        popup->reward_.NoteExtraFlyIn();
        auto close = [self, offer] {
            if (self && self->offer_ == offer && self->gameObject().activeInHierarchy()) self->CloseAnimator();
        };
        if (!AddItemEffectManager::Exists()) {
            engine::Log::Warning("WinPopup: no reward fly-in in the scene; the extra reward is credited at once");
            engine::Engine& engine = popup->gameObject().world().engine();
            CreditReward(engine, ItemResourceType::Coin, coins);
            CreditReward(engine, ItemResourceType::Diamond, diamonds);
            close();
            return;
        }
        AddItemEffectManager* flyIn = AddItemEffectManager::Instance();
        // Closing hangs on the coin flight alone; the diamond flight, started only with
        // multipleDiamond, has no callback and is not waited for.
        flyIn->ShowItemsUI(ItemResourceType::Coin, coins, kFlyIcons, close);
        if (popup->multipleDiamond) flyIn->ShowItemsUI(ItemResourceType::Diamond, diamonds, kFlyIcons);
    };
    if (!API::Exists()) {
        // Treated like a refused ad, so the arrow and the button are released at once.
        answered(false);
        return;
    }
    API::Instance()->ShowReward(answered, AnalyticID::LocationTracking::X2RewardWinPopup);
}

void WinPopup::LoseItClick() {
    if (countFlyCoin > 0) return;
    if (leaving_ || x2Pending_ || x2Granted_) return;
    // Not cleared when the ad ends, only by the next OnShow, so taps during the closing animation
    // do nothing either.
    leaving_ = true;
    engine::Ref<WinPopup> self(this);
    const uint64_t offer = offer_;
    // The result is ignored: shown, failed or skipped, the interstitial leads to the same close.
    auto closed = [self, offer](bool) {
        if (self && self->offer_ == offer && self->gameObject().activeInHierarchy()) self->CloseAnimator();
    };
    if (!API::Exists()) {
        closed(false);
        return;
    }
    API::Instance()->ShowFull(closed, AnalyticID::LocationTracking::Win);
}

void WinPopup::ShowDaily() { CanvasManager::Push(GlobalUIInfo::DailyRewardPopup); }

void WinPopup::OnCloseEnd() {
    // Settled before NextLevel, because loading a scene may take the popup down. The Settle in
    // OnHide then finds nothing left to pay.
    reward_.Settle(gameObject().world().engine());
    NextLevel();
}

void WinPopup::NextLevel() {
    if (!SceneLoadManager::Exists()) {
        engine::Log::Warning("WinPopup: no scene loader; the next level cannot load");
        return;
    }
    SceneLoadManager* loader = SceneLoadManager::Instance();
    // A load already under way is left to finish rather than started a second time.
    if (!loader->isLoading) loader->LoadSceneHome();
}

