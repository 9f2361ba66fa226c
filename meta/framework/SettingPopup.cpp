/*
 * Mirrors the saved options into four toggles, writes the player's changes back, and starts the
 * scene changes offered in battle. Events arrive through listeners attached on the first frame or
 * by operation name through the table below. A toggle handler reads the new state from the toggle
 * itself, stores it and reports it. Home, replay and skip share `leaving_`: each claims it through
 * BeginLeaving before it restarts time and asks for an ad or a load. `isPlayingGame`, set during
 * Init, decides what hiding and closing do.
 */
#include "meta/framework/SettingPopup.h"

#include <any>
#include <cstdint>
#include <string>

#include "battle/ZombieModeManager.h"
#include "battle_ui/GamePlayUI.h"
#include "battle_ui/GameplayMenu.h"
#include "data/GameData.h"
#include "engine/Device.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Operations.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "framework/audio/AudioManager.h"
#include "framework/core/EventDispatcher.h"
#include "framework/flow/SceneLoadManager.h"
#include "services/API.h"
#include "services/AnalyticID.h"
#include "services/TrackingManager.h"

namespace {

// The initializer does the registering, so it runs once at static initialization and needs no call
// from elsewhere. The strings are the contract with bound controls: the template binds
// "ReplayClick", for example, so changing a string here without changing it there breaks that
// button.
const bool kRegistered = [] {
    using engine::Operations;
    Operations::Register<SettingPopup>("CloseClick", &SettingPopup::CloseClick);
    Operations::Register<SettingPopup>("ReplayClick", &SettingPopup::ReplayClick);
    Operations::Register<SettingPopup>("SkipLevelClick", &SettingPopup::SkipLevelClick);
    Operations::Register<SettingPopup>("OnHomeClick", &SettingPopup::OnHomeClick);
    Operations::Register<SettingPopup>("SetHomeButton", &SettingPopup::SetHomeButton);
    Operations::Register<SettingPopup>("CheckSkipLevel", &SettingPopup::CheckSkipLevel);
    Operations::Register<SettingPopup>("ToggleSound", &SettingPopup::ToggleSound);
    Operations::Register<SettingPopup>("ToggleMusic", &SettingPopup::ToggleMusic);
    Operations::Register<SettingPopup>("ToggleVibrate", &SettingPopup::ToggleVibrate);
    Operations::Register<SettingPopup>("ToggleJoystick", &SettingPopup::ToggleJoystick);
    return true;
}();

// About 0.39 in each colour channel with alpha 1, so a disabled button darkens without turning
// see-through.
constexpr engine::Color kDisabledGrey{100.0f / 255, 100.0f / 255, 100.0f / 255, 1};

// This is the current engine's clock, so the change reaches the whole game and not just the popup.
void SetTimeScale(float scale) { engine::Engine::Current().clock().SetTimeScale(scale); }

// Without GameData the answer is 0, the same as on the first level, so callers then take their
// first-level branch.
int CurrentLevel() { return GameData::I() ? GameData::I()->CurrentLevel() : 0; }

// "screen_follow" with the settings screen as key and what changed as value.
void TrackSetting(const char* what, bool on) {
    // For example, ("sfx", false) gives the value "sfx_off".
    const std::string value = std::string(what) + (on ? "_on" : "_off");
    Brelvo::Analytics::TrackingManager::Instance()->TrackEvent(
        "screen_follow", {{AnalyticID::Name(AnalyticID::ScreenID::Popup_settings), value}});
}

// An unset reference is skipped, which lets a popup be built without optional parts such as
// `battleContent`.
void SetActive(const engine::Ref<engine::GameObject>& go, bool active) {
    if (go) go->SetActive(active);
}

// Switches the whole object that carries the component, so its children appear or vanish with it.
template <class T>
void SetActive(const engine::Ref<T>& component, bool active) {
    if (component) component->gameObject().SetActive(active);
}

template <class T>
void MoveTo(const engine::Ref<T>& component, engine::Vec2 position) {
    if (!component) return;
    if (auto* rt = component->gameObject().template GetComponent<engine::RectTransform>())
        rt->SetAnchoredPosition(position);
}

}  // namespace

void SettingPopup::OnCreate() {
    (void)kRegistered;
    BaseUIPopup::OnCreate();
    // The position has to be read here, before CheckContent can move the button. The flag tells a
    // stored {0, 0} apart from nothing stored.
    if (closeBtn) {
        if (auto* rt = closeBtn->gameObject().GetComponent<engine::RectTransform>()) {
            closePosition_ = rt->anchoredPosition();
            haveClosePosition_ = true;
        }
    }
}

void SettingPopup::OnFirstFrame() {
    BaseUIPopup::OnFirstFrame();
    if (closeBtn) closeBtn->onClick.AddListener([this] { CloseAnimator(); });
    // The bool argument is dropped because the handlers ask the toggle itself. That keeps them
    // free of parameters, so the same methods also serve as named operations.
    if (soundToggle) soundToggle->onValueChanged.AddListener([this](bool) { ToggleSound(); });
    if (musicToggle) musicToggle->onValueChanged.AddListener([this](bool) { ToggleMusic(); });
    if (vibrateToggle) vibrateToggle->onValueChanged.AddListener([this](bool) { ToggleVibrate(); });
    if (joystickToggle) joystickToggle->onValueChanged.AddListener([this](bool) { ToggleJoystick(); });
    if (homeButton) homeButton->onClick.AddListener([this] { OnHomeClick(); });
}

void SettingPopup::OnShow() {
    // A replay or a trip home leaves this true, and a reused instance would then ignore all three
    // scene actions.
    leaving_ = false;
    if (API::Exists())
        API::Instance()->ShowBanner(false, BannerPosition::Bottom, AnalyticID::LocationTracking::none);
    ShowToggles();
    UpdateVersion();
    BaseUIPopup::OnShow();  // the opening animation
}

void SettingPopup::OnHide() {
    // Relies on the flag from the last Init, so it must not be reset before the popup hides.
    if (isPlayingGame && API::Exists()) API::Instance()->HideBanner(false);
    BaseUIPopup::OnHide();
}

void SettingPopup::ShowToggles() {
    // Silent: showing what is saved is not a change the player made, so it
    // must neither save nor report (the handlers may already be attached
    // from an earlier opening of this instance).
    const GameData* data = GameData::I();
    // Without saved data the toggles and their off marks stay as they were.
    if (!data) return;
    const std::pair<engine::Toggle*, bool> shown[] = {
        {soundToggle.get(), data->SoundFX()},
        {musicToggle.get(), data->Music()},
        {vibrateToggle.get(), data->Vibrate()},
        {joystickToggle.get(), ZombieModeManager::IsFixedJoystickSetting()},
    };
    for (const auto& [toggle, on] : shown) {
        if (!toggle) continue;
        // The off mark is set by hand right after, since the silent change does not run the
        // handler that would otherwise refresh it.
        toggle->SetIsOnWithoutNotify(on);
        SetOffMark(toggle);
    }
}

void SettingPopup::Init(const InitParams& initParams) {
    BaseUIPopup::Init(initParams);
    // The pointer form of any_cast gives null on a type mismatch instead of throwing. An int 1,
    // for example, ends up like an empty list: a warning and the home content.
    const bool* inBattle = initParams.empty() ? nullptr : std::any_cast<bool>(&initParams[0]);
    if (!inBattle) engine::Log::Warning("SettingPopup: opened without its bool parameter; showing the home content");
    CheckContent(inBattle && *inBattle);
    // Posted for home openings too; OnCloseEnd has the matching ContinueGame for that case.
    EventDispatcherExtension::PostEvent(this, EventID::PauseGame);
}

void SettingPopup::CheckContent(bool playingGame) {
    isPlayingGame = playingGame;
    if (playingGame) {
        SetActive(homeContent, false);
        SetActive(battleContent, true);
        SetActive(closeBtn, true);
        // Level numbers count from 0. With the template's layout, level 0 hides Home and puts
        // Close at {0, 54}; level 3 shows Home and returns Close to {170, 54}.
        if (CurrentLevel() == 0) {
            SetActive(homeButton, false);
            MoveTo(closeBtn, kCenteredButtonPosition);
        } else {
            SetActive(homeButton, true);
            // The instance is reused: a first-level opening may have moved it.
            if (haveClosePosition_) MoveTo(closeBtn, closePosition_);
        }
    } else {
        SetActive(homeButton, false);
        SetActive(closeBtn, false);
        SetActive(battleContent, false);
        SetActive(homeContent, true);
    }
}

void SettingPopup::UpdateVersion() {
    if (versionText) versionText->SetText("V " + engine::Engine::Current().device().appVersion());
}

void SettingPopup::CloseClick() { CloseAnimator(); }

void SettingPopup::OnCloseEnd() {
    // Leaves the time scale alone on this path, because resuming is the countdown's job. Setting
    // it to 1 here would let the battle run during the countdown.
    if (isPlayingGame && GamePlayUI::Exists()) {
        GamePlayUI::Instance()->StartCountdown();
        return;
    }
    if (isPlayingGame)  // without a battle display there is no countdown to wait for
        engine::Log::Warning("SettingPopup: closed in battle without a battle display; resuming at once");
    // Time runs again before the event goes out, so listeners to ContinueGame already find the
    // clock moving.
    SetTimeScale(1);
    EventDispatcherExtension::PostEvent(this, EventID::ContinueGame);
}

// ---- Toggles ------------------------------------------------------------------

void SettingPopup::SetOffMark(engine::Toggle* toggle) {
    if (!toggle) return;
    // Hidden children count: when the popup is being activated its children
    // are not active yet.
    if (auto* mark = toggle->gameObject().GetComponentInChildren<engine::Image>(true)) mark->SetEnabled(!toggle->isOn());
}

void SettingPopup::ToggleSound() {
    if (!soundToggle) return;
    SetOffMark(soundToggle.get());
    GameData* data = GameData::I();
    if (data) data->SetSoundFX(soundToggle->isOn());
    // The audio manager gets the value read back from GameData, not the toggle's, so what is heard
    // follows what is stored. Without GameData nothing is saved or applied, but the off mark and
    // the event still follow the toggle.
    if (data && AudioManager::Exists()) AudioManager::Instance()->SetSoundFX(data->SoundFX());
    TrackSetting("sfx", soundToggle->isOn());
}

void SettingPopup::ToggleMusic() {
    if (!musicToggle) return;
    SetOffMark(musicToggle.get());
    GameData* data = GameData::I();
    if (data) data->SetMusic(musicToggle->isOn());
    if (data && AudioManager::Exists()) AudioManager::Instance()->SetMusic(data->Music());
    TrackSetting("music", musicToggle->isOn());
}

void SettingPopup::ToggleVibrate() {
    if (!vibrateToggle) return;
    // Vibration is only stored here; unlike sound and music there is no manager to update.
    if (GameData* data = GameData::I()) data->SetVibrate(vibrateToggle->isOn());
    SetOffMark(vibrateToggle.get());
    TrackSetting("vibrate", vibrateToggle->isOn());
}

void SettingPopup::ToggleJoystick() {
    if (!joystickToggle) return;
    SetOffMark(joystickToggle.get());
    if (GameData* data = GameData::I()) data->ChooseFixedJoystick(joystickToggle->isOn());
    // Sent after the save, so a listener that reads the joystick setting gets the new choice.
    EventDispatcherExtension::PostEvent(this, EventID::UpdateSetting);
    TrackSetting("fixed", joystickToggle->isOn());
}

// ---- Scene actions ------------------------------------------------------------

bool SettingPopup::BeginLeaving() {
    // A plain bool is enough for this test-and-set because everything here runs on the main
    // thread.
    if (leaving_) return false;
    leaving_ = true;
    return true;
}

void SettingPopup::OnHomeClick() {
    if (!BeginLeaving()) return;
    // Leaving does not pass through OnCloseEnd, so the pause has to be lifted here.
    SetTimeScale(1);
    // The answer may come after this popup is gone (the ad outlives it);
    // going home needs nothing of it.
    auto goHome = [](bool) {
        // Set before the load is requested, so code that runs during the load already sees it.
        GameplayMenu::isHome = true;
        SceneLoadManager::Instance()->LoadSceneHome();
        // Worlds are reported counting from 1: current level 0 is sent as world 1, in both fields.
        const int64_t world = CurrentLevel() + 1;
        Brelvo::Analytics::TrackingManager::Instance()->TrackEvent(
            "world_end", {{"end_world_id", world}, {"end_world_result_quit", world}});
    };
    // Without the services facade there is no ad to wait for, so the trip home starts at once.
    if (!API::Exists()) {
        goHome(false);
        return;
    }
    API::Instance()->ShowFull(goHome, AnalyticID::LocationTracking::BackHome);
}

void SettingPopup::ReplayClick() {
    if (!BeginLeaving()) return;
    SetTimeScale(1);
    // The current level is not touched, so the play scene starts with the same one.
    SceneLoadManager::Instance()->LoadSceneGamePlay();
}

void SettingPopup::SkipLevelClick() {
    if (!BeginLeaving()) return;
    SetTimeScale(1);
    // The ad's answer may arrive after the popup is destroyed. The callback therefore holds a Ref
    // it can test instead of a bare `this`.
    engine::Ref<SettingPopup> self(this);
    auto answered = [self](bool success) {
        if (!success) {
            // The popup stays open at time scale 1 (set before the ad was
            // asked for), and the player may try again.
            if (self && self->gameObject().activeInHierarchy()) self->leaving_ = false;
            return;
        }
        // Both counters move before the load, so the play scene reads the new level. With level 4
        // unlocked and level 2 current, the setters are asked for 5 and 3.
        if (GameData* data = GameData::I()) {
            data->SetLevelUnlocked(data->LevelUnlocked() + 1);
            data->SetCurrentLevel(data->CurrentLevel() + 1);
        }
        SceneLoadManager::Instance()->LoadSceneGamePlay();
    };
    // No facade counts as a refused ad: no level is gained, and the flag is cleared so the buttons
    // work again.
    if (!API::Exists()) {
        answered(false);
        return;
    }
    API::Instance()->ShowReward(answered, AnalyticID::LocationTracking::SkipLevel);
}

// ---- Buttons for bound controls -----------------------------------------------

void SettingPopup::SetHomeButton() {
    if (!homeButton) return;
    homeButton->SetInteractable(false);
    if (auto* image = homeButton->gameObject().GetComponent<engine::Image>()) image->SetColor(kDisabledGrey);
    // The count is tested first because a home button without children has no child 0 to fetch.
    if (homeButton->transform().childCount() > 0) {
        if (auto* image = homeButton->transform().GetChild(0)->gameObject().GetComponent<engine::Image>())
            image->SetColor(kDisabledGrey);
    }
}

void SettingPopup::CheckSkipLevel() {
    if (CurrentLevel() != 0) return;
    SetActive(homeButton, true);
    MoveTo(homeButton, kCenteredButtonPosition);
}
