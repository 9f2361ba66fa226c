#include "framework/text/AbbrevationUtility.h"

#include <climits>
#include <cmath>

#include "framework/text/StringFormat.h"

namespace {

struct Clock {
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
};

// Floored parts of a number of seconds. The division runs in double: in
// single precision a time just under an hour can divide to exactly 1 and
// leave a negative rest ("01:-01:-01").
Clock Parts(float time) {
    constexpr double kLongest = static_cast<double>(INT_MAX) * 3600.0 + 3599.0;
    double t = static_cast<double>(time);
    if (!(t > 0)) t = 0;  // negative and NaN
    if (t > kLongest) t = kLongest;
    Clock c;
    c.hours = static_cast<int>(std::floor(t / 3600.0));
    const double rest = t - static_cast<double>(c.hours) * 3600.0;
    c.minutes = static_cast<int>(std::floor(rest / 60.0));
    c.seconds = static_cast<int>(std::floor(std::fmod(rest, 60.0)));
    return c;
}

}  // namespace

const std::map<int64_t, std::string>& AbbrevationUtility::abbrevations() {
    static const std::map<int64_t, std::string> table = {
        {1000, "K"},
        {1000000, "M"},
        {1000000000, "B"},
    };
    return table;
}

std::string AbbrevationUtility::AbbreviateNumber(int64_t number) {
    const bool negative = number < 0;
    // The magnitude in unsigned arithmetic, so the most negative amount has one.
    const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(number) : static_cast<uint64_t>(number);
    const auto& table = abbrevations();
    for (auto it = table.rbegin(); it != table.rend(); ++it) {
        const auto threshold = static_cast<uint64_t>(it->first);
        if (magnitude < threshold) continue;
        const uint64_t whole = magnitude / threshold;
        const uint64_t rest = magnitude - whole * threshold;
        const uint64_t tenth = rest / (threshold / 10);
        return (negative ? "-" : "") + std::to_string(whole) + "." + std::to_string(tenth) + it->second;
    }
    return std::to_string(number);
}

std::string AbbrevationUtility::AbbrevationTimeHMS(float time) {
    const Clock c = Parts(time);
    return StringFormat::FormatNumber("{0:00}:{1:00}:{2:00}", {c.hours, c.minutes, c.seconds});
}

std::string AbbrevationUtility::AbbrevationTimeAuto(float time) {
    const Clock c = Parts(time);
    if (c.hours > 0) return StringFormat::FormatNumber("{0:00}:{1:00}:{2:00}", {c.hours, c.minutes, c.seconds});
    return StringFormat::FormatNumber("{0:00}:{1:00}", {c.minutes, c.seconds});
}
