#include "battle_ui/GameplayMenu.h"

#include <any>

#include <algorithm>
#include <functional>

#include "battle/PhaseManager.h"
#include "battle/ZombieModeManager.h"
#include "battle_ui/GamePlayUI.h"
#include "data/GameConfiguration.h"
#include "data/GameData.h"
#include "engine/Engine.h"
#include "engine/Templates.h"
#include "services/API.h"
#include "framework/core/EventDispatcher.h"
#include "framework/ui/CanvasManager.h"
#include "framework/ui/GlobalUIInfo.h"

void GameplayMenu::Init(const InitParams& initParams) {
    BaseUIMenu::Init(initParams);
    CheckContent();
    isAppOpen = true;
}

void GameplayMenu::CheckContent() {
    const bool battle = isGamePlay;
    if (gamePlayContent) gamePlayContent->SetActive(battle);
    if (menuContent) menuContent->SetActive(!battle);
}

std::string GameplayMenu::LevelTitle(LevelType type) {
    if (type == LevelType::Bonus) return "LEVEL BONUS";
    const GameData* data = GameData::I();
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

void GameplayMenu::Play() {
    if (isGamePlay) return;
    isHome = false;
    if (API::Exists()) API::Instance()->HideBanner(false);
    if (gamePlayContent) gamePlayContent->SetActive(false);
    if (menuContent) menuContent->SetActive(false);
    if (PhaseManager::Exists()) PhaseManager::Instance()->StopSpawnZombieIdleInHome();
    CheckShowTryCharacter();
}

void GameplayMenu::CheckShowTryCharacter() {
    GameData* data = GameData::I();
    const int heroId = data ? data->GetIDCharacterCanTry() : -1;
    if (data && heroId != -1 && data->LevelTryCharacter() < data->CurrentLevel()) {
        const auto& levels = GameConfiguration::ListLevelShowTryCharacter;
        const bool trialLevel = std::find(levels.begin(), levels.end(), data->CurrentLevel() + 1) != levels.end();
        // Without the trial popup the level must still start.
        if (trialLevel && engine::Engine::Current().templates().Has(CanvasManager::DefaultDataPath() + kTryCharacterPopup)) {
            std::function<void()> start = [] {
                if (GameplayMenu::IsInstanceValid()) GameplayMenu::I()->CheckPlayCloseBooster();
            };
            CanvasManager::Push(kTryCharacterPopup, {std::any(heroId), std::any(start)});
            return;
        }
    }
    CheckPlayCloseBooster();
}

void GameplayMenu::CheckPlayCloseBooster() {
    if (ZombieModeManager::Exists()) ZombieModeManager::Instance()->SetIdleShootInHome(false);
    if (characterPowerObject) characterPowerObject->SetActive(false);
    EventDispatcherExtension::PostEvent(this, EventID::StartGame);
    isGamePlay = true;
    CheckContent();
    if (PhaseManager::Exists()) PhaseManager::Instance()->StartGame();
}
