#pragma once
// The level economy table: what each level pays. Row 0 is the first level;
// a level past the table is paid by the last row (GameData::GetLevelDataInfo).
// Reached through GameData (`levelData`); only read while the game runs.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

struct LevelDataInfo {
    int32_t Level = 1;           // level number of the row; for designers only
    int64_t WinMoney = 100;      // coins for winning the level
    int64_t CoinPerLevel = 10;   // one ordinary coin pickup (small x2, big x5)
    int64_t DiamondInLevel = 1;  // diamonds for winning the level

    LevelDataInfo() = default;
    LevelDataInfo(int32_t level, int64_t winMoney, int64_t coinPerLevel, int64_t diamondInLevel)
        : Level(level), WinMoney(winMoney), CoinPerLevel(coinPerLevel), DiamondInLevel(diamondInLevel) {}
};

struct ZombieLevelData {
    std::string id;      // spreadsheet document the import reads
    std::string gridId;  // sheet inside that document
    std::vector<LevelDataInfo> levelDataInfo;

    void ClearData() { levelDataInfo.clear(); }
};

void from_json(const nlohmann::json& j, LevelDataInfo& row);
void to_json(nlohmann::ordered_json& j, const LevelDataInfo& row);
void from_json(const nlohmann::json& j, ZombieLevelData& table);
void to_json(nlohmann::ordered_json& j, const ZombieLevelData& table);
