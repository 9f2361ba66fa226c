/*
 * Turns one achievement's saved state into JSON text and back, refusing a text with a wrongly
 * typed or out-of-range field as a whole rather than keeping part of it.
 */
#include "data/AchievementState.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "data/AssetReading.h"

std::string AchievementState::ToJsonText() const {
    nlohmann::ordered_json j;
    // A progress that is not a number would write invalid JSON text.
    j["Progress"] = std::isfinite(Progress) ? AssetRead::ShortFloat(Progress) : 0.0;
    j["LastProgressUpdate"] = LastProgressUpdate;
    j["Achieved"] = Achieved;
    j["Collected"] = Collected;
    return j.dump();
}

std::optional<AchievementState> AchievementState::FromJsonText(std::string_view text) {
    // With exceptions off, malformed text yields a discarded value, which is not an object and so
    // fails the next check.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!j.is_object()) return std::nullopt;
    AchievementState state;
    // A missing field keeps its default; only a present but unusable one rejects the text.
    if (auto it = j.find("Progress"); it != j.end()) {
        if (!it->is_number()) return std::nullopt;
        const double d = it->get<double>();
        if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return std::nullopt;
        state.Progress = static_cast<float>(d);
    }
    if (auto it = j.find("LastProgressUpdate"); it != j.end()) {
        // Large unsigned values are refused before the signed read below, where
        // 18446744073709551615 would turn into -1 and pass the range check.
        if (!it->is_number_integer() || (it->is_number_unsigned() && it->get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int>::max())))
            return std::nullopt;
        const int64_t v = it->get<int64_t>();
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
        state.LastProgressUpdate = static_cast<int>(v);
    }
    if (auto it = j.find("Achieved"); it != j.end()) {
        if (!it->is_boolean()) return std::nullopt;
        state.Achieved = it->get<bool>();
    }
    if (auto it = j.find("Collected"); it != j.end()) {
        if (!it->is_boolean()) return std::nullopt;
        state.Collected = it->get<bool>();
    }
    return state;
}
