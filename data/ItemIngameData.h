#pragma once
// The in-level item records: one per item kind shown on the item buttons
// and in the shops (display name, icon, cooldown after a use). Read from
// the configuration asset "ItemIngameData" (ConfigAssets::LoadItemIngameData).
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "data/GameTypes.h"

struct ItemIngameInfo {
    std::string nameItem;  // display name
    ItemIngameType type = ItemIngameType::None;
    std::string icon;            // sprite path of the button and shop icon
    float timeCountdownUse = 0;  // seconds an item button stays locked after a use
};

struct ItemIngameData {
    std::vector<ItemIngameInfo> listItemIngame;

    // The first record of that kind, or nullptr.
    const ItemIngameInfo* GetItemIngameInfo(ItemIngameType type) const;
};

void from_json(const nlohmann::json& j, ItemIngameInfo& value);
void from_json(const nlohmann::json& j, ItemIngameData& value);
