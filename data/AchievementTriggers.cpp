/*
 * Turns game events into progress calls on the achievement controller and picks the text keys each
 * event touches. Running totals such as deaths and kills are added to, while a boss kill sets its
 * achievement to 1, so killing the same boss again does not accumulate. Nothing is stored here:
 * the controller is looked up anew for each use.
 */
#include "data/AchievementTriggers.h"

#include <array>

#include "data/AchivementController.h"

namespace AchievementTriggers {

namespace {

AchivementController* Controller() { return AchivementController::Instance(); }

// By BossType value (Boss_1 first).
constexpr std::array<std::string_view, kBossTypeCount> kBossKeys = {
    "24", "25", "23", "22", "26", "27", "28", "29", "30", "31", "32", "33",
};

}  // namespace

void SquadMemberDied() {
    AchivementController* c = Controller();
    for (std::string_view key : {"01", "02", "03"}) c->AddAchievementProgress(key, 1);
}

void CharacterAcquired(CharacterNameType characterName) {
    AchivementController* c = Controller();
    c->CheckAchievementCharacterUnlock();
    c->CheckBuyCharacterAchievement(characterName);
}

void LevelWon() { Controller()->AddAchievementProgress("14", 1); }

void MissionPopupClosed(std::string_view missionKey) {
    if (missionKey == kRescueMissionKey || missionKey == kElectronicMissionKey || missionKey == kNormalFixerMissionKey)
        Controller()->AddAchievementProgress(missionKey, 1);
}

void ZombieKilled(ZombieType type) {
    if (type == ZombieType::Boss) return;
    AchivementController* c = Controller();
    c->AddAchievementProgress("18", 1);
    c->AddAchievementProgress("21", 1);
    if (type == ZombieType::TankZombie) c->AddAchievementProgress("19", 1);
    if (type == ZombieType::JumpZombie) c->AddAchievementProgress("20", 1);
}

void BossKilled(BossType type) {
    const std::string_view key = BossKey(type);
    if (!key.empty()) Controller()->SetAchievementProgress(key, 1);
}

std::string_view BossKey(BossType type) {
    const int i = static_cast<int>(type);
    // The table is indexed by enum value: Boss_1 at index 0 gives "24", Boss_4 at index 3 gives
    // "22". A value outside the table gives an empty key, which BossKilled takes as nothing to
    // report.
    return i >= 0 && i < kBossTypeCount ? kBossKeys[i] : std::string_view{};
}

}  // namespace AchievementTriggers
