/*
 * Runs the home view: each show subscribes to bus events and refreshes the world row and the
 * limited offer, while the first frame runs a chain of checks that may open popups. The checks
 * share the isShow flags, so their order decides which popup wins. Button operations go through
 * OpenPopup, or change GameData and then refresh the view. The offer's start is kept in GameData
 * as UTC text; timeRemaining is a working copy, counted down by a sequence that starts its own
 * next step.
 */
#include "meta/HomePopup.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <optional>
#include <string>

#include "battle/PhaseManager.h"
#include "battle_ui/GameplayMenu.h"
#include "data/AchivementController.h"
#include "data/CharacterConfig.h"
#include "data/GameConfiguration.h"
#include "data/GameData.h"
#include "engine/DelayedCalls.h"
#include "engine/Device.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Templates.h"
#include "engine/World.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "combat/MixSkinManager.h"
#include "framework/audio/AudioManager.h"
#include "framework/flow/SceneLoadManager.h"
#include "framework/text/AbbrevationUtility.h"
#include "framework/ui/CanvasManager.h"
#include "framework/ui/GlobalUIInfo.h"
#include "meta/IAPShopPopup.h"
#include "meta/StarterPackButtonController.h"
#include "meta/StarterPackPopup.h"
#include "services/API.h"
#include "services/TrackingManager.h"

namespace {

constexpr const char* kTag = "HomePopup: ";
// The bus keys of the view's listeners.
constexpr const char* kOfferListener = "home-offer";
// Target and key together identify a registration, so OnHide must use the same keys as OnShow.
constexpr const char* kHeroListener = "home-hero";
// Each of these purchases can change what the offer shows, so they share one listener key and one
// handler.
constexpr EventID kPackEvents[] = {EventID::BuyStarterPack, EventID::BuyRamboPack, EventID::BuyWeaponPack,
                                   EventID::BuyBillionarePack};

bool AllLimitedPacksBought() {
    return API::IsRemoveStarterPack() && API::IsRemoveRamboPack() && API::IsRemoveWeaponPack() &&
           API::IsRemoveBillionarePack();
}

void SetActive(const engine::Ref<engine::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

// The offer is measured in UTC, so a change of time zone does not stretch or shorten it.
engine::DateTime NowUtc() { return engine::Engine::Current().device().clock().NowUtc(); }

}  // namespace

// ---- Show and hide ----------------------------------------------------------------

void HomePopup::OnShow() {
    // A second show without a hide in between must not register the listeners twice; the refreshes
    // below still run.
    if (!listening_) {
        listening_ = true;
        for (EventID id : kPackEvents)
            EventDispatcher::RegisterListener(
                id, EventCallback(this, kOfferListener, [this](engine::Component*, const std::any&) { CheckTimeEvent(); }));
        EventDispatcher::RegisterListener(
            EventID::UpdatePlayerStats,
            EventCallback(this, kHeroListener, [this](engine::Component*, const std::any&) { CheckButtonUnlockCharacter(); }));
    }
    CheckButtonSelectWorld();
    CheckTimeEvent();
}

void HomePopup::OnHide() {
    if (!listening_) return;
    listening_ = false;
    // Equal callbacks (same target and key) remove the registrations.
    const EventCallback offer(this, kOfferListener, [](engine::Component*, const std::any&) {});
    // The lambda in the callback is empty because its body plays no part in the match.
    for (EventID id : kPackEvents) EventDispatcher::RemoveListener(id, offer);
    EventDispatcher::RemoveListener(EventID::UpdatePlayerStats,
                                    EventCallback(this, kHeroListener, [](engine::Component*, const std::any&) {}));
}

// Later checks read flags set by earlier ones, so moving a call changes which popups can appear
// together. The daily check in particular must follow the tutorial, hero and skin checks.
void HomePopup::OnFirstFrame() {
    CheckSelectSkinTutorial();
    CheckShowNewCharacterPopup();
    CheckShowNewSkinPopup();
    CheckShowLotteryPopup();
    CheckShowDaily();
    CheckButtonUnlockCharacter();
    if (levelBtnPlayText) levelBtnPlayText->SetText(GameplayMenu::LevelTitle(LevelType::Normal));
    // Delay and period are equal, so the effect first plays one full period after this frame.
    engine::InvokeRepeating(*this, kShowFXButtonPlay, kFxPeriod, kFxPeriod, [this] { ShowFXButtonPlay(); });
}

// ---- Popups -----------------------------------------------------------------------

BaseUIMenu* HomePopup::OpenPopup(std::string_view identifier, const InitParams& params) {
    // Templates are registered under the full path, so the menu folder is put in front of the
    // identifier before the lookup. The null result matters to callers: they clear their news or
    // save progress only after a popup has opened.
    if (!engine::Engine::Current().templates().Has(CanvasManager::DefaultDataPath() + std::string(identifier))) {
        engine::Log::Warning(std::string(kTag) + "no popup '" + std::string(identifier) + "' to open");
        return nullptr;
    }
    return CanvasManager::Push(identifier, params);
}

// The parameter picks the store page; ShopIAPClick passes none and leaves the page to the store.
void HomePopup::StarterPackBtnClick() { OpenPopup(GlobalUIInfo::IAPShopPopup, {std::any(IAPShopPopup::kLimitedPage)}); }
void HomePopup::ShopIAPClick() { OpenPopup(GlobalUIInfo::IAPShopPopup); }
void HomePopup::ShopItemIngameButtonClick() { OpenPopup(GlobalUIInfo::ShopItemIngamePopup); }
void HomePopup::AchievementButtonClick() { OpenPopup(GlobalUIInfo::AchievementPopup); }
void HomePopup::PersonalButtonClick() { OpenPopup(GlobalUIInfo::PersonalPopup); }
void HomePopup::ShowDaily() { OpenPopup(GlobalUIInfo::DailyRewardPopup); }
void HomePopup::OnSpinClick() { OpenPopup(GlobalUIInfo::SpinPopup); }
void HomePopup::SelectLevelClick() { OpenPopup(GlobalUIInfo::SelectLevelPopup); }
void HomePopup::DecorClick() { OpenPopup(GlobalUIInfo::DecorPopup); }
void HomePopup::BossListBtnClick() { OpenPopup(GlobalUIInfo::BossListPopup); }

// The battle menu owns the start of a level; without one the tap does nothing.
void HomePopup::Play() {
    if (GameplayMenu::IsInstanceValid()) GameplayMenu::I()->Play();
}

// ---- First show -------------------------------------------------------------------

void HomePopup::CheckSelectSkinTutorial() {
    GameData* data = GameData::I();
    // An id of -1 means there is no skin to point the player to.
    if (!data || data->SelectSkinTut() || data->IdSelectSkinTut() == -1) return;
    // The first hero already wears the skin the tutorial handed out: done.
    if (data->IdSelectSkinTut() == data->GetSkinByIdCharacter(0)) {
        isShowSelectSkinHome = false;
        data->SetSelectSkinTut(true);
        data->SetIdSelectSkinTut(-1);
        return;
    }
    // Besides marking the tutorial as visible, this flag holds back the daily reward and tells
    // CharacterBtnClick to clean up.
    isShowSelectSkinHome = true;
    SetActive(tutSelectSkinObject, true);
    // The hero button is lifted above the overlay in its own sorting group,
    // where it still takes the taps (the event system hits what draws on top).
    if (characterButton && !tutorialCanvas_) {
        engine::GameObject& go = characterButton->gameObject();
        // A canvas that was already on the button is left alone: tutorialCanvas_ stays null, so
        // EndSelectSkinTutorial does not destroy something this view did not add.
        tutorialCanvas_ = go.GetComponent<engine::Canvas>() ? nullptr : go.AddComponent<engine::Canvas>();
        if (tutorialCanvas_) {
            tutorialCanvas_->SetOverrideSorting(true);
            tutorialCanvas_->SetSortingLayerName("UI");
            tutorialCanvas_->SetSortingOrder(kTutorialSortingOrder);
        }
    }
}

void HomePopup::EndSelectSkinTutorial() {
    isShowSelectSkinHome = false;
    // Removing the added canvas puts the button back into its parent's sorting. The tutorial is
    // not marked as done here; CheckSelectSkinTutorial does that once the first hero wears the
    // skin.
    if (tutorialCanvas_) gameObject().world().Destroy(tutorialCanvas_.get());
    tutorialCanvas_ = nullptr;
    SetActive(tutSelectSkinObject, false);
}

void HomePopup::CheckShowNewCharacterPopup() {
    if (!newCharacterAvailable) return;
    if (!OpenPopup(GlobalUIInfo::NewCharacterPopup)) return;
    isShowNewCharacterPopup = true;
    // Cleared after the popup has opened, so a failed open keeps the news.
    newCharacterAvailable = false;
}

void HomePopup::CheckShowNewSkinPopup() {
    // Returning here leaves newSkin set, so the skin news outlives the hero popup.
    if (isShowNewCharacterPopup || !newSkin) return;
    if (!OpenPopup(GlobalUIInfo::NewSkinPopup)) return;
    isShowNewSkinPopup = true;
    newSkin = false;
}

void HomePopup::CheckShowLotteryPopup() {
    if (isShowNewCharacterPopup || isShowNewSkinPopup) return;
    GameData* data = GameData::I();
    if (!data) return;
    const int level = data->CurrentLevel();
    const std::vector<int>& levels = GameConfiguration::LotteryRecord().LevelShowLottery;
    // The level must be listed and above the last one offered. With level 5 listed and 3 stored,
    // the popup opens and 5 is stored; the next check at level 5 stops because 5 >= 5.
    if (std::find(levels.begin(), levels.end(), level) == levels.end() || data->LevelShowLottery() >= level) return;
    if (OpenPopup(GlobalUIInfo::LotteryPopup)) data->SetLevelShowLottery(level);
}

void HomePopup::CheckShowDaily() {
    // The lottery is not among these flags, so a daily reward may still follow a lottery popup.
    if (isShowSelectSkinHome || isShowNewCharacterPopup || isShowNewSkinPopup) return;
    const GameData* data = GameData::I();
    if (!data || data->CurrentLevel() < kDailyFromLevel) return;
    // The due rule works on calendar days, so it gets local time, unlike the offer's UTC clock.
    if (!GameplayMenu::IsDailyRewardDue(*data, engine::Engine::Current().device().clock().NowLocal())) return;
    // Dropping a pending call first keeps at most one delayed popup under this name.
    engine::CancelInvoke(*this, kShowDaily);
    engine::Invoke(*this, kShowDaily, kDailyDelay, [this] { ShowDaily(); });
}

void HomePopup::ShowFXButtonPlay() {
    if (fxButtonPlaySkeleton) MixSkinManager::SetAnimation(fxButtonPlaySkeleton.get(), kFxAnimation, false, 1);
}

// ---- Heroes -----------------------------------------------------------------------

void HomePopup::CharacterBtnClick(int position) {
    // The overlay and the raised button are cleared before the popup opens, so neither stays
    // behind on the home view.
    if (isShowSelectSkinHome) EndSelectSkinTutorial();
    if (GameData* data = GameData::I()) data->SetCharacterType(position);
    OpenPopup(GlobalUIInfo::CharacterPopup);
}

void HomePopup::CheckButtonUnlockCharacter() {
    const GameData* data = GameData::I();
    // Three cases end as -1 and hide the button: no save data, all heroes unlocked, or no next
    // hero to buy.
    const int id = data && !data->AllCharacterUnlocked() ? data->NextIdCharacterCanUnlock() : -1;
    if (id != -1 && diamondPriceUnlockCharacterText)
        diamondPriceUnlockCharacterText->SetText(std::to_string(GameConfiguration::GetDiamondUnlockChar(id)));
    if (unlockCharacterButton) unlockCharacterButton->gameObject().SetActive(id != -1);
}

void HomePopup::ButtonUnlockCharacterClick() {
    GameData* data = GameData::I();
    if (!data) return;
    // The id is looked up again at the tap instead of being taken from the button, so the purchase
    // follows the current save.
    const int id = data->NextIdCharacterCanUnlock();
    if (id == -1) return;
    const CharConfig* config = data->GetConfigCharaterById(id);
    // Taken only when the hero can be given.
    if (!config || !data->CanGrantCharacter(id)) {
        engine::Log::Warning(std::string(kTag) + "hero " + std::to_string(id) + " cannot be unlocked");
        return;
    }
    const int price = GameConfiguration::GetDiamondUnlockChar(id);
    // An exact balance is enough: 100 diamonds against a price of 100 pass and leave 0.
    if (data->Diamond() < price) {
        OpenPopup(GlobalUIInfo::IAPShopPopup, {std::any(IAPShopPopup::kDiamondPage)});
        return;
    }
    // The checks above come first because nothing below gives the diamonds back. From here on the
    // purchase runs through to the end.
    data->SetDiamond(data->Diamond() - price);
    data->UnlockCharacter(id);
    // The battlefield is optional; without it the hero is still owned.
    if (PhaseManager::Exists()) PhaseManager::Instance()->SpawnNewCharacter(id);
    // Moves the button on to the next hero's price, or hides it when none is left.
    CheckButtonUnlockCharacter();
    if (AchivementController::Exists()) {
        AchivementController::Instance()->CheckBuyCharacterAchievement(config->type);
        AchivementController::Instance()->CheckAchievementCharacterUnlock();
    }
    EventDispatcherExtension::PostEvent(this, EventID::UpdateData);
    // Carries the hero's type as payload. This view listens to the event too, so its buy button is
    // checked once more.
    EventDispatcherExtension::PostEvent(this, EventID::UpdatePlayerStats, config->type);
    if (AudioManager::Exists()) AudioManager::Instance()->Shot("Yeah");
    Brelvo::Analytics::TrackingManager::Instance()->TrackEvent(
        "user_diamond_skin_purchase",
        {{"pack_id", GameConfiguration::GetNameCharById(id, 0)}, {"level", data->CurrentLevel()}});
}

// ---- World row --------------------------------------------------------------------

void HomePopup::CheckButtonSelectWorld() {
    const GameData* data = GameData::I();
    if (!data) return;
    const int level = data->CurrentLevel();
    // The row is hidden at level index 0, where there is no world number to show.
    SetActive(worldObject, level > 0);
    if (level > 0 && worldText) worldText->SetText("WORLD " + std::to_string(level));
    auto set = [](const engine::Ref<engine::Button>& button, const engine::Ref<engine::Image>& image, bool on,
                  const std::string& sprite) {
        // Button and arrow picture change together, so the arrow shows whether a tap will work.
        if (button) button->SetInteractable(on);
        if (image) image->SetSprite(sprite);
    };
    // No level can be skipped: forward only up to the highest level started.
    const bool next = level < data->LevelUnlocked();
    set(nextWorldBtn, nextWorldDisplayImage, next, next ? arrowAvailable : arrowNotAvailable);
    // With level 3 and highest level 3, next is off and previous is on; at level 1 previous is
    // off.
    const bool previous = level > 1;
    set(preWorldBtn, preWorldDisplayImage, previous, previous ? arrowAvailable : arrowNotAvailable);
}

void HomePopup::SelectWorld(bool isNext) {
    GameData* data = GameData::I();
    if (!canChangeWorld || !data) return;
    const int level = data->CurrentLevel();
    // The same limits as the row's buttons, checked again because the operation can be called
    // without them. The condition picks the upper limit for next and the lower one for previous.
    if (isNext ? level >= data->LevelUnlocked() : level <= 1) return;
    // Set before the level moves, so a second tap while the scene reloads cannot move it again.
    canChangeWorld = false;
    data->SetCurrentLevel(level + (isNext ? 1 : -1));
    // Home and battle are one scene: the flag keeps the reload on the home content.
    GameplayMenu::isHome = true;
    // The level index is already saved here, so without a loader the change stays in GameData and
    // just the reload is missing.
    if (SceneLoadManager::Exists()) SceneLoadManager::Instance()->LoadSceneHome();
    else engine::Log::Warning(std::string(kTag) + "no scene loader to show world " + std::to_string(level));
}

// ---- Limited offer ----------------------------------------------------------------

float HomePopup::OfferSeconds() { return static_cast<float>(GameConfiguration::IAPRecord().TimeResetEvent) * 3600.0f; }

// If the offer lasted 24 hours and began one hour ago, the result is 86400 - 3600 = 82800. It is
// not clamped, so an expired offer gives zero or a negative number, which callers must expect.
float HomePopup::OfferTimeRemaining(const std::string& timeEvent, engine::DateTime nowUtc) {
    const std::optional<engine::DateTime> start = engine::DateTime::Parse(timeEvent);
    if (!start) return OfferSeconds();
    return OfferSeconds() - static_cast<float>(nowUtc.SecondsSince(*start));
}

float HomePopup::OfferTimeRemaining() {
    // The live view's count comes first so that other screens agree with the countdown on display.
    // A hidden or disabled view no longer has a current count, so the saved start is used instead.
    if (Exists() && instance->isActiveAndEnabled()) return instance->timeRemaining;
    const GameData* data = GameData::I();
    return OfferTimeRemaining(data ? data->TimeEvent() : std::string(), NowUtc());
}

void HomePopup::CheckTimeEvent() {
    if (API::IsRemoveStarterPack()) SetActive(starterPackBtn, false);
    // Tested before the save is read: with nothing left to sell, the time no longer matters.
    if (AllLimitedPacksBought()) {
        StopAllSequences();
        SetActive(starterPackBtn, false);
        return;
    }
    GameData* data = GameData::I();
    if (!data) return;
    // A start that does not read back counts as none.
    const bool started = engine::DateTime::Parse(data->TimeEvent()).has_value();
    // Worked out from the saved start each time, so time spent with the view hidden or the game
    // closed counts, and any drift of the one-second steps is dropped.
    if (started) timeRemaining = OfferTimeRemaining(data->TimeEvent(), NowUtc());
    // An expired offer ends here and does not reach RestartTimeEvent, which would otherwise open a
    // new one on each show.
    if (started && timeRemaining <= 0) {
        StopAllSequences();
        SetActive(starterPackBtn, false);
        return;
    }
    // The button goes with the starter pack, but the countdown below still runs for the other
    // packs.
    SetActive(starterPackBtn, !API::IsRemoveStarterPack());
    if (started) StartCountdown();
    else RestartTimeEvent();
}

void HomePopup::RestartTimeEvent() {
    GameData* data = GameData::I();
    if (!data) return;
    // The start is saved before the count is set, so a later CheckTimeEvent continues this offer
    // instead of starting another.
    data->SetTimeEvent(NowUtc().ToText());
    timeRemaining = OfferSeconds();
    EventDispatcherExtension::PostEvent(this, EventID::UpdateData);
    StartCountdown();
}

void HomePopup::StartCountdown() {
    // Exactly one countdown runs.
    StopAllSequences();
    // An inactive view gets no sequence; its next OnShow calls CheckTimeEvent, which comes back
    // here. StopAllSequences above ends any sequence on this component, so one added for another
    // purpose would stop too.
    if (isActiveAndEnabled()) StartSequence(kTimeCountDownEvent, TimeCountDownEvent());
}

StarterPackButtonController* HomePopup::ButtonCountdown() const {
    if (StarterPackButtonController::Exists()) return StarterPackButtonController::Instance();
    // On the view's first show its button has not woken yet.
    return starterPackBtn ? starterPackBtn->GetComponent<StarterPackButtonController>() : nullptr;
}

// Button, starter popup and store are independent targets, and an absent one is skipped. The
// function runs at each step, so a store opened midway gets its text at the next one.
void HomePopup::WriteCountdown(const std::string& text) {
    if (StarterPackButtonController* button = ButtonCountdown()) button->SetText(text);
    if (StarterPackPopup::IsInstanceValid()) StarterPackPopup::I()->SetText(text);
    if (!IAPShopPopup::IsInstanceValid()) return;
    IAPShopPopup* store = IAPShopPopup::I();
    // Each pack is tested on its own, so a bought one reads as sold while the others keep
    // counting.
    if (API::IsRemoveStarterPack()) store->SetStarterPackSold();
    else store->SetTextTimeStarterPack(text);
    if (API::IsRemoveRamboPack()) store->SetRamboPackSold();
    else store->SetTextTimeRamboRecruit(text);
    if (API::IsRemoveWeaponPack()) store->SetWeaponSuportSold();
    else store->SetTextTimeWeaponSupport(text);
    if (API::IsRemoveBillionarePack()) store->SetBillionareSold();
    else store->SetTextTimeBillionare(text);
}

void HomePopup::CloseOffer() {
    // The text is written before the button is hidden at the end, while the object is still
    // active.
    if (StarterPackButtonController* button = ButtonCountdown()) button->SetText(kClosedText);
    if (IAPShopPopup::IsInstanceValid()) {
        IAPShopPopup* store = IAPShopPopup::I();
        store->SetStarterPackClose();
        store->SetRamboPackClose();
        store->SetWeaponSupportClose();
        store->SetBillionareClose();
    }
    SetActive(starterPackBtn, false);
}

engine::Sequence HomePopup::TimeCountDownEvent() {
    WriteCountdown(AbbrevationUtility::AbbrevationTimeHMS(timeRemaining));
    timeRemaining -= 1;
    // The last second shows for a second too: the offer closes when its
    // time is up, not one second early.
    co_await engine::Wait::RealSeconds(kCountdownStep);
    // Tested after the wait, so a timeRemaining changed in the meantime, such as by a restarted
    // offer, is respected.
    if (timeRemaining > 0) StartSequence(kTimeCountDownEvent, TimeCountDownEvent());
    else CloseOffer();
}
