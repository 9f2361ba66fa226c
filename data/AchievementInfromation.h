#pragma once
// One achievement as the designers define it: how it is named and drawn,
// what it pays, and whether it counts progress toward a goal. The field
// names are the keys of the achievement list asset ("AchievementList").
#include <string>

#include <nlohmann/json.hpp>

// The currency an achievement pays when its reward is collected.
enum class AchievementRewardType {
    Coin = 0,
    Diamond = 1,
};

struct AchievementInfromation {
    std::string Key;          // how the game addresses it ("01"...)
    std::string DisplayName;  // title of toasts and list rows
    std::string Description;
    std::string LockedIcon;   // sprite drawn over the icon while not achieved
    bool LockOverlay = false;
    std::string AchievedIcon;  // the achievement's own sprite
    AchievementRewardType achievementRewardType = AchievementRewardType::Coin;
    float rewardValue = 0;     // credited truncated toward zero
    bool Spoiler = false;      // hidden (no toast, no text) until achieved
    bool Progression = false;  // only these accept progress
    float ProgressGoal = 0;
    float NotificationFrequency = 0;  // progress between two milestone toasts
    std::string ProgressSuffix;       // unit shown after progress numbers
};

// Reads one entry of the asset. Every field is required but the optional
// texts (LockedIcon, ProgressSuffix); throws AssetFieldError naming the field.
void from_json(const nlohmann::json& j, AchievementInfromation& info);
// The asset form (numbers in their shortest decimal form).
void to_json(nlohmann::json& j, const AchievementInfromation& info);
