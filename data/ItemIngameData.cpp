/*
 * Fills the item records from JSON and finds one by a linear scan in list order.
 */
#include "data/ItemIngameData.h"

#include <nlohmann/json.hpp>

#include "data/AssetReading.h"

using namespace AssetRead;

const ItemIngameInfo* ItemIngameData::GetItemIngameInfo(ItemIngameType type) const {
    for (const ItemIngameInfo& info : listItemIngame)
        if (info.type == type) return &info;
    // A returned pointer aims into listItemIngame, so changing that list can leave it dangling.
    return nullptr;
}

void from_json(const nlohmann::json& j, ItemIngameInfo& value) {
    RequireObject(j);
    value.nameItem = Text(j, "nameItem");
    // BigCoin is the last member; one added after it needs this bound moved.
    value.type = Enum(j, "type", ItemIngameType::None, ItemIngameType::BigCoin);
    value.icon = Text(j, "icon");
    value.timeCountdownUse = Float(j, "timeCountdownUse");
}

void from_json(const nlohmann::json& j, ItemIngameData& value) {
    RequireObject(j);
    value.listItemIngame = List<ItemIngameInfo>(j, "listItemIngame");
}
