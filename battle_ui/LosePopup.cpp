/*
 * Runs the defeat screen from its opening to the reload of the play scene. OnShow resets the flags
 * and reads the battle's results through SetupEnable, which hands the coins to `reward_` as owed;
 * OnOpenEnd sends them flying, and OnCloseEnd or OnHide settles the rest. `offer_` numbers the
 * showings, and each ad callback carries the number it was asked under, so a late answer can be
 * told from a current one. `xPending_`, `xGranted_` and `leaving_` keep the two buttons apart: no
 * replay while the rewarded ad is unanswered, no doubling once a replay has begun.
 */
#include "battle_ui/LosePopup.h"

#include <algorithm>
#include <string>

#include "battle/PhaseManager.h"
#include "battle/ZombieModeManager.h"
#include "battle_ui/BattlePopupServices.h"
#include "battle_ui/GameplayMenu.h"
#include "combat/MixSkinManager.h"
#include "data/AddItemEffectManager.h"
#include "data/GameData.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Operations.h"
#include "engine/World.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/core/EventDispatcher.h"
#include "framework/flow/SceneLoadManager.h"
#include "framework/text/AbbrevationUtility.h"
#include "services/API.h"
#include "services/AnalyticID.h"

namespace {

// Initialised at program start for the sake of the two registrations; the value itself carries no
// information.
const bool kRegistered = [] {
    engine::Operations::Register<LosePopup>("GetXRewardClick", &LosePopup::GetXRewardClick);
    engine::Operations::Register<LosePopup>("Replay", &LosePopup::Replay);
    return true;
}();

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (text) text->SetText(value);
}

}  // namespace

void LosePopup::OnCreate() {
    (void)kRegistered;
    BaseUIPopup::OnCreate();
    // A second OnCreate must not add the listeners again, or one tap would call each handler
    // twice.
    if (bound_) return;
    bound_ = true;
    if (getXCoinButton) getXCoinButton->onClick.AddListener([this] { GetXRewardClick(); });
    if (replayButton) replayButton->onClick.AddListener([this] { Replay(); });
}

void LosePopup::OnShow() {
    // If the last showing was number 3, this one is 4, and an ad answer still carrying 3 can no
    // longer change the buttons or flags of this one.
    ++offer_;
    xPending_ = false;
    xGranted_ = false;
    leaving_ = false;
    // An answer that arrives after the popup went away does not re-enable the button, so it may
    // still be disabled from the last showing.
    if (getXCoinButton) getXCoinButton->SetInteractable(true);
    BattlePopupServices::ShowBottomBanner();
    SetAnimationCharacter();
    // The values first: a popup without an animator ends its opening inside
    // the call below, and that end flies the coins.
    SetupEnable();
    BaseUIPopup::OnShow();  // the opening animation
    const GameData* data = GameData::I();
    // Reported counting from one: a CurrentLevel of 4 gives "world_lose_5". Without game data the
    // level is 1.
    const int64_t level = (data ? data->CurrentLevel() : 0) + 1;
    BattlePopupServices::Track("world_lose_" + std::to_string(level), {});
    BattlePopupServices::Track("world_end", {{"end_world_id", level}, {"end_world_result_lose", level}});
}

void LosePopup::OnHide() {
    // Covers a popup that is hidden without reaching OnCloseEnd, where the coins are settled
    // otherwise.
    reward_.Settle(gameObject().world().engine());
    BaseUIPopup::OnHide();
}

void LosePopup::Init(const InitParams& initParams) {
    BaseUIPopup::Init(initParams);
    if (!initParams.empty())
        engine::Log::Warning("LosePopup: takes no parameters; the " + std::to_string(initParams.size()) +
                             " given are ignored");
}

void LosePopup::OnAppFocus(bool focus) {
    if (!focus) return;
    for (const auto& go : {panelContent, buttonContent})
        if (go) go->transform().SetLocalScale({1, 1, 1});
}

void LosePopup::SetAnimationCharacter() {
    // An earlier wait is stopped first, so that two sequences never start the figure's animation
    // side by side.
    StopSequence("WaitCharacterSkeleton");
    StartSequence("WaitCharacterSkeleton", WaitCharacterSkeleton());
}

engine::Sequence LosePopup::WaitCharacterSkeleton() {
    // While the reference is unset this keeps waiting; only the figure's animation depends on it.
    co_await engine::Wait::Until([this] { return static_cast<bool>(characterSkeleton); });
    // The callback holds a Ref and not `this`, and tests it, because the skeleton may be gone when
    // "transform" ends.
    engine::Ref<engine::SkeletonGraphic> skeleton = characterSkeleton;
    MixSkinManager::SetAnimation(skeleton.get(), "transform", false, 1, [skeleton] {
        if (skeleton) MixSkinManager::SetAnimation(skeleton.get(), "zombie_idle", true, 1);
    });
}

// Reads the battle's results once per showing. A missing manager counts as zero, so the popup also
// opens outside a battle. Calling it again would run the three battle checks at the end again.
void LosePopup::SetupEnable() {
    engine::Engine& engine = gameObject().world().engine();
    const double now = engine.clock().time();
    PhaseManager* director = PhaseManager::Exists() ? PhaseManager::Instance() : nullptr;
    ZombieModeManager* battle = ZombieModeManager::Exists() ? ZombieModeManager::Instance() : nullptr;
    // Both times are from the same engine clock: now 95 and a start of 20 give 75 seconds. Without
    // a director the start is `now`, which gives 0, and a start later than now is held at 0.
    timeSurvival = static_cast<float>(std::max(0.0, now - (director ? director->startSurvivalTime : now)));
    SetText(txt_SuvialTime, AbbrevationUtility::AbbrevationTimeAuto(timeSurvival));
    score = battle ? battle->score : 0;
    SetText(txt_Score, std::to_string(score));
    coinValue = battle ? battle->coinCollectEndGame() : 0;
    SetText(txtCoin, AbbrevationUtility::AbbreviateNumber(coinValue));
    SetText(txtCoinGetXReward, AbbrevationUtility::AbbreviateNumber(coinValue * 2));
    // 99 coins hide the button; 100 show it, with 200 as the offer.
    if (getXCoinButton) getXCoinButton->gameObject().SetActive(coinValue >= kMinCoinsForDouble);
    reward_.Owe(coinValue, 0);
    GameData* data = GameData::I();
    // A score equal to the best writes nothing.
    if (data && score > data->BestScore()) data->SetBestScore(score);
    if (battle) {
        battle->CheckCountLose();
        battle->CheckNewCharacterRescue();
        battle->CheckNewSkinCompleted();
    }
}

void LosePopup::OnOpenEnd() {
    if (coinValue > 0) {
        engine::Transform* from = coinIconRect ? &coinIconRect->transform() : nullptr;
        reward_.FlyFrom(gameObject().world().engine(), from, nullptr, kFlyStartScale, {});
    }
}

void LosePopup::GetXRewardClick() {
    if (xPending_ || xGranted_ || leaving_) return;
    // Set before the request, because the answer may come inside it; with no ad service `answered`
    // runs right below and needs this flag to enable the button again.
    xPending_ = true;
    if (getXCoinButton) getXCoinButton->SetInteractable(false);
    // Fixed at the tap, so a later showing with other coins does not change what this ad pays. It
    // comes on top of the normal reward: 150 coins pay 150, and a watched ad 300 more, 450 in all.
    const int64_t coins = coinValue * 2;
    engine::Ref<LosePopup> self(this);
    const uint64_t offer = offer_;
    auto answered = [self, offer, coins](bool success) {
        LosePopup* popup = self.get();
        // The popup must exist, be in the same showing, be active and have its reward unsettled.
        // The last test matters after OnCloseEnd, when the coins are settled but the object may
        // still be active.
        const bool standing = popup && popup->offer_ == offer && popup->gameObject().activeInHierarchy() &&
                              popup->reward_.state() != ShownReward::State::Settled;
        if (!standing) {
            // The popup went away while the ad ran: the grant still stands, once.
            if (success && CreditReward(engine::Engine::Current(), ItemResourceType::Coin, coins))
                EventDispatcher::PostEvent(EventID::UpdateData, nullptr);
            return;
        }
        if (!popup->xPending_) return;  // answered already
        popup->xPending_ = false;
        if (!success) {
            if (popup->getXCoinButton) popup->getXCoinButton->SetInteractable(true);
            return;
        }
        popup->xGranted_ = true;
        if (popup->getXCoinButton) popup->getXCoinButton->gameObject().SetActive(false);
        // The fly-in is what credits the coins, so without its manager they are credited directly;
        // doing both would pay twice.
        if (!AddItemEffectManager::Exists()) {
            engine::Log::Warning("LosePopup: no reward fly-in in the scene; the doubled coins are credited at once");
            CreditReward(popup->gameObject().world().engine(), ItemResourceType::Coin, coins);
            return;
        }
        popup->reward_.NoteExtraFlyIn();
        AddItemEffectManager::Instance()->ShowItemsUI(ItemResourceType::Coin, coins, kFlyIcons);
    };
    if (!API::Exists()) {
        // No ad service counts as a refusal: the button becomes usable again and nothing is paid.
        answered(false);
        return;
    }
    API::Instance()->ShowReward(answered, AnalyticID::LocationTracking::X2RewardLosePopup);
}

void LosePopup::Replay() {
    // While the rewarded ad is unanswered the popup must stay, since its answer is to be shown
    // here.
    if (leaving_ || xPending_) return;
    leaving_ = true;
    engine::Ref<LosePopup> self(this);
    const uint64_t offer = offer_;
    // The ad's result is ignored. A callback from an earlier showing, or for an inactive popup,
    // must not send the player home or close anything.
    auto closed = [self, offer](bool) {
        if (!self || self->offer_ != offer || !self->gameObject().activeInHierarchy()) return;
        GameplayMenu::isHome = true;
        self->CloseAnimator();
    };
    if (!API::Exists()) {
        closed(false);
        return;
    }
    API::Instance()->ShowFull(closed, AnalyticID::LocationTracking::Lose);
}

void LosePopup::OnCloseEnd() {
    // Settled before the loader is looked up, so the coins are paid even when no scene can be
    // loaded.
    reward_.Settle(gameObject().world().engine());
    if (!SceneLoadManager::Exists()) {
        engine::Log::Warning("LosePopup: no scene loader; the level cannot be played again");
        return;
    }
    SceneLoadManager* loader = SceneLoadManager::Instance();
    // A load already under way is left alone and not started a second time.
    if (!loader->isLoading) loader->LoadSceneGamePlay();
}

