#pragma once
// The zombie roster: a designers' catalogue of the zombie kinds and their
// stats tables. No game code reads it (zombie templates refer to their
// tables directly); it is loaded and checked so a broken table reference
// shows up before a zombie template uses it.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "data/AssetReading.h"
#include "data/GameTypes.h"
#include "data/ZombieStatsBaseData.h"

struct ZombieInfoConfig {
    std::string nameZombie;
    int32_t id = 0;
    ZombieType type = ZombieType::Normal;
    AssetRef<ZombieStatsBaseData> zombieStatsBaseData;
    std::string skeletonDataAsset;
};

struct ZombieConfig {
    std::vector<ZombieInfoConfig> listZombieInfo;
};

void from_json(const nlohmann::json& j, ZombieInfoConfig& value);
void from_json(const nlohmann::json& j, ZombieConfig& value);
