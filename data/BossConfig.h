#pragma once
// The boss roster, in BossType order: the in-level display takes the entry
// at the position of a boss's BossType value (entry 0 is Boss_1, entry 11
// is Boss_12). Reached through GameData (`bossConfig`).
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "data/AssetReading.h"
#include "data/GameTypes.h"
#include "data/ZombieStatsBaseData.h"

struct BossInfoConfig {
    std::string nameBoss;  // for designers only
    int32_t id = 0;        // written to the boss-defeat list when the boss dies
    BossType type = BossType::Boss_1;
    std::string bossIcon;  // sprite of the in-level boss progress bar
    AssetRef<ZombieStatsBaseData> zombieStatsBaseData;  // the boss object reads its own table
    std::string skeletonDataAsset;                      // for designers only
};

struct BossConfig {
    std::vector<BossInfoConfig> listBossInfo;
};

void from_json(const nlohmann::json& j, BossInfoConfig& value);
void from_json(const nlohmann::json& j, BossConfig& value);
