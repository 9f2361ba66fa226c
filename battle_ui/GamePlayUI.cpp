#include "battle_ui/GamePlayUI.h"

#include <algorithm>
#include <utility>

#include "battle/ZombieModeManager.h"
#include "battle_ui/GameplayMenu.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "data/ConfigAssets.h"
#include "data/GameConfiguration.h"
#include "data/GameData.h"
#include "engine/Engine.h"
#include "engine/Transform.h"
#include "engine/ui/UITweens.h"
#include "framework/audio/AudioManager.h"

void GamePlayUI::PlaySound(std::string_view name) { AudioManager::Instance()->Shot(name); }

void GamePlayUI::StartCountdown() {
    engine::Engine::Current().clock().SetTimeScale(0);
    if (countdownPanel) countdownPanel->SetActive(true);
}

void GamePlayUI::OnCreate() {
    if (!CheckInstance()) return;
    IBattleDisplay::Register(this, this);
    IBossHealthDisplay::Register(this, this);
    IBossBattleDisplay::Register(this, this);
}

void GamePlayUI::OnRemove() {
    IBattleDisplay::Withdraw(this);
    IBossHealthDisplay::Withdraw(this);
    IBossBattleDisplay::Withdraw(this);
}

void GamePlayUI::SetItemUseSlot3(ItemIngameType type) { itemTypeSlot3 = type; }

void GamePlayUI::CheckPowTime(int countTimePow, int totalTime) {
    if (!characterPowerValue || totalTime == 0) return;
    engine::Tweens().Kill(*characterPowerValue);
    const float fill = static_cast<float>(countTimePow) / static_cast<float>(totalTime);
    engine::DoFillAmount(*characterPowerValue, fill, 1)->SetEase(engine::Ease::Linear);
}

void GamePlayUI::ShootButton(bool isClick) {
    if (ZombieModeManager::Exists()) ZombieModeManager::Instance()->SetShoot(isClick);
    if (!isClick) return;
    if (GameData* data = GameData::I()) data->SetControlTutorial(true);
    if (shootTutorial) shootTutorial->SetActive(false);
}

void GamePlayUI::CheckBossProgress(float current, float total) {
    if (current > total) return;
    if (bossFillImage) bossFillImage->SetFillAmount(current / total);
}

std::string GamePlayUI::BossIcon(BossType type) {
    if (!bossConfig) bossConfig = ConfigAssets::LoadBossConfig(engine::Engine::Current().assets());
    if (!bossConfig) return {};
    const auto index = static_cast<size_t>(type);
    if (index >= bossConfig->listBossInfo.size()) return {};
    return bossConfig->listBossInfo[index].bossIcon;
}

void GamePlayUI::ActiveBossNotifi(bool active, const BossInfor* boss, std::function<void()> callBack) {
    if (active) {
        if (bossFillImage) bossFillImage->SetFillAmount(0);
        if (bossImage && boss) bossImage->SetSprite(BossIcon(boss->bossType));
        if (bossNotification) bossNotification->SetActive(true);
        if (zombieProgressObject) zombieProgressObject->SetActive(false);
        StartSequence("WaitBossNotifCallback", WaitBossNotifCallback(std::move(callBack)));
        return;
    }
    if (bossNotification && bossNotification->activeInHierarchy()) {
        if (zombieProgressObject) zombieProgressObject->SetActive(false);
        bossNotification->SetActive(false);
    }
}

engine::Sequence GamePlayUI::WaitBossNotifCallback(std::function<void()> callBack) {
    PlaySound("WarningRed");
    co_await engine::Wait::Seconds(kWarningRedSeconds);
    PlaySound("WarningText");
    co_await engine::Wait::Seconds(kWarningTextSeconds);
    if (callBack) callBack();
}

void GamePlayUI::CompletedMissionIngame() {
    if (MissionText) {
        const auto& children = MissionText->transform().children();
        if (!children.empty()) children.front()->gameObject().SetActive(true);
    }
    if (MissionTextDoAnim) MissionTextDoAnim->Restart();
    PlaySound("MissionCompleteText");
}

void GamePlayUI::CheckZombieProgress(int current, int total) {
    if (current <= total) {
        if (KillAllZombieText)
            KillAllZombieText->SetText(std::string(kZombieProgressPrefix) + std::to_string(current) + "/" +
                                       std::to_string(total));
        if (zombieProgressValue) {
            // 0 of 0 shows an empty bar, never a NaN fill.
            const float fill = total > 0 ? static_cast<float>(current) / static_cast<float>(total) : 0.0f;
            engine::Tweens().Kill(*zombieProgressValue);
            engine::DoFillAmount(*zombieProgressValue, fill, kZombieProgressSpeed)->SetSpeedBased();
        }
    }
    if (current < total) return;
    if (KillAllZombieText) {
        const auto& children = KillAllZombieText->transform().children();
        if (!children.empty()) children.front()->gameObject().SetActive(true);
    }
    if (KillAllZombieTextDoAnim) KillAllZombieTextDoAnim->Restart();
    PlaySound("MissionCompleteText");
}

void GamePlayUI::SetUpBossProgress(const std::vector<BossInfor>& bosses) {
    if (bosses.empty()) {
        if (!bossProgressImages.empty() && bossProgressImages.front()) {
            bossProgressImages.front()->gameObject().SetActive(true);
            bossProgressImages.front()->SetSprite(zombieDefaultSprite);
        }
        return;
    }
    for (size_t i = 0; i < bosses.size(); ++i) {
        if (i >= bossProgressImages.size()) {
            engine::Log::Error("GamePlayUI: the room lists " + std::to_string(bosses.size()) +
                               " bosses but the display has " + std::to_string(bossProgressImages.size()) +
                               " boss icons");
            return;
        }
        if (!bossProgressImages[i]) continue;
        bossProgressImages[i]->gameObject().SetActive(true);
        bossProgressImages[i]->SetSprite(BossIcon(bosses[i].bossType));
    }
}

void GamePlayUI::ActiveKillTextEffect(const std::string& specialString) {
    if (textKillShowing) return;
    textKillShowing = true;
    std::string text = specialString;
    if (text.empty() && !killTextStrings.empty())
        text = killTextStrings[static_cast<size_t>(
            engine::Random::Range(0, static_cast<int>(killTextStrings.size())))];
    if (killTextEffect) {
        killTextEffect->SetText(text);
        killTextEffect->gameObject().SetActive(true);
    }
    PlaySound("TextKillFX");
    StartSequence("DisabledKillEffect", DisabledKillEffect());
}

engine::Sequence GamePlayUI::DisabledKillEffect() {
    co_await engine::Wait::RealSeconds(kKillTextSeconds);
    if (killTextEffect) killTextEffect->gameObject().SetActive(false);
    textKillShowing = false;
}

void GamePlayUI::ActiveUILevelBonus() {
    if (timeText) timeText->gameObject().SetActive(true);
}

void GamePlayUI::SetTimeText(const std::string& text) {
    if (timeText) timeText->SetText(text);
}

void GamePlayUI::SetColorTimeText(engine::Color color) {
    if (timeText) timeText->SetColor(color);
}

void GamePlayUI::EffectTimeTextTimeup() {
    if (!timeText) return;
    timeText->SetColor({1, 0, 0, 1});
    engine::Ref<engine::Text> text = timeText;
    engine::DoScale(timeText->transform(), 1.2f, 0.4f)
        ->SetEase(engine::Ease::Linear)
        ->SetLoops(2, engine::LoopType::Yoyo)
        ->OnComplete([text] {
            if (text) text->SetColor({1, 1, 1, 1});
        });
}

void GamePlayUI::SetLevelText(LevelType type) {
    // The title is the menu's; without a menu the display's own text shows it.
    if (GameplayMenu::IsInstanceValid()) {
        GameplayMenu::I()->SetLevelText(type);
        return;
    }
    if (levelText) levelText->SetText(GameplayMenu::LevelTitle(type));
    SetLevelInfor(type);
}
