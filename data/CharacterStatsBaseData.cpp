/*
 * Reads and writes a character's stats table and looks up its rows by level. The from_json and
 * to_json pairs use the same keys, so a written table can be read back. Prices, health and damage
 * stay 64-bit whole numbers, while float fields pass through ShortFloat on the way out.
 */
#include "data/CharacterStatsBaseData.h"

#include <nlohmann/json.hpp>

#include "data/AssetReading.h"
#include "engine/Log.h"

using namespace AssetRead;

// Rows are found by position, not by their level field: level 1 gives index 0, and with 30 rows
// level 31 is refused. An empty table refuses every level. The pointer refers into the vector, so
// clearing or refilling the table invalidates it.
const CharacterStatsInfo* CharacterStatsBaseData::GetCharacterStatsInfoByLevel(int level) const {
    if (level < 1 || level > LevelMax()) {
        engine::Log::Error("Asset '" + assetName + "': characterStatsInfos: level " + std::to_string(level) +
                           " asked, the table has " + std::to_string(LevelMax()) + " rows");
        return nullptr;
    }
    return &characterStatsInfos[static_cast<size_t>(level - 1)];
}

void from_json(const nlohmann::json& j, CharacterStatsInfo& row) {
    RequireObject(j);
    row.levelName = TextOr(j, "levelName", "");
    row.level = Int(j, "level");
    row.maxHealth = Long(j, "maxHealth");
    row.damage = Long(j, "damage");
    row.moveSpeed = Float(j, "moveSpeed");
    row.shootSpeed = Float(j, "shootSpeed");
    row.percentCriticalDamage = Float(j, "percentCriticalDamage");
    row.attackRange = Float(j, "attackRange");
    row.baseUpgradeCost = Long(j, "baseUpgradeCost");
    row.upgradeCostCoefficient = Float(j, "upgradeCostCoefficient");
    row.upgradeHealthCoefficient = Float(j, "upgradeHealthCoefficient");
    row.upgradeDamageCoefficient = Float(j, "upgradeDamageCoefficient");
    row.baseDiamondUpgradeCost = Long(j, "baseDiamondUpgradeCost");
}

// ordered_json keeps insertion order, so the order of these assignments is the order of the keys
// in the written file.
void to_json(nlohmann::ordered_json& j, const CharacterStatsInfo& row) {
    j = nlohmann::ordered_json::object();
    j["levelName"] = row.levelName;
    j["level"] = row.level;
    j["maxHealth"] = row.maxHealth;
    j["damage"] = row.damage;
    j["moveSpeed"] = ShortFloat(row.moveSpeed);
    j["shootSpeed"] = ShortFloat(row.shootSpeed);
    j["percentCriticalDamage"] = ShortFloat(row.percentCriticalDamage);
    j["attackRange"] = ShortFloat(row.attackRange);
    j["baseUpgradeCost"] = row.baseUpgradeCost;
    j["upgradeCostCoefficient"] = ShortFloat(row.upgradeCostCoefficient);
    j["upgradeHealthCoefficient"] = ShortFloat(row.upgradeHealthCoefficient);
    j["upgradeDamageCoefficient"] = ShortFloat(row.upgradeDamageCoefficient);
    j["baseDiamondUpgradeCost"] = row.baseDiamondUpgradeCost;
}

// assetName is not touched here; whoever loads the table has to set it for the error lines.
void from_json(const nlohmann::json& j, CharacterStatsBaseData& table) {
    RequireObject(j);
    table.id = TextOr(j, "id", "");
    table.gridId = TextOr(j, "gridId", "");
    table.characterStatsInfos = List<CharacterStatsInfo>(j, "characterStatsInfos");
}

void to_json(nlohmann::ordered_json& j, const CharacterStatsBaseData& table) {
    j = nlohmann::ordered_json::object();
    j["id"] = table.id;
    j["gridId"] = table.gridId;
    // The vector is converted row by row through the to_json above. An empty table writes an empty
    // list, which List accepts when reading back.
    j["characterStatsInfos"] = table.characterStatsInfos;
}
