#pragma once
// The game events that advance achievements, one call per event, so the
// squad, the zombies, the bosses and the screens share one table of keys.
// Each reaches the store through `AchivementController::Instance()`.
//
//   "01" "02" "03"  a squad member dies                  (add 1, each)
//   "04" "05" "06"  the player is given a character       (owned - 1)
//   "07" to "13"    ... of that character's kind          (set 1)
//   "14"            a level is won                        (add 1)
//   "15" "16" "17"  a Rescue / Electronic / NormalFixer mission popup closes (add 1)
//   "18" "21"       a zombie dies (not a boss, not a home-screen idle one) (add 1, each)
//   "19" / "20"     ... and it is a TankZombie / JumpZombie (add 1, after "18" and "21")
//   "22" to "33"    a boss dies: Boss_4 "22", Boss_3 "23", Boss_1 "24",
//                   Boss_2 "25", Boss_5 "26" ... Boss_12 "33" (set 1)
#include <string_view>

#include "data/GameTypes.h"

namespace AchievementTriggers {

// Mission achievements, for the mission-complete popup (by its mission kind).
inline constexpr std::string_view kRescueMissionKey = "15";
inline constexpr std::string_view kElectronicMissionKey = "16";
inline constexpr std::string_view kNormalFixerMissionKey = "17";

void SquadMemberDied();
// Roster screen, home unlock button, upgrade cards, personal offers.
void CharacterAcquired(CharacterNameType characterName);
void LevelWon();
// One of the three mission keys above.
void MissionPopupClosed(std::string_view missionKey);
// Zombies of a level only: bosses and the home screen's idle zombies do not count.
void ZombieKilled(ZombieType type);
void BossKilled(BossType type);

// The key of a boss's achievement ("22" to "33").
std::string_view BossKey(BossType type);

}  // namespace AchievementTriggers
