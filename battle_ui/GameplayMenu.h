#pragma once
// The one menu of the play scene "GamePlay" ("MainUI/GameplayMenu"): the
// battle bar during a level, the home content between levels, and the
// class-wide flags by which the rest of the game knows whether a battle is
// running.
//
// Wake (OnCreate, once per scene): the hero unlock check. Push then runs
// OnShow (banner, one second of blocked touches, the settings buttons bound)
// and Init, which decides between the home content and the next level:
//   1. level index 0: play (a new player goes straight into the first level);
//   2. the first Init of this run of the application: home;
//   3. a level index that is a multiple of 5: home;
//   4. a hero or a skin won in the last battle waits for the home view: home;
//   5. a lottery level (the remote LotteryConfig.LevelShowLottery lists the
//      index) whose lottery has not shown yet (GameData::LevelShowLottery
//      below the index): home;
//   6. the player asked for home (isHome): home;
//   7. the daily reward is due and the level index is at least 4: home;
//   8. otherwise: play.
// "Home" shows the home content (every scene load clears isGamePlay). "Play"
// hides both contents and starts the timed sequence "WaitForFirstStart",
// which polls once per frame, through PhaseManager::Exists (the level may
// still be loading, and must not be created by an accessor), until the
// level's hero slots are laid out (PhaseManager::spawnedAllSlot), then
// calls Play.
//
// The level start: Play (nothing while a level runs) -> CheckShowTryCharacter
// -> the character trial popup on trial levels, whose close (or successful
// trial) runs CheckPlayCloseBooster; else CheckPlayCloseBooster at once ->
// `StartGame` posted, isGamePlay set, the battle bar shown,
// PhaseManager::StartGame (which writes the level title back here).
//
// Main thread only; the click block and the wait run on scaled time.
#include <string>

#include "battle/LevelType.h"
#include "engine/DateTime.h"
#include "engine/EventList.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Sequence.h"
#include "engine/services/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/core/SingletonUI.h"
#include "framework/flow/SceneLoadManager.h"

class GameData;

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

    static constexpr const char* kTryCharacterPopup = "Popup/TryCharacterPopup";
    static constexpr const char* kWaitForFirstStart = "WaitForFirstStart";
    static constexpr const char* kDisableBlockClick = "DisableBlockClick";
    // Seconds of scaled time touches are blocked for after the menu shows.
    static constexpr double kBlockClickSeconds = 1.0;
    // The first level index at which a due daily reward keeps the player home.
    static constexpr int kDailyRewardFromLevel = 4;

    // The battle bar and the home content (set by the menu's template).
    engine::Ref<engine::GameObject> gamePlayContent;
    engine::Ref<engine::GameObject> menuContent;
    // The settings buttons of the battle bar and of the home content; bound
    // by OnShow. The home view of the meta game brings its own settings
    // button (its top bar), so the home one is set only on the stand-in
    // home content (GameplayMenuTemplate.h).
    engine::Ref<engine::Button> settingButton;
    engine::Ref<engine::Button> settingHomeButton;
    // The battle bar's power gauge (hidden when a level starts; optional).
    engine::Ref<engine::GameObject> characterPowerObject;
    // A full-screen click blocker, shown for the first second the menu shows.
    engine::Ref<engine::GameObject> blockClickObj;
    // The level title of the battle bar.
    engine::Ref<engine::Text> levelText;

    // The singleton's registration, then CheckCharacterUnlock.
    void OnCreate() override;
    // Bottom banner, blocker shown, settings buttons bound (the battle bar's
    // to OpenSettting(true), the home content's to OpenSettting(false)), and
    // DisableBlockClick after 1 s (a pending one is cancelled first).
    void OnShow() override;
    void OnRemove() override;

    // Chooses the content (see the header comment), then sets isAppOpen. The
    // parameters are ignored.
    void Init(const InitParams& initParams) override;
    // Whether Init lands on the home content rather than starting the level,
    // by the rules of the header comment with the local date `today`.
    static bool ShouldStayHome(const GameData& data, engine::DateTime today);
    // The daily gift is due: none claimed yet (Day 0), or fewer than seven
    // claimed and `today` is another local calendar day than the last claim
    // (GameData::DayClamReward, its day of the year). The day of the month
    // alone would keep a claim on the 31st from ever being followed.
    static bool IsDailyRewardDue(const GameData& data, engine::DateTime today);
    // isGamePlay: the battle bar shows and the home content hides; otherwise
    // the other way round. Missing objects are skipped.
    void CheckContent();
    // The home content's play control and the end of WaitForFirstStart:
    // nothing while a level runs; else isHome cleared, the banner hidden, the
    // item buttons set up, both contents hidden, the idle zombies stopped,
    // then CheckShowTryCharacter.
    void Play();
    // Asks GameData for a hero to offer (always). When the trial of this
    // level has not been offered (LevelTryCharacter below CurrentLevel), the
    // level number (CurrentLevel + 1) is a trial level and there is a hero,
    // pushes "Popup/TryCharacterPopup" {hero id, CheckPlayCloseBooster};
    // otherwise (or without the popup) starts the level at once.
    void CheckShowTryCharacter();
    // Starts the level: the parked squad stops shooting by itself, the
    // power gauge hides, `StartGame` is posted, isGamePlay set, the battle
    // bar shown, and the level director starts play.
    void CheckPlayCloseBooster();
    // The item buttons and PhaseManager::StartGame, without the event or the
    // flag. No code calls it.
    void StartTutorial();
    // Hides blockClickObj.
    void DisableBlockClick();
    // The level title: "LEVEL BONUS" for a bonus level, else "LEVEL " and
    // the level number (the saved level + 1, never past the last level:
    // after it the last one is replayed).
    static std::string LevelTitle(LevelType type);
    // levelText = LevelTitle, then the display's goal caption.
    void SetLevelText(LevelType type);
    // Pushes "Popup/SettingPopup" with {isPlayingGame} (whether it is opened
    // from the battle bar).
    void OpenSettting(bool isPlayingGame);
    // A hero of the roster order not owned and with a roster entry becomes
    // available; one already available that is free becomes owned
    // (`UpdateData` posted). So a hero is available on one wake of the menu
    // and, when free, owned on the next.
    void CheckCharacterUnlock();

private:
    engine::Sequence WaitForFirstStart();
    // Binds `button` to OpenSettting(inBattle), replacing this menu's own
    // earlier listener on it.
    void BindSetting(const engine::Ref<engine::Button>& button, engine::ListenerId& id, bool inBattle);

    engine::ListenerId settingListener_ = 0;
    engine::ListenerId settingHomeListener_ = 0;
};
