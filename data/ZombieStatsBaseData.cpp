/*
 * Looks up a level's stats row and converts rows and tables to and from JSON. Both lookups turn a
 * 1-based level into a vector index and differ past the ends: one refuses the level, the other
 * clamps it to the nearest row. They hand out pointers into characterStatsInfos, so a row pointer
 * must not be kept across ClearData or any other change to that vector. Error lines use assetName,
 * which the JSON reader does not fill, so it has to be set separately.
 */
#include "data/ZombieStatsBaseData.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "data/AssetReading.h"
#include "engine/Log.h"

using namespace AssetRead;

// maxHealth_ and damage_ are neighbours of the same type, so swapped arguments compile without
// complaint. type is not a parameter and stays Normal until the caller sets it.
ZombieStatsInfo::ZombieStatsInfo(std::string levelName_, int32_t level_, int64_t maxHealth_, int64_t damage_,
                                 float attackSpeed_, float moveSpeed_, float attackRange_, float jumpRange_,
                                 float rangeTargetAxit_, int32_t score_, float coinPercentage_, float factorCoin_,
                                 float timeBetweenSprintSpeed_, float timeEffectiveSprintSpeed_,
                                 float percentInscreaseSprintSpeed_)
    : levelName(std::move(levelName_)),
      level(level_),
      damage(damage_),
      attackSpeed(attackSpeed_),
      maxHealth(maxHealth_),
      moveSpeed(moveSpeed_),
      attackRange(attackRange_),
      jumpRange(jumpRange_),
      rangeTargetAxit(rangeTargetAxit_),
      score(score_),
      coinPercentage(coinPercentage_),
      factorCoin(factorCoin_),
      timeBetweenSprintSpeed(timeBetweenSprintSpeed_),
      timeEffectiveSprintSpeed(timeEffectiveSprintSpeed_),
      percentInscreaseSprintSpeed(percentInscreaseSprintSpeed_) {}

const ZombieStatsInfo* ZombieStatsBaseData::GetCharacterStatsInfoByLevel(int level) const {
    // With 10 rows, levels 1 to 10 pass while 0 and 11 are refused. An empty table has LevelMax()
    // 0, so every level is refused and the index below stays in range.
    if (level < 1 || level > LevelMax()) {
        engine::Log::Error("Asset '" + assetName + "': characterStatsInfos: level " + std::to_string(level) +
                           " asked, the table has " + std::to_string(LevelMax()) + " rows");
        return nullptr;
    }
    return &characterStatsInfos[static_cast<size_t>(level - 1)];
}

const ZombieStatsInfo* ZombieStatsBaseData::GetStatsInfoForPlayedLevel(int level) const {
    // This has to come before the clamp: with no rows the upper bound would be -1, below the lower
    // bound 0, which std::clamp does not allow.
    if (characterStatsInfos.empty()) {
        engine::Log::Error("Asset '" + assetName + "': characterStatsInfos: the table has no rows");
        return nullptr;
    }
    // With 10 rows, level 25 gives min(24, 9) = 9, the last row, and level 0 gives -1 raised to 0,
    // the first. Neither case logs an error.
    const int index = std::clamp(level - 1, 0, LevelMax() - 1);
    return &characterStatsInfos[static_cast<size_t>(index)];
}

void from_json(const nlohmann::json& j, ZombieStatsInfo& row) {
    RequireObject(j);
    // The optional fields at the end fall back to this default row, so their defaults live only in
    // the struct: 1 for factorCoin and 0 for the sprint values.
    const ZombieStatsInfo defaults;
    row.levelName = TextOr(j, "levelName", "");
    // A missing level becomes 0 and a missing type becomes Normal; neither is derived from the
    // row's position or from the table.
    row.level = j.contains("level") ? Int(j, "level") : 0;
    row.type = j.contains("type") ? Enum(j, "type", ZombieType::Normal, ZombieType::AxitZombie) : ZombieType::Normal;
    row.damage = Long(j, "damage");
    row.attackSpeed = Float(j, "attackSpeed");
    row.maxHealth = Long(j, "maxHealth");
    row.moveSpeed = Float(j, "moveSpeed");
    row.attackRange = Float(j, "attackRange");
    row.jumpRange = Float(j, "jumpRange");
    row.rangeTargetAxit = Float(j, "rangeTargetAxit");
    row.score = Int(j, "score");
    row.coinPercentage = Float(j, "coinPercentage");
    row.factorCoin = FloatOr(j, "factorCoin", defaults.factorCoin);
    row.timeBetweenSprintSpeed = FloatOr(j, "timeBetweenSprintSpeed", defaults.timeBetweenSprintSpeed);
    row.timeEffectiveSprintSpeed = FloatOr(j, "timeEffectiveSprintSpeed", defaults.timeEffectiveSprintSpeed);
    row.percentInscreaseSprintSpeed = FloatOr(j, "percentInscreaseSprintSpeed", defaults.percentInscreaseSprintSpeed);
}

void to_json(nlohmann::ordered_json& j, const ZombieStatsInfo& row) {
    j = nlohmann::ordered_json::object();
    j["levelName"] = row.levelName;
    j["level"] = row.level;
    // Stored as the enum's number, so renumbering ZombieType would change the meaning of files
    // already written.
    j["type"] = static_cast<int>(row.type);
    j["damage"] = row.damage;
    j["attackSpeed"] = ShortFloat(row.attackSpeed);
    j["maxHealth"] = row.maxHealth;
    j["moveSpeed"] = ShortFloat(row.moveSpeed);
    j["attackRange"] = ShortFloat(row.attackRange);
    j["jumpRange"] = ShortFloat(row.jumpRange);
    j["rangeTargetAxit"] = ShortFloat(row.rangeTargetAxit);
    j["score"] = row.score;
    j["coinPercentage"] = ShortFloat(row.coinPercentage);
    j["factorCoin"] = ShortFloat(row.factorCoin);
    j["timeBetweenSprintSpeed"] = ShortFloat(row.timeBetweenSprintSpeed);
    j["timeEffectiveSprintSpeed"] = ShortFloat(row.timeEffectiveSprintSpeed);
    j["percentInscreaseSprintSpeed"] = ShortFloat(row.percentInscreaseSprintSpeed);
}

void from_json(const nlohmann::json& j, ZombieStatsBaseData& table) {
    RequireObject(j);
    table.id = TextOr(j, "id", "");
    table.gridId = TextOr(j, "gridId", "");
    // Unlike a row's type, the table's type has no fallback here; it is requested even when the
    // key is absent.
    table.type = Enum(j, "type", ZombieType::Normal, ZombieType::AxitZombie);
    table.characterStatsInfos = List<ZombieStatsInfo>(j, "characterStatsInfos");
}

void to_json(nlohmann::ordered_json& j, const ZombieStatsBaseData& table) {
    j = nlohmann::ordered_json::object();
    j["id"] = table.id;
    j["gridId"] = table.gridId;
    j["type"] = static_cast<int>(table.type);
    // The JSON library converts the vector by calling the row's to_json for each element, in table
    // order.
    j["characterStatsInfos"] = table.characterStatsInfos;
}
