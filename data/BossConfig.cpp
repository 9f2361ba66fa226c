/*
 * Fills the boss roster from JSON, keeping the list in file order.
 */
#include "data/BossConfig.h"

#include <nlohmann/json.hpp>

using namespace AssetRead;

void from_json(const nlohmann::json& j, BossInfoConfig& value) {
    RequireObject(j);
    value.nameBoss = TextOr(j, "nameBoss", "");
    value.id = Int(j, "id");
    value.type = Enum(j, "type", BossType::Boss_1, BossType::Boss_12);
    value.bossIcon = Text(j, "bossIcon");
    // Only the table's name is known here; the null pointer makes the reference test false until
    // it is resolved.
    value.zombieStatsBaseData = {Text(j, "zombieStatsBaseData"), nullptr};
    value.skeletonDataAsset = TextOr(j, "skeletonDataAsset", "");
}

void from_json(const nlohmann::json& j, BossConfig& value) {
    RequireObject(j);
    value.listBossInfo = List<BossInfoConfig>(j, "listBossInfo");
}
