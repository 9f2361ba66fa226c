#pragma once
// The player's state of one achievement. The store keeps one per
// achievement, at the achievement's position, and saves each as the JSON
// text {"Progress":..,"LastProgressUpdate":..,"Achieved":..,"Collected":..}
// in the preferences store.
#include <optional>
#include <string>
#include <string_view>

struct AchievementState {
    float Progress = 0;          // set to the goal when achieved
    int LastProgressUpdate = 0;  // last milestone a toast was shown for
    bool Achieved = false;
    bool Collected = false;      // its reward has been paid

    AchievementState() = default;
    AchievementState(float progress, bool achieved) : Progress(progress), Achieved(achieved) {}

    bool operator==(const AchievementState&) const = default;

    // The saved text; Progress in its shortest decimal form.
    std::string ToJsonText() const;
    // The state a saved text holds. A missing field keeps its new-state
    // value; a text that is not a JSON object, or a field of the wrong kind
    // (text for a number, a fraction for LastProgressUpdate), gives nullopt.
    static std::optional<AchievementState> FromJsonText(std::string_view text);
};
