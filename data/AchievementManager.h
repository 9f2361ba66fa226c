#pragma once
// The achievement store: the designers' list of achievements, the player's
// state of each, and the toasts and sounds of unlocks and milestones.
//
// State lives in memory for the whole run and reaches the preferences store
// (never the save file) under "AchievementState_<position>" on every save:
// after each change when `AutoSave` is on, on every reward collection, on a
// reset, and whenever the application pauses, loses focus or the store goes
// away at the end of the run, so an unlock is not lost when the process is
// killed in the background.
//
// The store's object outlives scene changes. The first store created is
// `instance`; a later one (the scene that holds it loaded again) destroys its
// own object, which is gone at the end of the frame. Its editor data (the
// list and the settings below) must be set before its OnCreate: the template
// "Prefabs/Managers/AchievementManager" (meta/AchievementTemplates.h) reads
// them from the asset "AchievementList" while the object is staged.
//
// Main thread only. Every call runs at once; toasts then live on scaled time.
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/AchievementInfromation.h"
#include "data/AchievementState.h"
#include "data/AchievementDisplay.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Sound.h"

class AchievementDisplay;

// Screen corner of the toasts; also the index into the stack's panels.
enum class AchievementStackLocation {
    TopLeft = 0,
    TopRight = 1,
    BottomLeft = 2,
    BottomRight = 3,
};

// The asset "AchievementList": the store's settings and its list.
struct AchievementListAsset {
    float DisplayTime = 3;
    int NumberOnScreen = 3;
    bool ShowExactProgress = false;
    bool DisplayAchievements = false;
    AchievementStackLocation StackLocation = AchievementStackLocation::TopLeft;
    bool AutoSave = false;
    std::string SpoilerAchievementMessage = "Hidden";
    std::string AchievedSound;      // clip names; empty for none
    std::string ProgressMadeSound;
    bool UseFinalAchievement = false;
    std::string FinalAchievementKey;
    std::vector<AchievementInfromation> AchievementList;
};
// Reads the asset and checks it: keys present and unique, goals above 0 for
// progression achievements, rewards not negative, the final key in the list
// when the final achievement is used. Throws AssetFieldError naming the field.
void from_json(const nlohmann::json& j, AchievementListAsset& asset);

class AchievementManager : public engine::Component {
public:
    // Preference key prefix of the states and the asset's name.
    static constexpr std::string_view kStateKeyPrefix = "AchievementState_";
    static constexpr std::string_view kAssetName = "AchievementList";

    // ---- Editor data (defaults as a bare store has them) -------------------
    float DisplayTime = 3;    // seconds a toast stays (scaled time)
    int NumberOnScreen = 3;   // toasts shown at once
    bool ShowExactProgress = false;
    bool DisplayAchievements = false;  // toasts and their sounds
    AchievementStackLocation StackLocation = AchievementStackLocation::TopLeft;
    bool AutoSave = false;
    std::string SpoilerAchievementMessage = "Hidden";
    engine::AudioClipRef AchievedSound;
    engine::AudioClipRef ProgressMadeSound;
    engine::Ref<engine::AudioSource> AudioSource;  // taken from its own object at creation
    std::vector<AchievementState> States;          // loaded at creation
    std::vector<AchievementInfromation> AchievementList;
    bool UseFinalAchievement = false;
    std::string FinalAchievementKey;
    engine::Ref<AchievementDisplay> Stack;  // the toasts, found among its children at creation

    // The store every other part uses (empty, or dead, when there is none).
    static inline engine::Ref<AchievementManager> instance;

    // Copies the asset's settings and list (clips looked up by name). Call
    // before OnCreate; the states are only loaded there.
    void ApplyAsset(const AchievementListAsset& asset);

    // ---- Lifecycle ----------------------------------------------------------

    // Registration (or, for a second store, destruction of its own object),
    // outliving scene changes, the audio source, the toast stack, the states.
    void OnCreate() override;
    // The extra writes: the states are saved when the application pauses or
    // loses focus, and when the store goes away.
    void OnAppPause(bool paused) override;
    void OnAppFocus(bool focused) override;
    void OnRemove() override;

    // ---- Persistence --------------------------------------------------------

    // Rebuilds `States` from the preferences store, one per list position: a
    // missing or unreadable key gives a new state.
    void LoadAchievementState();
    // Writes every state under its key, then flushes the preferences store.
    void SaveAchievementState();
    // SaveAchievementState when AutoSave is on.
    void AutoSaveStates();
    // Deletes every state key, starts every achievement anew and saves.
    void ResetAchievementState();

    // ---- Queries -----------------------------------------------------------

    // Position of the first achievement with that key; -1 when none.
    int FindAchievementIndex(std::string_view key) const;
    bool AchievementExists(std::string_view key) const { return FindAchievementIndex(key) >= 0; }
    // The position has a definition and a state.
    bool AchievementExists(int index) const;
    // Achieved; false when there is no such achievement.
    bool AchievementUnlocked(std::string_view key) const;
    int GetAchievedCount() const;
    // Achieved count / number of states x 100; 0 without states.
    float GetAchievedPercentage() const;

    // ---- Changes (an unknown key or position changes nothing) --------------

    // Unlocks once: progress at the goal, achieved, sound and toast, then the
    // final achievement when every other one is achieved. The final
    // achievement itself refuses to unlock while another one is open.
    void Unlock(std::string_view key);
    void Unlock(int index);
    // Progression achievements only: a value at or over the goal unlocks;
    // otherwise it is stored (also when lower than before) and a milestone
    // toast may show.
    void SetAchievementProgress(std::string_view key, float progress);
    void SetAchievementProgress(int index, float progress);
    // As SetAchievementProgress with the current progress plus `progress`.
    void AddAchievementProgress(std::string_view key, float progress);
    void AddAchievementProgress(int index, float progress);

    // Sound and toast of an unlock, or of the highest milestone reached when
    // a toast has not been shown for it yet. Nothing while DisplayAchievements
    // is off or for a spoiler that is not achieved.
    void DisplayUnlock(int index);
    // Makes the clip the source's clip and plays it (nothing without a
    // source or a clip).
    void PlaySound(const engine::AudioClipRef& clip);

private:
    bool IsFinal(int index) const;
    bool EveryOtherAchieved(int index) const;
};
