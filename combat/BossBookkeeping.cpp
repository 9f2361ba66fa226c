/*
 * Holds the steps that bosses share when they enter, die and wait to follow. No state is kept
 * between calls: each works on the boss or config passed in, and a service that does not exist is
 * skipped, so a boss can run without it. Order matters at death: ShouldSendDefeatEvent may ask
 * whether the boss was beaten before, so it must come before RecordDefeat, which stores the defeat
 * under the same id.
 */
#include "combat/BossBookkeeping.h"

#include <string>

#include "combat/BossBattleDisplay.h"
#include "combat/CharacterAnimationController.h"
#include "combat/CharacterState.h"
#include "combat/ZombieBase.h"
#include "combat/ZombieRoom.h"
#include "data/AchivementController.h"
#include "data/GameData.h"
#include "engine/Sequence.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "framework/audio/AudioManager.h"
#include "framework/audio/VibrationManager.h"
#include "services/TrackingManager.h"

std::optional<BossInfoConfig> BossBookkeeping::LookUp(BossType type) {
    GameData* data = GameData::I();
    if (!data) return std::nullopt;
    const BossInfoConfig* entry = data->GetConfigBossByType(type);
    if (!entry) return std::nullopt;
    // Returns a copy, so the caller holds no pointer into the config table.
    return *entry;
}

void BossBookkeeping::StandUp(ZombieBase& boss) {
    CharacterAnimationController* anim = boss.characterAnimationControl.get();
    // Idle is only a fallback: a boss that has a spawn animation, or is already playing something,
    // is left alone.
    if (!anim || anim->HasAnimation(CharacterState::ZombieSpawn) || !anim->currentAnimationState.empty()) return;
    anim->SetAnimation(CharacterState::Idle, true, 1);
}

void BossBookkeeping::PlayAppear(std::string_view sound) {
    if (sound.empty() || !AudioManager::Exists()) return;
    AudioManager::Instance()->Shot(sound);
}

void BossBookkeeping::Vibrate() {
    if (VibrationManager::Exists()) VibrationManager::Instance()->Vibrate(HapticType::MediumImpact);
}

bool BossBookkeeping::ShouldSendDefeatEvent(const std::optional<BossInfoConfig>& info, bool onlyFirstDefeat) {
    GameData* data = GameData::I();
    if (!data || !data->FirstPlay()) return false;
    if (!onlyFirstDefeat) return true;
    // Without config there is no id to check, so a caller that wants only the first defeat gets no
    // event.
    return info && !data->IsBossInLevelDefeated(info->id);
}

void BossBookkeeping::TrackEvent(std::string_view eventName) {
    using Brelvo::Analytics::TrackingManager;
    if (TrackingManager::Exists()) TrackingManager::Instance()->TrackEvent(eventName);
}

void BossBookkeeping::SetAchievement(std::string_view key) {
    if (AchivementController::Exists()) AchivementController::Instance()->SetAchievementProgress(key, 1);
}

void BossBookkeeping::RecordDefeat(ZombieBase& boss, const std::optional<BossInfoConfig>& info) {
    // Only the stored defeat needs the config; a boss without it still leaves its room and has its
    // notice hidden.
    if (info)
        if (GameData* data = GameData::I()) data->SetBossDefeatInLevel(info->id);
    if (ZombieRoom* room = boss.roomController()) room->RemoveBossInList(&boss);
    if (IBossBattleDisplay* display = IBossBattleDisplay::Current()) display->HideBossNotifi();
}

void BossBookkeeping::CompletedMission() {
    if (IBossBattleDisplay* display = IBossBattleDisplay::Current()) display->CompletedMissionIngame();
}

namespace {

engine::Sequence WaitSkeletonThenFollow(ZombieBase* boss, bool value) {
    // The null test comes first because the skeleton may not be set yet. The sequence holds a
    // plain pointer to the boss it is started on, so that boss must outlive the wait.
    co_await engine::Wait::Until([boss] { return boss->mainSkeleton && boss->mainSkeleton->valid(); });
    boss->SetFollowPlayer(value);
}

}  // namespace

void BossBookkeeping::StartWaitFollowPlayer(ZombieBase& boss, bool value) {
    boss.StartSequence("StartWaitFollowPlayer", WaitSkeletonThenFollow(&boss, value));
}
