/*
 * Reads and writes the level pay rows and their table as JSON. The writers emit the same keys the
 * readers ask for, in a stable order because ordered_json keeps insertion order.
 */
#include "data/ZombieLevelData.h"

#include <nlohmann/json.hpp>

#include "data/AssetReading.h"

using namespace AssetRead;

void from_json(const nlohmann::json& j, LevelDataInfo& row) {
    RequireObject(j);
    // A row without Level takes the struct's default of 1, not its position in the table; the
    // three amounts below get no default here.
    row.Level = j.contains("Level") ? Int(j, "Level") : LevelDataInfo().Level;
    row.WinMoney = Long(j, "WinMoney");
    row.CoinPerLevel = Long(j, "CoinPerLevel");
    row.DiamondInLevel = Long(j, "DiamondInLevel");
}

void to_json(nlohmann::ordered_json& j, const LevelDataInfo& row) {
    j = nlohmann::ordered_json{{"Level", row.Level},
                       {"WinMoney", row.WinMoney},
                       {"CoinPerLevel", row.CoinPerLevel},
                       {"DiamondInLevel", row.DiamondInLevel}};
}

void from_json(const nlohmann::json& j, ZombieLevelData& table) {
    RequireObject(j);
    table.id = TextOr(j, "id", "");
    table.gridId = TextOr(j, "gridId", "");
    table.levelDataInfo = List<LevelDataInfo>(j, "levelDataInfo");
}

void to_json(nlohmann::ordered_json& j, const ZombieLevelData& table) {
    j = nlohmann::ordered_json::object();
    j["id"] = table.id;
    j["gridId"] = table.gridId;
    j["levelDataInfo"] = table.levelDataInfo;
}
