/*
 * Fills the zombie roster's records from JSON, one overload for the whole list and one for a
 * single entry.
 */
#include "data/ZombieConfig.h"

#include <nlohmann/json.hpp>

using namespace AssetRead;

void from_json(const nlohmann::json& j, ZombieInfoConfig& value) {
    RequireObject(j);
    value.nameZombie = TextOr(j, "nameZombie", "");
    value.id = Int(j, "id");
    value.type = Enum(j, "type", ZombieType::Normal, ZombieType::AxitZombie);
    // Only the table reference's text is read; the other half starts null, so no stats table is
    // loaded here.
    value.zombieStatsBaseData = {Text(j, "zombieStatsBaseData"), nullptr};
    value.skeletonDataAsset = TextOr(j, "skeletonDataAsset", "");
}

void from_json(const nlohmann::json& j, ZombieConfig& value) {
    RequireObject(j);
    value.listZombieInfo = List<ZombieInfoConfig>(j, "listZombieInfo");
}
