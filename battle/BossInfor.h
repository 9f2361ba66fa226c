#pragma once
// A boss of a room (one entry of the room's boss list, set in the level
// template): which boss, and its level, truncated to an integer when it is
// spawned. The rooms hand it to the battle display's boss notice.
#include "data/GameTypes.h"

struct BossInfor {
    BossType bossType = BossType::Boss_1;
    float levelBoss = 0;
};
