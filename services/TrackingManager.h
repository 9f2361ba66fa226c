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

    // Kept for the other attribution service some builds use; nothing here.
    void TrackSingularEvent(std::string_view) {}
    void ADDTracking() {}

    // ---- Reports the game does not send today ------------------------------
    // Kept so a build can turn them on without new plumbing.

    // Keeps the attribution id and, once the service has started, sets it as
    // the analytics user property "attribution_id" (sequence
    // "WaitSetUserProperty"). An empty id only logs.
    void SetUserProperty(std::string_view attribution_Id);
    // A level's first play, victory, loss, skip or replay (value = level):
    // "lv_start" / "lv_com" / "lv_lose" / "lv_skip" / "lv_replay" to the
    // attribution backends, the analytics service's standard level event
    // ("level_start", or "level_end" with "success" true for victory and
    // skip), and "Lv_Start_<level>" (Com, Lose, Skip, Replay) to the
    // analytics backends; a mode other than none adds "level_mode" and the
    // mode-named variants. Each step is written to the log.
    void TrackLevelFirstPlay(int value, AnalyticID::GameModeName gameModeName = AnalyticID::GameModeName::none);
    void TrackLevelFirstVictory(int value, AnalyticID::GameModeName gameModeName = AnalyticID::GameModeName::none);
    void TrackLevelFirstLose(int value, AnalyticID::GameModeName gameModeName = AnalyticID::GameModeName::none);
    void TrackLevelFirstSkip(int value, AnalyticID::GameModeName gameModeName = AnalyticID::GameModeName::none);
    void TrackLevelFirstReplay(int value, AnalyticID::GameModeName gameModeName = AnalyticID::GameModeName::none);
    // The event named after `gamePlayEvent` ("<event>_<mode>" with a mode)
    // with "level" (as text) and the extra entries.
    void TrackGamePlay(AnalyticID::GamePlayEvent gamePlayEvent, int level, AnalyticID::GameModeName gameModeName,
                       const std::optional<AnalyticsParameters>& addingTracking = std::nullopt);
    // `currentScreen` becomes the screen's name; "game_screen" with "screen"
    // and "button".
    void TrackButtonGameScreen(AnalyticID::ScreenID screenName, AnalyticID::ButtonID buttonName);
    // "game_economy": "currency", "value" (text), "state", "location".
    void TrackGameEconomy(std::string_view currency, int64_t value, AnalyticID::GameEconomyState state,
                          std::string_view location, const std::optional<AnalyticsParameters>& adding = std::nullopt);
    // "game_skin": "type", "id" (text), "state", "location".
    void TrackGameSkin(std::string_view type, int id, AnalyticID::GameItemState state, std::string_view location,
                       const std::optional<AnalyticsParameters>& adding = std::nullopt);
    // "game_skill": "type", "state", "location".
    void TrackGameSkill(std::string_view type, AnalyticID::GameItemState state, std::string_view location,
                        const std::optional<AnalyticsParameters>& adding = std::nullopt);
    // "user_behaviour": "state", "location".
    void TrackUserBehavior(AnalyticID::UseBehaviourState state, std::string_view location,
                           const std::optional<AnalyticsParameters>& adding = std::nullopt);
    // "game_item": "item", "value" (text), "state", "location".
    void TrackGameItem(std::string_view nameItem, int64_t value, AnalyticID::GameItemState state,
                       std::string_view location, const std::optional<AnalyticsParameters>& adding = std::nullopt);

    // The backends' set-up of the first frame (lists filled, IsInited).
    void InitTracking();
    // Starts the request of the analytics service's app-instance id once the
    // service is started.
    void SetFirebaseAppInstanceId();

private:
    engine::Sequence WaitGetFirebaseAppInstanceId();
    engine::Sequence CheckAdsBack();
    engine::Sequence WaitSetUserProperty(std::string id);
    // One level report: `limited` to the attribution backends, the standard
    // level event (`success` empty for a start), `analytics` + "_<level>" to
    // the analytics backends.
    void TrackLevelCostCenter(int value, AnalyticID::GameModeName mode, std::string_view limited,
                              std::string_view analytics, std::optional<bool> success);
};

// `name` with every space removed.
std::string RemoveSpaces(std::string_view name);

}  // namespace Brelvo::Analytics
