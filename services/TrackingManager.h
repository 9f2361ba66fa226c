#pragma once
// The analytics fan-out: every analytics event of the game goes through
// `TrackingManager::Instance()->TrackEvent(...)`. Events sent before the
// remote-configuration service has finished starting are dropped, not queued.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "framework/SingletonBehaviour.h"

namespace Brelvo::Analytics {

// One parameter value: text, a floating number or a 64-bit integer, the
// three kinds the analytics services take.
class AnalyticsValue {
public:
    using Storage = std::variant<std::string, double, int64_t>;
    AnalyticsValue(const char* v) : value_(std::string(v)) {}         // NOLINT
    AnalyticsValue(std::string v) : value_(std::move(v)) {}           // NOLINT
    AnalyticsValue(std::string_view v) : value_(std::string(v)) {}    // NOLINT
    AnalyticsValue(double v) : value_(v) {}                           // NOLINT
    AnalyticsValue(float v) : value_(static_cast<double>(v)) {}       // NOLINT
    AnalyticsValue(int v) : value_(static_cast<int64_t>(v)) {}        // NOLINT
    AnalyticsValue(long v) : value_(static_cast<int64_t>(v)) {}       // NOLINT
    AnalyticsValue(long long v) : value_(static_cast<int64_t>(v)) {}  // NOLINT
    const Storage& value() const { return value_; }
    std::string ToText() const;
    bool operator==(const AnalyticsValue&) const = default;

private:
    Storage value_;
};

// Parameters in the order the sender gave them.
using AnalyticsParameters = std::vector<std::pair<std::string, AnalyticsValue>>;

class TrackingManager : public SingletonBehaviour<TrackingManager> {
public:
    void TrackEvent(std::string_view eventName);
    void TrackEvent(std::string_view eventName, const AnalyticsParameters& parameters);
};

}  // namespace Brelvo::Analytics
