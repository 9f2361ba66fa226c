/*
 * Offers a hero for one level and then hands control back through the close action given to Init.
 * Init resets the state, checks the parameters and shows the hero. TryCharacter asks for an ad,
 * and OnAdAnswered grants the hero and then leaves through CloseButtonClick, just as a plain
 * refusal does. CloseButtonClick and CloseRefused meet in PopAndRunClose, which pops and runs the
 * action. The flags closed_ and granted_ keep steps from repeating, and offer_ tells the openings
 * of a reused instance apart.
 */
#include "battle_ui/TryCharacterPopup.h"

#include <any>
#include <string>
#include <utility>

#include "battle/PhaseManager.h"
#include "battle/ZombieModeManager.h"
#include "battle_ui/GameplayMenu.h"
#include "combat/MixSkinManager.h"
#include "data/GameData.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Sound.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Button.h"
#include "framework/audio/AudioManager.h"
#include "services/API.h"
#include "services/AnalyticID.h"

namespace {

constexpr const char* kIdle = "idle";
constexpr const char* kIdle2 = "idle2";
constexpr const char* kInitialSkin = "B0";

}  // namespace

// ---- Opening ------------------------------------------------------------------------

void TryCharacterPopup::OnFirstFrame() {
    BaseUIPopup::OnFirstFrame();
    if (closeButton) closeButton->onClick.AddListener([this] { CloseButtonClick(); });
    if (tryButton) tryButton->onClick.AddListener([this] { TryCharacter(); });
}

void TryCharacterPopup::OnShow() {
    BaseUIPopup::OnShow();
    DelayShowNoClose();
}

void TryCharacterPopup::DelayShowNoClose() {
    // An old wait would show the button too early: started at 0 s and restarted at 0.6 s, it would
    // appear at 1.0 s instead of 1.6 s.
    StopSequence(kWaitTimeShowClose);
    StartSequence(kWaitTimeShowClose, WaitTimeShowClose());
}

engine::Sequence TryCharacterPopup::WaitTimeShowClose() {
    if (closeButton) closeButton->gameObject().SetActive(false);
    co_await engine::Wait::Seconds(kShowCloseDelay);
    if (closeButton) closeButton->gameObject().SetActive(true);
}

void TryCharacterPopup::Init(const InitParams& initParams) {
    BaseUIPopup::Init(initParams);
    // A cached instance comes back: nothing of the last opening holds.
    ++offer_;
    adPending_ = false;
    closed_ = false;
    granted_ = false;
    characterIndex = -1;
    charConfig.reset();
    actionClose = nullptr;
    // An ad that was pending or watched in the last opening leaves both buttons disabled.
    SetButtonsInteractable(true);

    // The pointer form of any_cast gives null on a wrong type instead of throwing, but the type
    // has to match exactly: a bare lambda stored in the array counts as missing.
    const auto* action = initParams.size() > 1 ? std::any_cast<std::function<void()>>(&initParams[1]) : nullptr;
    // Stored before the checks, so that with a bad id CloseRefused can still run the caller's own
    // action.
    if (action) actionClose = *action;
    const int* id = initParams.empty() ? nullptr : std::any_cast<int>(&initParams[0]);
    if (initParams.size() != 2 || !id || !action) {
        CloseRefused("opened without its {int hero id, close action} parameters");
        return;
    }
    characterIndex = *id;
    if (!SetSpineAsset(*id)) CloseRefused("hero " + std::to_string(*id) + " has no roster entry");
}

bool TryCharacterPopup::SetSpineAsset(int characterID) {
    characterIndex = characterID;
    const GameData* data = GameData::I();
    const CharConfig* config = data ? data->GetConfigCharaterById(characterID) : nullptr;
    if (!config) {
        charConfig.reset();
        engine::Log::Warning("TryCharacterPopup: no roster entry for hero " + std::to_string(characterID));
        return false;
    }
    // Holds a copy, so later reads do not depend on the roster entry staying in place.
    charConfig = *config;
    MixSkinManager::SetSkeletonDataAsset(skeletonGraphic.get(), config->skeletonDataAsset, kInitialSkin);
    SetAnimationCharacter();
    return true;
}

void TryCharacterPopup::SetupData() { SetSpineAsset(characterIndex); }

// ---- The hero's figure and voice ------------------------------------------------------

void TryCharacterPopup::SetAnimationCharacter() {
    if (charConfig && charConfig->type == CharacterNameType::Witch) {
        MixSkinManager::SetAnimation(skeletonGraphic.get(), kIdle, true, 1);
        return;
    }
    PlayIdleCycle();
    ShotAudioClip(kIdleSoundPrefix + std::to_string(characterIndex));
}

void TryCharacterPopup::PlayIdleCycle() {
    engine::SkeletonGraphic* figure = skeletonGraphic.get();
    if (!MixSkinManager::HasAnimation(figure, kIdle2)) {
        MixSkinManager::SetAnimation(figure, kIdle, true, 1);
        return;
    }
    // The callbacks run inside the figure's own update; the figure is this
    // popup's child, so it cannot outlive `this`.
    MixSkinManager::SetAnimation(figure, kIdle2, false, 1, [this] {
        idleLoops_ = 0;
        MixSkinManager::SetAnimation(skeletonGraphic.get(), kIdle, true, 1, [this] {
            // Loops 1 and 2 only count; the third makes 3 > 2 and starts the cycle over, where the
            // end of "idle2" sets the counter back to 0.
            if (++idleLoops_ > kIdleLoopsBeforeIdle2) PlayIdleCycle();
        });
    });
}

void TryCharacterPopup::ShotAudioClip(std::string_view name) {
    // Only a sound manager of the scene is asked: a sound must not make one.
    if (!audioSource || !AudioManager::Exists()) return;
    engine::AudioClipRef clip = AudioManager::Instance()->GetAudioClip(name);
    if (!clip) return;
    audioSource->SetClip(clip);
    audioSource->Play();
}

void TryCharacterPopup::StopAudioClip() {
    if (audioSource) audioSource->Stop();
}

// ---- The trial -------------------------------------------------------------------------

void TryCharacterPopup::SetButtonsInteractable(bool on) {
    if (tryButton) tryButton->SetInteractable(on);
    if (closeButton) closeButton->SetInteractable(on);
}

void TryCharacterPopup::TryCharacter() {
    if (adPending_ || closed_ || granted_) return;
    // Set before asking, because the path without an API answers inside this call and OnAdAnswered
    // has to be the last to write the flag.
    adPending_ = true;
    SetButtonsInteractable(false);
    const int offer = offer_;
    const int heroId = characterIndex;
    engine::Ref<TryCharacterPopup> self(this);
    auto answered = [self, offer, heroId](bool success) {
        // Gone with its scene: the level it was offered for is gone too.
        if (self) self->OnAdAnswered(offer, heroId, success);
    };
    if (!API::Exists()) {
        answered(false);
        return;
    }
    API::Instance()->ShowReward(answered, AnalyticID::LocationTracking::TryCharacter);
}

void TryCharacterPopup::OnAdAnswered(int offer, int heroId, bool success) {
    if (offer != offer_) return;  // an answer for an earlier opening
    adPending_ = false;
    if (!success) {
        // A popup closed during the ad keeps its buttons disabled until the next Init.
        if (!closed_) SetButtonsInteractable(true);
        return;
    }
    if (granted_) return;
    granted_ = true;
    // A wait that is still running would bring the close button back after the next line hides it.
    StopSequence(kWaitTimeShowClose);
    if (closeButton) closeButton->gameObject().SetActive(false);
    if (PhaseManager::Exists()) PhaseManager::Instance()->SpawnNewCharacter(heroId);
    // Closed meanwhile (by code): the level already runs; the hero joins it.
    if (!closed_) CloseButtonClick();
    // Uses the id captured with the request: the close action may have reopened the popup, and
    // Init then changes characterIndex.
    if (ZombieModeManager::Exists()) ZombieModeManager::Instance()->CheckNewCharacterRescue(heroId);
}

// ---- Closing ---------------------------------------------------------------------------

void TryCharacterPopup::CloseButtonClick() {
    if (closed_) return;
    closed_ = true;
    // Recorded before the close action runs, so whatever that action starts already finds this
    // offer noted.
    if (GameData* data = GameData::I()) {
        data->SetLevelTryCharacter(data->CurrentLevel());
        data->SetCharacterTry(characterIndex);
    }
    PopAndRunClose();
}

void TryCharacterPopup::CloseRefused(const std::string& why) {
    engine::Log::Warning("TryCharacterPopup: " + why + "; closed, the level starts");
    closed_ = true;
    if (!actionClose) {
        // Without its action the popup still must not hold the level back.
        actionClose = [] {
            // Does nothing once play has begun, so the fallback cannot start a running level
            // again.
            if (GameplayMenu::IsInstanceValid() && !GameplayMenu::isGamePlay) GameplayMenu::I()->CheckPlayCloseBooster();
        };
    }
    PopAndRunClose();
}

void TryCharacterPopup::PopAndRunClose() {
    // A moved-from std::function is left in an unspecified state, hence the explicit clearing. It
    // happens before the call, so an action stored by a reopening is not wiped.
    std::function<void()> action = std::move(actionClose);
    actionClose = nullptr;
    Pop();
    if (action) action();
}
