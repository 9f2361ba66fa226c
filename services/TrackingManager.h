#pragma once
// The analytics fan-out: every analytics event of the game goes through
// `TrackingManager::Instance()->TrackEvent(...)`. Events sent before the
// remote-configuration service has finished starting are dropped, not queued.
//
// Two lists of backends (IAnalytic): `Analytics` (the analytics service) and
// `LimitedAnalytics` (the attribution service), filled at the first frame.
// An event sent after the service start-up but before that first frame finds
// the lists empty and goes nowhere, as the original start-up order does.
// All calls on the main thread.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/Sequence.h"
#include "engine/services/Platform.h"
#include "framework/core/SingletonBehaviour.h"
#include "services/AnalyticID.h"

class IAnalytic;
struct BrelvoSettings;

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
    // Text as it is; integers in decimal; floating numbers in the shortest
    // form that reads back the same ("0.5", "3").
    std::string ToText() const;
    bool operator==(const AnalyticsValue&) const = default;

private:
    Storage value_;
};

// Parameters in the order the sender gave them.
using AnalyticsParameters = std::vector<std::pair<std::string, AnalyticsValue>>;

class TrackingManager : public SingletonBehaviour<TrackingManager> {
public:
    // The screen reported with focus changes.
    std::string currentScreen = "spl";
    // The attribution service's app token, from the settings asset.
    std::string adjustAppToken;
    static inline engine::services::RunScoped<std::string> attributionId;
    // The analytics service's id of this installation once fetched (empty
    // until then, and after a failed request); the ad mediation's user id.
    static inline engine::services::RunScoped<std::string> firebaseAppInstanceId;
    std::vector<std::shared_ptr<IAnalytic>> Analytics;
    std::vector<std::shared_ptr<IAnalytic>> LimitedAnalytics;
    // Set at the end of the first-frame set-up.
    bool IsInited = false;
    const BrelvoSettings* brelvoSettings = nullptr;
    // Kind of the full-screen ad shown in the last 2 s of real time.
    AnalyticID::AdsType adsType = AnalyticID::AdsType::none;

    void OnCreate() override;
    void OnFirstFrame() override;
    // Sends "app_back" (focus back) or "app_ignore" (focus lost) with
    // "screen": "inter", "reward" or "appopen" while a full-screen ad of that
    // kind was shown in the last 2 s, `currentScreen` otherwise.
    void OnAppFocus(bool focus) override;

    // To every backend of the analytics list; dropped until
    // FirebaseRemote::IsFirebaseInitCompleted. The name-only form removes
    // every space from the name first.
    void TrackEvent(std::string_view eventName);
    void TrackEvent(std::string_view eventName, const AnalyticsParameters& parameters);
    // To every backend of the attribution list, spaces removed; dropped
    // until FirebaseRemote::IsFirebaseInitCompleted.
    void TrackLimitedEvent(std::string_view eventName);
    void TrackLimitedEvent(std::string_view eventName, const AnalyticsParameters& parameters);
    // To every backend of the attribution list, spaces removed, never dropped.
    void TrackAjustEvent(std::string_view eventName);
    // "ads" with "type", "state" and "location" (each the value's name), then
    // every extra entry.
    void TrackAds(AnalyticID::AdsType monetizationType, AnalyticID::MonetizationState monetizationState,
                  AnalyticID::LocationTracking location, const std::optional<AnalyticsParameters>& addingTracking);
    // A full-screen ad of that kind shows (`adsType` becomes it) / closed.
    // Each call starts a wait of 2 s of real time that sets `adsType` back to
    // none; several may run at once.
    void ShowAdsEvent(int adsTypeInt);
    void CloseAdsEvent();

    // The backends' set-up of the first frame (lists filled, IsInited).
    void InitTracking();
    // Starts the request of the analytics service's app-instance id once the
    // service is started.
    void SetFirebaseAppInstanceId();

private:
    engine::Sequence WaitGetFirebaseAppInstanceId();
    engine::Sequence CheckAdsBack();
};

// `name` with every space removed.
std::string RemoveSpaces(std::string_view name);

}  // namespace Brelvo::Analytics
