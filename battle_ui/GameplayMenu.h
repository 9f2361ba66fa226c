#pragma once
// The one menu of the play scene "GamePlay" ("MainUI/GameplayMenu"): the
// battle bar during a level, the home content between levels, and the
// class-wide flags by which the rest of the game knows whether a battle is
// running.
//
// What is here: the three flags, the choice of content, the level start
// (Play: the home battlefield's idle zombies stop, the character trial is
// offered when its popup exists, then the level starts), opening the
// settings popup. The decision between home and play in `Init` (level,
// pending heroes and skins, lottery, daily reward) and the hero unlock
// check come with the battle interface; until then every `Init` lands on
// the home content, as the first wake of a run does, and the home
// content's play control starts the level.
//
// Main thread only.
#include <string>

#include "battle/LevelType.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/services/Platform.h"
#include "engine/ui/Text.h"
#include "framework/core/SingletonUI.h"
#include "framework/flow/SceneLoadManager.h"

class GameplayMenu : public SingletonUI<GameplayMenu> {
public:
    // A level has been started in the current scene: set by the level start
    // (with StartGame), cleared by the scene loader before every load of the
    // play scene. Read by the air drop and the store screen. The flag itself
    // is the scene loader's, which clears it.
    static inline engine::services::RunScoped<bool>& isGamePlay = SceneLoadManager::isPlaySceneBattle;
    // The player asked to stay on the home screen: set by the settings
    // popup's home action and the lose popup's replay, cleared by Play. The
    // menu then opens the play scene on the home content instead of starting
    // the next level by itself.
    static inline engine::services::RunScoped<bool> isHome{false};
    // The menu has initialised once in this run of the application.
    static inline engine::services::RunScoped<bool> isAppOpen{false};

    // The battle bar and the home content (set by the menu's template).
    engine::Ref<engine::GameObject> gamePlayContent;
    engine::Ref<engine::GameObject> menuContent;
    // The level title of the battle bar.
    engine::Ref<engine::Text> levelText;

    static constexpr const char* kTryCharacterPopup = "Popup/TryCharacterPopup";

    // The battle bar's power gauge (hidden when a level starts; optional).
    engine::Ref<engine::GameObject> characterPowerObject;

    // Chooses the content (see the header comment), then sets isAppOpen.
    void Init(const InitParams& initParams) override;
    // isGamePlay: the battle bar shows and the home content hides; otherwise
    // the other way round. Missing objects are skipped.
    void CheckContent();
    // The home content's play control: nothing while a level runs; else
    // isHome cleared, the banner hidden, both contents hidden, the idle
    // zombies stopped, then CheckShowTryCharacter.
    void Play();
    // Offers a locked hero for this level on the trial levels (when the
    // trial popup exists; its close starts the level), else starts the
    // level at once.
    void CheckShowTryCharacter();
    // Starts the level: the parked squad stops shooting by itself, the
    // power gauge hides, `StartGame` is posted, isGamePlay set, the battle
    // bar shown, and the level director starts play.
    void CheckPlayCloseBooster();
    // The level title: "LEVEL BONUS" for a bonus level, else "LEVEL " and
    // the level number (the saved level + 1, never past the last level:
    // after it the last one is replayed).
    static std::string LevelTitle(LevelType type);
    // levelText = LevelTitle, then the display's goal caption.
    void SetLevelText(LevelType type);
    // Pushes "Popup/SettingPopup" with {isPlayingGame} (whether it is opened
    // from the battle bar).
    void OpenSettting(bool isPlayingGame);
};
