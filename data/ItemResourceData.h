#pragma once
// The item-resource catalogue: the display name, icon and description of
// every kind of reward. GameData holds one (`itemResourceData`); screens
// that keep their own reference use the two look-ups directly.
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "data/GameTypes.h"

struct ItemResourceInfo {
    std::string nameItem;  // display name
    ItemResourceType type = ItemResourceType::None;
    std::string icon;      // sprite path
    std::string detail;    // text of the item detail popup
};

struct ItemResourceData {
    std::vector<ItemResourceInfo> listItemResource;

    // Index of the first entry of that type; -1 when there is none.
    int GetIndexItemByType(ItemResourceType itemResourceType) const;
    // That entry, or nullptr.
    const ItemResourceInfo* GetInfoByType(ItemResourceType itemResourceType) const;
};

void from_json(const nlohmann::json& j, ItemResourceInfo& value);
void from_json(const nlohmann::json& j, ItemResourceData& value);
