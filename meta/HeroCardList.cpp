/*
 * Shows or hides the tutorial hint, then hands this list's scroll view, first card and hint to the
 * battle display if one exists.
 */
#include "meta/HeroCardList.h"

#include "battle_ui/GamePlayUI.h"
#include "data/GameData.h"
#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "meta/UpgradeCharacter.h"

void HeroCardList::OnShow() {
    if (tutorialHint) tutorialHint->SetActive(TutorialPending());
    LendToBattleDisplay();
}

void HeroCardList::LendToBattleDisplay() {
    if (!GamePlayUI::Exists()) return;
    GamePlayUI* ui = GamePlayUI::Instance();
    ui->scrollRect = scrollRect;
    // An empty list, or a first card that is gone, lends null instead of a stale object.
    ui->firstUpgradeItem = !cards.empty() && cards.front() ? &cards.front()->gameObject() : nullptr;
    ui->tutUpgradeObject = tutorialHint;
}

bool HeroCardList::TutorialPending() {
    const GameData* data = GameData::I();
    return data && !data->UpgradeTut() && data->CurrentLevel() == kTutorialLevel;
}
