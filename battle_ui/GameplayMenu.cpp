#include "battle_ui/GameplayMenu.h"

#include <any>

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

void GameplayMenu::OpenSettting(bool isPlayingGame) {
    CanvasManager::Push(GlobalUIInfo::SettingPopup, {std::any(isPlayingGame)});
}
