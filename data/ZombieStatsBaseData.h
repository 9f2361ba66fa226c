#pragma once
// One zombie kind's or one boss's stats table, row 0 = level 1. Zombie and
// boss templates refer to their table directly; a spawn takes the row of
// the level being played, the last row for levels past the table.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "data/GameTypes.h"

struct ZombieStatsInfo {
    std::string levelName;  // "LEVEL " + row number; for designers only
    int32_t level = 0;      // for designers only
    ZombieType type = ZombieType::Normal;  // copied from the table by the import
    int64_t damage = 10;                   // one attack
    float attackSpeed = 1;                 // time scale of the attack animation
    int64_t maxHealth = 20;
    float moveSpeed = 4;
    float attackRange = 1;
    float jumpRange = 4;         // a jumping zombie leaps from this distance
    float rangeTargetAxit = 9;   // a poison thrower aims from this distance
    int32_t score = 0;
    float coinPercentage = 0;    // chance of dropping coins, in percent
    float factorCoin = 1;                   // for designers only
    float timeBetweenSprintSpeed = 0;       // for designers only
    float timeEffectiveSprintSpeed = 0;     // for designers only
    float percentInscreaseSprintSpeed = 0;  // for designers only

    ZombieStatsInfo() = default;
    // The spreadsheet's order: health comes before damage.
    ZombieStatsInfo(std::string levelName, int32_t level, int64_t maxHealth, int64_t damage, float attackSpeed,
                    float moveSpeed, float attackRange, float jumpRange, float rangeTargetAxit, int32_t score,
                    float coinPercentage, float factorCoin, float timeBetweenSprintSpeed,
                    float timeEffectiveSprintSpeed, float percentInscreaseSprintSpeed);
};

struct ZombieStatsBaseData {
    std::string id;      // spreadsheet document the import reads
    std::string gridId;  // sheet inside that document
    ZombieType type = ZombieType::Normal;  // `Boss` marks a boss's table
    std::vector<ZombieStatsInfo> characterStatsInfos;

    // The name the table was loaded as (not part of the file), for error lines.
    std::string assetName;

    int LevelMax() const { return static_cast<int>(characterStatsInfos.size()); }
    // The row at position level - 1, not clamped. Past either end it logs an
    // error naming the table and gives nullptr.
    const ZombieStatsInfo* GetCharacterStatsInfoByLevel(int level) const;
    // The spawn rule: the row at min(level - 1, LevelMax - 1) for a 1-based
    // level (levels below 1 take the first row). nullptr, with an error line,
    // only for an empty table.
    const ZombieStatsInfo* GetStatsInfoForPlayedLevel(int level) const;
    void ClearData() { characterStatsInfos.clear(); }
};

void from_json(const nlohmann::json& j, ZombieStatsInfo& row);
void to_json(nlohmann::ordered_json& j, const ZombieStatsInfo& row);
void from_json(const nlohmann::json& j, ZombieStatsBaseData& table);
void to_json(nlohmann::ordered_json& j, const ZombieStatsBaseData& table);
