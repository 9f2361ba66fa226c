#include "battle_ui/GamePlayUI.h"

#include <utility>

#include "battle/ZombieModeManager.h"
#include "data/ConfigAssets.h"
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
}

void GamePlayUI::OnRemove() {
    IBattleDisplay::Withdraw(this);
    IBossHealthDisplay::Withdraw(this);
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
