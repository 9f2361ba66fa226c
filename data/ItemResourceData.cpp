/*
 * Fills the reward catalogue from JSON and searches it by type. GetInfoByType builds on
 * GetIndexItemByType, so both settle on the same entry when a type is listed twice.
 */
#include "data/ItemResourceData.h"

#include <nlohmann/json.hpp>

#include "data/AssetReading.h"

using namespace AssetRead;

int ItemResourceData::GetIndexItemByType(ItemResourceType itemResourceType) const {
    for (size_t i = 0; i < listItemResource.size(); ++i)
        if (listItemResource[i].type == itemResourceType) return static_cast<int>(i);
    return -1;
}

const ItemResourceInfo* ItemResourceData::GetInfoByType(ItemResourceType itemResourceType) const {
    const int index = GetIndexItemByType(itemResourceType);
    // The sign is tested before the cast, as -1 would become a huge index.
    return index < 0 ? nullptr : &listItemResource[static_cast<size_t>(index)];
}

void from_json(const nlohmann::json& j, ItemResourceInfo& value) {
    RequireObject(j);
    value.nameItem = Text(j, "nameItem");
    // SpeedUpTime is the last member; move this bound when adding another.
    value.type = Enum(j, "type", ItemResourceType::None, ItemResourceType::SpeedUpTime);
    value.icon = Text(j, "icon");
    value.detail = Text(j, "detail");
}

void from_json(const nlohmann::json& j, ItemResourceData& value) {
    RequireObject(j);
    value.listItemResource = List<ItemResourceInfo>(j, "listItemResource");
}
