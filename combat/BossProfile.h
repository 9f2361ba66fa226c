#pragma once
// The per-boss names the boss classes use: the achievement set at a defeat,
// the analytics event of a first recorded defeat, and the death, appear and
// attack sounds of the generic boss. One row per BossType, in value order.
#include <string_view>

#include "data/GameTypes.h"

struct BossProfile {
    BossType type = BossType::Boss_1;
    std::string_view achievementKey;  // set to 1 at the boss's defeat
    std::string_view defeatEvent;     // analytics event of a first defeat
    std::string_view dieSound;
    std::string_view appearSound;
    std::string_view attackSound;   // with the "attack" animation
    std::string_view attack2Sound;  // with the "attack2" animation

    // The row of `type`; null for a value outside Boss_1..Boss_12.
    static const BossProfile* Of(BossType type);
    // The sound that goes with an attack animation ("attack" or "attack2");
    // empty for any other name.
    std::string_view AttackSoundFor(std::string_view animation) const;
};
