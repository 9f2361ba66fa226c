/*
 * Decides, when the play scene's menu opens, between the home content and the next level, and
 * carries out the level start. Init asks ShouldStayHome; on "play" it waits for the squad and then
 * runs Play, CheckShowTryCharacter and CheckPlayCloseBooster, the last of which raises isGamePlay.
 * That flag, isHome and isAppOpen are static and outlive a single menu, so the order in which they
 * are read and written matters. Other managers are looked up through Exists first and skipped when
 * absent.
 */
#include "battle_ui/GameplayMenu.h"

#include <algorithm>
#include <any>
#include <functional>

#include "battle/HomePopupNews.h"
#include "battle/PhaseManager.h"
#include "battle/ZombieModeManager.h"
#include "battle_ui/GamePlayUI.h"
#include "data/CharacterConfig.h"
#include "data/GameConfiguration.h"
#include "data/GameData.h"
#include "engine/DelayedCalls.h"
#include "engine/Device.h"
#include "engine/Engine.h"
#include "engine/Templates.h"
#include "framework/core/EventDispatcher.h"
#include "framework/ui/CanvasManager.h"
#include "framework/ui/GlobalUIInfo.h"
#include "services/API.h"

namespace {

template <class T>
bool Contains(const std::vector<T>& list, const T& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

void SetUpItemButtons() {
    if (GamePlayUI::Exists()) GamePlayUI::Instance()->SetItemUseIngame();
}

}  // namespace

// ---- Wake and show --------------------------------------------------------------

void GameplayMenu::OnCreate() {
    SingletonUI<GameplayMenu>::OnCreate();
    CheckCharacterUnlock();
}

void GameplayMenu::CheckCharacterUnlock() {
    GameData* data = GameData::I();
    if (!data) return;
    for (int id : GameConfiguration::listIDCharacter) {
        if (data->IsCharacterUnlocked(id)) continue;
        const CharConfig* config = data->GetConfigCharaterById(id);
        if (!config) continue;
        // The else keeps a hero to one step per call: one made available here is not also unlocked
        // in the same pass.
        if (!data->IsCharacterAvailable(id)) {
            data->SetCharacterAvailable(id);
        } else if (config->isFreeChar) {
            data->UnlockCharacter(id);
            EventDispatcherExtension::PostEvent(this, EventID::UpdateData);
        }
    }
}

void GameplayMenu::OnShow() {
    SingletonUI<GameplayMenu>::OnShow();
    if (API::Exists()) API::Instance()->ShowBanner(false, BannerPosition::Bottom, AnalyticID::LocationTracking::none);
    if (blockClickObj) blockClickObj->SetActive(true);
    BindSetting(settingButton, settingListener_, true);
    BindSetting(settingHomeButton, settingHomeListener_, false);
    // Without the cancel, a menu shown at 0 s and again at 0.6 s would be unblocked at 1.0 s by
    // the first call instead of at 1.6 s.
    engine::CancelInvoke(*this, kDisableBlockClick);
    engine::Invoke(*this, kDisableBlockClick, kBlockClickSeconds, [this] { DisableBlockClick(); });
}

void GameplayMenu::OnRemove() {
    // The buttons are the menu's children and normally go with it; one kept
    // elsewhere must not call into a menu that is gone.
    if (settingButton && settingListener_) settingButton->onClick.RemoveListener(settingListener_);
    if (settingHomeButton && settingHomeListener_) settingHomeButton->onClick.RemoveListener(settingHomeListener_);
    SingletonUI<GameplayMenu>::OnRemove();
}

void GameplayMenu::BindSetting(const engine::Ref<engine::Button>& button, engine::ListenerId& id, bool inBattle) {
    if (!button) return;
    // Every showing binds again: the earlier binding goes first, so a tap
    // never opens the popup twice.
    if (id) button->onClick.RemoveListener(id);
    // The listener captures this menu, so its id is kept for OnRemove to take it off again.
    id = button->onClick.AddListener([this, inBattle] { OpenSettting(inBattle); });
}

void GameplayMenu::DisableBlockClick() {
    if (blockClickObj) blockClickObj->SetActive(false);
}

// ---- Home or play ----------------------------------------------------------------

bool GameplayMenu::IsDailyRewardDue(const GameData& data, engine::DateTime today) {
    const int claimed = data.Day();
    if (claimed == 0) return true;
    // Seven or more claims end the series, and a negative count is treated the same way: nothing
    // is due.
    if (claimed < 1 || claimed > 6) return false;
    return today.dayOfYear() != data.DayClamReward();
}

bool GameplayMenu::ShouldStayHome(const GameData& data, engine::DateTime today) {
    const int level = data.CurrentLevel();
    // Has to come first: 0 is also a multiple of 5, and a new player's first Init finds isAppOpen
    // false, so either later rule would keep the player home.
    if (level == 0) return false;
    if (!isAppOpen) return true;
    if (level % 5 == 0) return true;
    if (HomePopupNews::newCharacterAvailable || HomePopupNews::newSkin) return true;
    // With level 7 in the list, a stored value of 3 keeps the player home, while a stored 7 means
    // its lottery has been shown and the check moves on.
    if (Contains(GameConfiguration::LotteryRecord().LevelShowLottery, level) && data.LevelShowLottery() < level)
        return true;
    if (isHome) return true;
    if (level >= kDailyRewardFromLevel && IsDailyRewardDue(data, today)) return true;
    return false;
}

void GameplayMenu::Init(const InitParams& initParams) {
    BaseUIMenu::Init(initParams);
    // A wait left from an earlier Init would otherwise still call Play, even if this one decides
    // to stay home.
    StopSequence(kWaitForFirstStart);
    const GameData* data = GameData::I();
    const engine::DateTime today = engine::Engine::Current().device().clock().NowLocal();
    // Without progress there is nothing to play: the home content.
    if (!data || ShouldStayHome(*data, today)) {
        CheckContent();
    } else {
        // Neither content shows while the squad is being parked.
        if (gamePlayContent) gamePlayContent->SetActive(false);
        if (menuContent) menuContent->SetActive(false);
        StartSequence(kWaitForFirstStart, WaitForFirstStart());
    }
    // Set only after ShouldStayHome has read it, or the rule for the application's first Init
    // would never apply.
    isAppOpen = true;
}

engine::Sequence GameplayMenu::WaitForFirstStart() {
    co_await engine::Wait::Until([] { return PhaseManager::Exists() && PhaseManager::Instance()->spawnedAllSlot; });
    Play();
}

void GameplayMenu::CheckContent() {
    const bool battle = isGamePlay;
    if (gamePlayContent) gamePlayContent->SetActive(battle);
    if (menuContent) menuContent->SetActive(!battle);
}

// ---- Level start ------------------------------------------------------------------

void GameplayMenu::Play() {
    if (isGamePlay) return;
    // The wish for home is used up by starting a level; left set, it would bring the player home
    // again at the next Init.
    isHome = false;
    if (API::Exists()) API::Instance()->HideBanner(false);
    SetUpItemButtons();
    // The battle bar stays hidden too, because the trial popup may come first;
    // CheckPlayCloseBooster shows it.
    if (gamePlayContent) gamePlayContent->SetActive(false);
    if (menuContent) menuContent->SetActive(false);
    if (PhaseManager::Exists()) PhaseManager::Instance()->StopSpawnZombieIdleInHome();
    CheckShowTryCharacter();
}

void GameplayMenu::CheckShowTryCharacter() {
    GameData* data = GameData::I();
    // -1 stands for no hero, also when there is no GameData, and rules the offer out.
    const int heroId = data ? data->GetIDCharacterCanTry() : -1;
    // The two checks use different counts: at CurrentLevel 4 the list must contain 5, while
    // LevelTryCharacter must be 3 or less.
    const bool offer = data && data->LevelTryCharacter() < data->CurrentLevel() &&
                       Contains(GameConfiguration::ListLevelShowTryCharacter, data->CurrentLevel() + 1) && heroId != -1;
    // Without the trial popup the level must still start.
    if (offer && engine::Engine::Current().templates().Has(CanvasManager::DefaultDataPath() + kTryCharacterPopup)) {
        // Captures nothing and looks the menu up when called, so a popup closing after the menu is
        // gone does nothing.
        std::function<void()> start = [] {
            if (GameplayMenu::IsInstanceValid()) GameplayMenu::I()->CheckPlayCloseBooster();
        };
        // The popup receives an int and a std::function<void()> in this order; std::any needs
        // exactly these types when they are read back.
        const bool opened = CanvasManager::Push(kTryCharacterPopup, {std::any(heroId), std::any(start)}) != nullptr;
        // A popup that could not show its hero closed at once and started the level itself.
        if (opened || isGamePlay) return;
    }
    CheckPlayCloseBooster();
}

void GameplayMenu::CheckPlayCloseBooster() {
    if (ZombieModeManager::Exists()) ZombieModeManager::Instance()->SetIdleShootInHome(false);
    if (characterPowerObject) characterPowerObject->SetActive(false);
    EventDispatcherExtension::PostEvent(this, EventID::StartGame);
    // Must precede CheckContent, which picks the content by this flag. StartGame is posted before
    // it, while the flag is still false.
    isGamePlay = true;
    CheckContent();
    if (PhaseManager::Exists()) PhaseManager::Instance()->StartGame();
}

void GameplayMenu::StartTutorial() {
    SetUpItemButtons();
    if (PhaseManager::Exists()) PhaseManager::Instance()->StartGame();
}

// ---- Title and settings ------------------------------------------------------------

std::string GameplayMenu::LevelTitle(LevelType type) {
    if (type == LevelType::Bonus) return "LEVEL BONUS";
    const GameData* data = GameData::I();
    // Saved level 0 reads "LEVEL 1". If TotalLevel were 50, a saved 50 would give 51 and be cut to
    // 50; the lower bound of 1 covers a negative saved level.
    const int shown = std::min((data ? data->CurrentLevel() : 0) + 1, GameConfiguration::TotalLevel);
    return "LEVEL " + std::to_string(std::max(shown, 1));
}

void GameplayMenu::SetLevelText(LevelType type) {
    if (levelText) levelText->SetText(LevelTitle(type));
    if (GamePlayUI::Exists()) GamePlayUI::Instance()->SetLevelInfor(type);
}

void GameplayMenu::OpenSettting(bool isPlayingGame) {
    CanvasManager::Push(GlobalUIInfo::SettingPopup, {std::any(isPlayingGame)});
}
