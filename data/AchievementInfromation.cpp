/*
 * Converts one achievement definition between its JSON entry and the struct, using the same key
 * names in both directions.
 */
#include "data/AchievementInfromation.h"

#include "data/AssetReading.h"

// Fields are stored one by one as they are read, so a throw partway leaves the earlier ones
// already overwritten. Rules such as a goal above 0 or a unique key are checked by the reader of
// the whole list, not here.
void from_json(const nlohmann::json& j, AchievementInfromation& info) {
    using namespace AssetRead;
    RequireObject(j);
    info.Key = Text(j, "Key");
    info.DisplayName = Text(j, "DisplayName");
    info.Description = Text(j, "Description");
    info.LockedIcon = TextOr(j, "LockedIcon", "");
    info.LockOverlay = Bool(j, "LockOverlay");
    info.AchievedIcon = Text(j, "AchievedIcon");
    info.achievementRewardType =
        Enum(j, "achievementRewardType", AchievementRewardType::Coin, AchievementRewardType::Diamond);
    info.rewardValue = Float(j, "rewardValue");
    info.Spoiler = Bool(j, "Spoiler");
    info.Progression = Bool(j, "Progression");
    info.ProgressGoal = Float(j, "ProgressGoal");
    info.NotificationFrequency = Float(j, "NotificationFrequency");
    info.ProgressSuffix = TextOr(j, "ProgressSuffix", "");
}

void to_json(nlohmann::json& j, const AchievementInfromation& info) {
    using AssetRead::ShortFloat;
    // The reward type goes out as its number, Diamond as 1, so renumbering the enum would change
    // what entries already written mean.
    j = nlohmann::json{
        {"Key", info.Key},
        {"DisplayName", info.DisplayName},
        {"Description", info.Description},
        {"LockedIcon", info.LockedIcon},
        {"LockOverlay", info.LockOverlay},
        {"AchievedIcon", info.AchievedIcon},
        {"achievementRewardType", static_cast<int>(info.achievementRewardType)},
        {"rewardValue", ShortFloat(info.rewardValue)},
        {"Spoiler", info.Spoiler},
        {"Progression", info.Progression},
        {"ProgressGoal", ShortFloat(info.ProgressGoal)},
        {"NotificationFrequency", ShortFloat(info.NotificationFrequency)},
        {"ProgressSuffix", info.ProgressSuffix},
    };
}
