#pragma once
// The character trial ("Popup/TryCharacterPopup", parameter array {int hero
// id, std::function<void()> run after the popup closes}): a locked hero
// shown with its idle animation, whom the player may take into this level
// for a rewarded ad. The battle-scene menu opens it before a trial level and
// passes the level start as the close action, so every way out of the popup
// starts the level exactly once.
//
// Opening (CanvasManager::Push): OnShow hides the close button for 1 s of
// scaled time ("WaitTimeShowClose"); Init takes the id and the action and
// shows the hero (its roster entry's skeleton data, skin "B0").
//
// Ways out, each closing at once (no closing animation) and then running the
// close action:
// - the close button: the offer is recorded (GameData::LevelTryCharacter =
//   CurrentLevel, GameData::SetCharacterTry(id));
// - a watched rewarded ad ("TryCharacter"): the hero joins the squad
//   (PhaseManager::SpawnNewCharacter) before the close, so the level starts
//   with it; then the battle state hears of the hero
//   (ZombieModeManager::CheckNewCharacterRescue), so a win can offer it;
// - a parameter array that is not {int, action}, or a hero without a roster
//   entry: a warning, nothing recorded, closed (the action still runs, or,
//   without one, the menu's level start), so the level never stays blocked.
// While the ad is pending both buttons are disabled and a second tap asks
// for nothing; a refused or failed ad enables them again and the popup
// stays open. An answer is taken once, and only for the offer it was asked
// for.
//
// The popup keeps the shared opening and closing protocol of BaseUIPopup for
// its animation data, but starts neither animation itself.
//
// Main thread only.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "data/CharacterConfig.h"
#include "engine/Object.h"
#include "engine/Sequence.h"
#include "framework/ui/BaseUIPopup.h"

namespace engine {
class AudioSource;
class Button;
class SkeletonGraphic;
}  // namespace engine

class TryCharacterPopup : public BaseUIPopup {
public:
    static constexpr double kShowCloseDelay = 1.0;  // s of scaled time before the close button shows
    static constexpr const char* kWaitTimeShowClose = "WaitTimeShowClose";
    static constexpr const char* kIdleSoundPrefix = "CharIdleShow";
    // Completed loops of "idle" after which "idle2" plays again.
    static constexpr int kIdleLoopsBeforeIdle2 = 2;

    engine::Ref<engine::Button> closeButton;
    engine::Ref<engine::Button> tryButton;
    engine::Ref<engine::AudioSource> audioSource;
    engine::Ref<engine::SkeletonGraphic> skeletonGraphic;

    // The offered hero's id and roster entry.
    int characterIndex = -1;
    std::optional<CharConfig> charConfig;
    // Run once after the popup closed.
    std::function<void()> actionClose;

    TryCharacterPopup() { openOnShow = false; }

    // Binds closeButton to CloseButtonClick and tryButton to TryCharacter.
    void OnFirstFrame() override;
    // DelayShowNoClose.
    void OnShow() override;

    // Stores the id and the close action, then SetSpineAsset (see the header
    // comment for a wrong array or an unknown hero).
    void Init(const InitParams& initParams) override;
    // Stores the id, takes its roster entry and gives skeletonGraphic its
    // skeleton data with skin "B0", then SetAnimationCharacter. False (with
    // a warning, the figure unchanged) for an id without a roster entry.
    bool SetSpineAsset(int characterID);
    // The Witch: "idle" looping, silent. Any other hero: "idle2" once, then
    // "idle" looping, and after the third completed loop "idle2" again, and
    // so on ("idle" looping alone when there is no "idle2"); the sound
    // "CharIdleShow<id>" plays on the popup's own source.
    void SetAnimationCharacter();
    // The named sound's clip on audioSource; nothing without one.
    void ShotAudioClip(std::string_view name);
    void StopAudioClip();
    // SetSpineAsset with the stored id. No code calls it.
    void SetupData();
    // Restarts "WaitTimeShowClose": the close button hidden, shown again 1 s later.
    void DelayShowNoClose();

    // The try button: a rewarded ad, then the trial (see the header comment).
    void TryCharacter();
    // The close button and the end of a trial: records the offer, pops the
    // popup at once, then runs the close action. Once per opening.
    void CloseButtonClick();

    // A rewarded ad is pending for this opening.
    bool adPending() const { return adPending_; }

private:
    engine::Sequence WaitTimeShowClose();
    // Step 2 of SetAnimationCharacter: "idle2", then the counted "idle" loops.
    void PlayIdleCycle();
    void OnAdAnswered(int offer, int heroId, bool success);
    void SetButtonsInteractable(bool on);
    // Closes without recording an offer, for a parameter array or a hero the
    // popup cannot show.
    void CloseRefused(const std::string& why);
    // Pops at once and runs the close action (taken first: it may reopen
    // this popup).
    void PopAndRunClose();

    int offer_ = 0;  // counts openings; an ad answer belongs to one
    bool adPending_ = false;
    bool closed_ = false;
    bool granted_ = false;
    int idleLoops_ = 0;
};
