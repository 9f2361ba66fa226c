#pragma once
// The settings popup ("Popup/SettingPopup", parameter array {bool: opened
// during a battle}): four toggles (sound effects, music, vibration, fixed
// joystick), the version text, and in battle a close and a home button. It
// follows the shared popup protocol (BaseUIPopup.h) on real time, since it
// opens while the game is paused.
//
// Opening (CanvasManager::Push): OnShow runs first (bottom banner, the
// toggles set silently from the saved settings, off marks, version text,
// opening animation), then Init (content by the parameter, `PauseGame`
// posted, which the play scene's TimeManager turns into time scale 0). The
// stack keeps the instance and reuses it; the handlers are attached once, at
// its first frame.
//
// Toggles are shown silently, so an opening never runs a toggle handler:
// reopening writes no save and sends no analytics event. Only a change the
// player makes runs its handler, which saves the setting and sends
// "screen_follow" with {"Popup_settings": "<what>_on" / "<what>_off"}.
//
// Closing: at the end of the closing clip (blocker off, animator off), in
// battle the battle display's resume countdown starts (the time scale stays
// 0 until it ends, then it posts ContinueGame); at home the time scale goes
// to 1 and ContinueGame is posted at once; then the popup pops.
//
// Leaving: home (after an interstitial, whatever its result), replay, and
// skip the level for a rewarded ad (acting only on success). The popup is
// not closed by them: the scene load clears the stack. While one of them is
// under way (an ad pending, or a load started) the others, and a second tap
// of the same, are ignored, so no ad is asked twice and no load starts
// twice; a refused rewarded ad and the next opening clear that state.
//
// Each toggle has an off mark: the first Image found on the toggle's own
// object or below it (depth first, inactive children included), enabled
// while the toggle is off, disabled while on.
//
// Main thread only. Operations callable by name from bound controls and
// clips (engine/Operations.h): the protocol's, "CloseClick", "ReplayClick",
// "SkipLevelClick", "OnHomeClick", "SetHomeButton", "CheckSkipLevel",
// "ToggleSound", "ToggleMusic", "ToggleVibrate", "ToggleJoystick".
#include "engine/Math.h"
#include "engine/Object.h"
#include "framework/ui/BaseUIPopup.h"

namespace engine {
class Button;
class GameObject;
class Text;
class Toggle;
}  // namespace engine

class SettingPopup : public BaseUIPopup {
public:
    // Where the close button (first level, no home button) and the home
    // button (CheckSkipLevel) are moved to.
    static constexpr engine::Vec2 kCenteredButtonPosition{0, 54};

    // Back to the home menu; shown in battle only (not on the first level).
    engine::Ref<engine::Button> homeButton;
    // Closes the popup; shown in battle only.
    engine::Ref<engine::Button> closeBtn;
    // A second close control, bound by the template (to CloseClick); the
    // popup attaches nothing to it itself.
    engine::Ref<engine::Button> outsideCloseButton;
    engine::Ref<engine::Toggle> soundToggle;
    engine::Ref<engine::Toggle> musicToggle;
    engine::Ref<engine::Toggle> vibrateToggle;
    engine::Ref<engine::Toggle> joystickToggle;
    // Shown only when opened from the home menu.
    engine::Ref<engine::GameObject> homeContent;
    // Shown only when opened in battle (the replay and skip controls); may be unset.
    engine::Ref<engine::GameObject> battleContent;
    engine::Ref<engine::Text> versionText;
    // The parameter of the last Init: true when opened in battle.
    bool isPlayingGame = false;

    // Keeps the close button's template position, so a later opening on
    // another level puts it back.
    void OnCreate() override;
    // Attaches the handlers: closeBtn to CloseAnimator, each toggle's value
    // change to its handler, homeButton to OnHomeClick.
    void OnFirstFrame() override;
    // Banner, toggles (silently) with their off marks, version, then the
    // opening animation. Clears a scene action left under way.
    void OnShow() override;
    // In battle the banner is hidden; at home it stays.
    void OnHide() override;

    // Base Init, CheckContent(params[0] as bool; missing or not a bool: a
    // warning and home), then posts PauseGame.
    void Init(const InitParams& initParams) override;
    // Stores the flag and shows the content of battle or home (see the
    // header comment); on the first level in battle the home button hides
    // and the close button moves to kCenteredButtonPosition.
    void CheckContent(bool playingGame);
    // versionText = "V " + the application's version.
    void UpdateVersion();

    // CloseAnimator, for bound controls.
    void CloseClick();

    // Toggle handlers: each runs once per value change of its toggle.
    void ToggleSound();
    void ToggleMusic();
    void ToggleVibrate();
    void ToggleJoystick();

    // Time scale 1, an interstitial ("BackHome"); when it answers, whatever
    // the result: GameplayMenu::isHome, the home scene load, "world_end".
    void OnHomeClick();
    // Time scale 1, then the play scene load.
    void ReplayClick();
    // Time scale 1, a rewarded ad ("SkipLevel"); on success the next level
    // is unlocked and made current (bounded by the level total) and the play
    // scene loads; on failure the popup stays open with the time scale at 1.
    void SkipLevelClick();

    // Home button not interactable, its image and its first child's image grey.
    void SetHomeButton();
    // On the first level: home button shown at kCenteredButtonPosition.
    void CheckSkipLevel();

    // Shows the off mark of `toggle` exactly while it is off.
    static void SetOffMark(engine::Toggle* toggle);

    // A home, replay or skip action is under way.
    bool leaving() const { return leaving_; }

protected:
    // Battle: the resume countdown; home: time scale 1 and ContinueGame.
    void OnCloseEnd() override;

private:
    void ShowToggles();
    // True when no scene action is under way; then marks one as started.
    bool BeginLeaving();

    bool leaving_ = false;
    bool haveClosePosition_ = false;
    engine::Vec2 closePosition_{};
};
