#pragma once
// Paying a collected achievement reward in coins or diamonds.
#include <cstdint>

#include "data/GameTypes.h"

namespace AchievementReward {

// Credits `amount` coins (ItemResourceType::Coin) or diamonds
// (ItemResourceType::Diamond) to the player's progress at once (GameData
// saves at once) and posts UpdateData so the counters refresh. `icons` is
// how many icons the flight of the reward shows where a reward fly-in is
// present; the amount is credited whole here either way. Other types and
// amounts of 0 or less pay nothing. Needs GameData; without it nothing is
// paid (an error line).
void Pay(ItemResourceType type, int64_t amount, int icons);

}  // namespace AchievementReward
