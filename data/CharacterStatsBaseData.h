#pragma once
// One character's stats table: one row per character level, row 0 = level 1.
// The roster and the squad member's template refer to it; it is only read
// while the game runs. The upgrade prices and the health and damage shown
// for a level grow from the first row (GameConfiguration); the battle's
// revive restore looks rows up by their `level`.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

struct CharacterStatsInfo {
    std::string levelName;  // "LEVEL " + row number; for designers only
    int32_t level = 0;
    int64_t maxHealth = 0;
    int64_t damage = 0;                 // one shot
    float moveSpeed = 0;                // world units per second
    float shootSpeed = 0;               // time scale of the shooting animation
    float percentCriticalDamage = 0;    // chance of a critical hit, in percent
    float attackRange = 0;
    int64_t baseUpgradeCost = 0;        // coins of the first upgrade
    float upgradeCostCoefficient = 0;   // growth of coin and diamond costs per level
    float upgradeHealthCoefficient = 0;
    float upgradeDamageCoefficient = 0;
    int64_t baseDiamondUpgradeCost = 0;
};

struct CharacterStatsBaseData {
    std::string id;      // spreadsheet document the import reads
    std::string gridId;  // sheet inside that document
    std::vector<CharacterStatsInfo> characterStatsInfos;

    // The name the table was loaded as (not part of the file), for error lines.
    std::string assetName;

    int LevelMax() const { return static_cast<int>(characterStatsInfos.size()); }
    // The row at position level - 1, not clamped. Past either end it logs an
    // error naming the table and gives nullptr.
    const CharacterStatsInfo* GetCharacterStatsInfoByLevel(int level) const;
    void ClearData() { characterStatsInfos.clear(); }
};

void from_json(const nlohmann::json& j, CharacterStatsInfo& row);
void to_json(nlohmann::ordered_json& j, const CharacterStatsInfo& row);
void from_json(const nlohmann::json& j, CharacterStatsBaseData& table);
void to_json(nlohmann::ordered_json& j, const CharacterStatsBaseData& table);
