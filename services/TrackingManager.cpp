/*
 * Passes events to two lists of backends and builds the named reports that feed them. OnCreate
 * begins the request for the app-instance id; OnFirstFrame reads the settings, then InitTracking
 * fills the lists once consent is decided, so a send before that loops over an empty list. Most
 * reports build their parameters in a fixed order and end in TrackEvent, which applies the
 * start-up gate for them. The ad and screen reports leave adsType and currentScreen behind for
 * OnAppFocus to read. Waiting is done in sequences, so no call blocks the main thread.
 */
#include "services/TrackingManager.h"

#include <charconv>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/services/Analytics.h"
#include "services/API.h"
#include "services/AdjustAnalytics.h"
#include "services/BrelvoSettings.h"
#include "services/ConsentGate.h"
#include "services/FirebaseAnalytics.h"
#include "services/GameTool/FirebaseServices/FirebaseInstance.h"
#include "services/GameTool/FirebaseServices/FirebaseRemote.h"

namespace Brelvo::Analytics {

namespace {

// The one gate shared by the senders and the waiting sequences; it is read anew each time, so
// events start to pass as soon as the flag turns true.
bool ServiceStarted() { return FirebaseService::FirebaseRemote::IsFirebaseInitCompleted; }

}  // namespace

std::string AnalyticsValue::ToText() const {
    struct Visitor {
        std::string operator()(const std::string& s) const { return s; }
        std::string operator()(int64_t i) const { return std::to_string(i); }
        std::string operator()(double d) const {
            char buf[64];
            // The shortest form of a double takes at most 24 characters, so 64 bytes are enough
            // and the std::to_string branch is only a fallback.
            auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d);
            return ec == std::errc() ? std::string(buf, end) : std::to_string(d);
        }
    };
    // The stored kind picks the overload. A float was widened to double on construction, so 0.1f
    // reads "0.10000000149011612", not "0.1".
    return std::visit(Visitor{}, value_);
}

std::string RemoveSpaces(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    // Only the space character goes; tabs and underscores stay. "Lv Start 3" becomes "LvStart3".
    for (char c : name)
        if (c != ' ') out.push_back(c);
    return out;
}

void TrackingManager::OnCreate() {
    // An object that fails the singleton check must not start a second id request.
    if (!CheckInstance()) return;
    SetFirebaseAppInstanceId();
}

void TrackingManager::OnFirstFrame() {
    // The settings are borrowed, not owned. The token has to be copied before InitTracking, whose
    // consent callback reads it; null settings give an empty token.
    brelvoSettings = API::Instance()->GetBrelvoSettings();
    adjustAppToken = brelvoSettings ? brelvoSettings->adjustAppToken : std::string();
    InitTracking();
}

void TrackingManager::InitTracking() {
    Analytics.clear();
    // The backends start only once the consent question is settled; without
    // consent (required and refused, or unanswered) analytics collection and
    // attribution stay off for the run and events go nowhere.
    ConsentGate::WhenDecided(this, [this] {
        if (!ConsentGate::Personalised()) {
            engine::services::Platform::Analytics().SetCollectionEnabled(false);
            engine::Log::Info("TrackingManager: no consent, analytics and attribution stay off");
            // Set on this path too: IsInited means the set-up has ended, not that there are
            // backends. Here both lists stay empty and later sends reach nobody.
            IsInited = true;
            return;
        }
        auto firebase = std::make_shared<FirebaseAnalytics>();
        Analytics.push_back(firebase);
        firebase->Init({});
        if (adjustAppToken.empty()) engine::Log::Error("Adjut Apptoken is empty ! Can't Publish this version ");
        // The fan-out's own start of the attribution service; the backend below
        // starts it again with its own settings, which the service ignores.
        engine::services::AttributionConfig config;
        config.appToken = adjustAppToken;
        engine::services::Platform::Attribution().Start(config);
        auto adjust = std::make_shared<AdjustAnalytics>();
        LimitedAnalytics.push_back(adjust);
        adjust->Init({adjustAppToken});
        IsInited = true;
    });
}

void TrackingManager::SetFirebaseAppInstanceId() {
    StartSequence("WaitGetFirebaseAppInstanceId", WaitGetFirebaseAppInstanceId());
}

engine::Sequence TrackingManager::WaitGetFirebaseAppInstanceId() {
    co_await engine::Wait::Until([] { return ServiceStarted(); });
    // Two levels of optional tell three states apart: outer empty means no answer yet, outer
    // holding nullopt means the request failed, outer holding text is the id. The shared pointer
    // lets the callback write its answer even if this sequence has ended by then.
    auto answer = std::make_shared<std::optional<std::optional<std::string>>>();
    engine::services::Platform::Analytics().RequestAppInstanceId(
        [answer](std::optional<std::string> id) { *answer = std::move(id); });
    // Tests the outer level only, so a failed request ends the wait as well.
    engine::Wait answered = engine::Wait::Until([answer] { return answer->has_value(); });
    co_await answered;
    const std::optional<std::string>& id = **answer;
    if (!id) co_return;  // a failed request leaves the id empty
    firebaseAppInstanceId = *id;
    // The full id is kept in the field, but the log gets only the masked form.
    engine::Log::Info("Firebase App Instance Id: " + MaskSecret(*id));
}

void TrackingManager::TrackEvent(std::string_view eventName) {
    if (!ServiceStarted()) return;
    const std::string name = RemoveSpaces(eventName);
    // A copy: a backend may change the list.
    const auto backends = Analytics;
    for (const auto& b : backends) b->TrackEvent(name);
}

void TrackingManager::TrackEvent(std::string_view eventName, const AnalyticsParameters& parameters) {
    if (!ServiceStarted()) return;
    // The copy shares ownership, so a backend taken off the list during the loop stays alive until
    // the loop ends. The name goes out as given, spaces included.
    const auto backends = Analytics;
    for (const auto& b : backends) b->TrackEvent(eventName, parameters);
}

void TrackingManager::TrackLimitedEvent(std::string_view eventName) {
    if (!ServiceStarted()) return;
    const std::string name = RemoveSpaces(eventName);
    const auto backends = LimitedAnalytics;
    for (const auto& b : backends) b->TrackEvent(name);
}

void TrackingManager::TrackLimitedEvent(std::string_view eventName, const AnalyticsParameters& parameters) {
    if (!ServiceStarted()) return;
    const std::string name = RemoveSpaces(eventName);
    const auto backends = LimitedAnalytics;
    for (const auto& b : backends) b->TrackEvent(name, parameters);
}

// Leaves out the ServiceStarted test of the other senders. An event still reaches nobody while the
// list is empty, that is before set-up or without consent.
void TrackingManager::TrackAjustEvent(std::string_view eventName) {
    const std::string name = RemoveSpaces(eventName);
    const auto backends = LimitedAnalytics;
    for (const auto& b : backends) b->TrackEvent(name);
}

void TrackingManager::TrackAds(AnalyticID::AdsType monetizationType, AnalyticID::MonetizationState monetizationState,
                               AnalyticID::LocationTracking location,
                               const std::optional<AnalyticsParameters>& addingTracking) {
    AnalyticsParameters params{{"type", AnalyticID::Name(monetizationType)},
                               {"state", AnalyticID::Name(monetizationState)},
                               {"location", AnalyticID::Name(location)}};
    // Extras are appended, not merged: an extra "type" would follow the first one as a second
    // entry with the same key.
    if (addingTracking) params.insert(params.end(), addingTracking->begin(), addingTracking->end());
    TrackEvent("ads", params);
}

void TrackingManager::ShowAdsEvent(int adsTypeInt) {
    // The number is cast without a range check; a value other than the three kinds OnAppFocus
    // lists makes it report currentScreen.
    adsType = static_cast<AnalyticID::AdsType>(adsTypeInt);
    StartSequence("CheckAdsBack", CheckAdsBack());
}

void TrackingManager::CloseAdsEvent() { StartSequence("CheckAdsBack", CheckAdsBack()); }

engine::Sequence TrackingManager::CheckAdsBack() {
    // Counted in real time: an ad shown at 10 s has its kind cleared at 12 s, unless an earlier
    // wait clears it first.
    co_await engine::Wait::RealSeconds(2);
    adsType = AnalyticID::AdsType::none;
}

void TrackingManager::OnAppFocus(bool focus) {
    // Works on a copy, so an ad's name never replaces currentScreen. Focus lost with adsType
    // rewarded sends "app_ignore" with "reward"; once adsType is none again, the same event
    // carries the screen's name.
    std::string screen = currentScreen;
    switch (adsType) {
        case AnalyticID::AdsType::interstitial: screen = "inter"; break;
        case AnalyticID::AdsType::rewarded: screen = "reward"; break;
        case AnalyticID::AdsType::app_open: screen = "appopen"; break;
        default: break;
    }
    TrackEvent(focus ? "app_back" : "app_ignore", AnalyticsParameters{{"screen", screen}});
}

}  // namespace Brelvo::Analytics

// ---- Reports the game does not send today ------------------------------------

namespace Brelvo::Analytics {

namespace {

void CostCenterLog(std::string_view step) { engine::Log::Info("FirebaseAnalytics - CostCenter: " + std::string(step)); }

// Called after the fixed fields are in place, so extras come last; nullopt adds nothing.
void Append(AnalyticsParameters& params, const std::optional<AnalyticsParameters>& adding) {
    if (adding) params.insert(params.end(), adding->begin(), adding->end());
}

}  // namespace

void TrackingManager::SetUserProperty(std::string_view attribution_Id) {
    // Stored before the empty test, so an empty id also replaces the one kept earlier.
    attributionId = std::string(attribution_Id);
    if (attribution_Id.empty()) {
        engine::Log::Info("FirebaseAnalytics Attribution Id is EMPTY");
        return;
    }
    // Ends a wait still pending for an earlier id, so that only the newest one is set when the
    // service starts.
    StopSequence("WaitSetUserProperty");
    StartSequence("WaitSetUserProperty", WaitSetUserProperty(std::string(attribution_Id)));
}

// The id is taken by value because the coroutine outlives the call; a view of the caller's text
// could dangle by the time the wait ends.
engine::Sequence TrackingManager::WaitSetUserProperty(std::string id) {
    co_await engine::Wait::Until([] { return ServiceStarted(); });
    engine::services::Platform::Analytics().SetUserProperty("attribution_id", id);
    engine::Log::Info("FirebaseAnalytics SetUserProperty Attribution Id: " + MaskSecret(id));
}

// Sends one level report in up to four steps. For level 5 without a mode, a first play gives
// "lv_start" to the attribution list, "level_start" with "level_name" "5" to the service, and
// "Lv_Start_5" to the analytics list. With a mode M, "lv_start_M" is added and the last name
// becomes "Lv_Start_5_M".
void TrackingManager::TrackLevelCostCenter(int value, AnalyticID::GameModeName mode, std::string_view limited,
                                           std::string_view analytics, std::optional<bool> success) {
    const std::string level = std::to_string(value);
    const bool withMode = mode != AnalyticID::GameModeName::none;
    const std::string modeName = AnalyticID::Name(mode);
    TrackLimitedEvent(limited);
    // The log line records the step, not a delivery: it is written even when the gate drops the
    // event.
    CostCenterLog(limited);
    // The analytics service's own level event, straight to the service as
    // the backend would send it (only once the service has started).
    if (ServiceStarted() && FirebaseService::FirebaseInstance::HasInstance()) {
        std::vector<engine::services::AnalyticsParam> params{{"level_name", level}};
        // Tests whether a result was given, not whether it is true: false still adds "success"
        // with 0.
        if (success) params.push_back({"success", int64_t(*success ? 1 : 0)});
        if (withMode) params.push_back({"level_mode", modeName});
        // Presence decides here too, so a loss is "level_end" and only an empty result gives
        // "level_start".
        const char* standard = success ? "level_end" : "level_start";
        engine::services::Platform::Analytics().LogEvent(standard, params);
        CostCenterLog(std::string(standard) + " " + level);
    }
    if (withMode) {
        const std::string limitedMode = std::string(limited) + "_" + modeName;
        TrackLimitedEvent(limitedMode);
        CostCenterLog(limitedMode);
    }
    const std::string named = std::string(analytics) + "_" + level + (withMode ? "_" + modeName : std::string());
    TrackEvent(named);
    CostCenterLog(named);
}

void TrackingManager::TrackLevelFirstPlay(int value, AnalyticID::GameModeName mode) {
    TrackLevelCostCenter(value, mode, "lv_start", "Lv_Start", std::nullopt);
}
void TrackingManager::TrackLevelFirstVictory(int value, AnalyticID::GameModeName mode) {
    TrackLevelCostCenter(value, mode, "lv_com", "Lv_Com", true);
}
void TrackingManager::TrackLevelFirstLose(int value, AnalyticID::GameModeName mode) {
    TrackLevelCostCenter(value, mode, "lv_lose", "Lv_Lose", false);
}
void TrackingManager::TrackLevelFirstSkip(int value, AnalyticID::GameModeName mode) {
    TrackLevelCostCenter(value, mode, "lv_skip", "Lv_Skip", true);
}
void TrackingManager::TrackLevelFirstReplay(int value, AnalyticID::GameModeName mode) {
    // Passing false rather than nullopt makes a replay a "level_end" with "success" 0, as for a
    // loss.
    TrackLevelCostCenter(value, mode, "lv_replay", "Lv_Replay", false);
}

void TrackingManager::TrackGamePlay(AnalyticID::GamePlayEvent gamePlayEvent, int level,
                                    AnalyticID::GameModeName gameModeName,
                                    const std::optional<AnalyticsParameters>& addingTracking) {
    std::string name = AnalyticID::Name(gamePlayEvent);
    // With a mode the name gains a suffix, so each mode counts as a separate event instead of a
    // parameter value.
    if (gameModeName != AnalyticID::GameModeName::none) name += "_" + AnalyticID::Name(gameModeName);
    AnalyticsParameters params{{"level", std::to_string(level)}};
    Append(params, addingTracking);
    TrackEvent(name, params);
}

void TrackingManager::TrackButtonGameScreen(AnalyticID::ScreenID screenName, AnalyticID::ButtonID buttonName) {
    // Set before sending and regardless of the gate, so later focus events name this screen even
    // if this event is dropped.
    currentScreen = AnalyticID::Name(screenName);
    TrackEvent("game_screen", AnalyticsParameters{{"screen", currentScreen}, {"button", AnalyticID::Name(buttonName)}});
}

void TrackingManager::TrackGameEconomy(std::string_view currency, int64_t value, AnalyticID::GameEconomyState state,
                                       std::string_view location, const std::optional<AnalyticsParameters>& adding) {
    // The amount is turned into text, so backends receive the string "100" and not the integer
    // 100.
    AnalyticsParameters params{{"currency", currency},
                               {"value", std::to_string(value)},
                               {"state", AnalyticID::Name(state)},
                               {"location", location}};
    Append(params, adding);
    TrackEvent("game_economy", params);
}

void TrackingManager::TrackGameSkin(std::string_view type, int id, AnalyticID::GameItemState state,
                                    std::string_view location, const std::optional<AnalyticsParameters>& adding) {
    AnalyticsParameters params{
        {"type", type}, {"id", std::to_string(id)}, {"state", AnalyticID::Name(state)}, {"location", location}};
    Append(params, adding);
    TrackEvent("game_skin", params);
}

void TrackingManager::TrackGameSkill(std::string_view type, AnalyticID::GameItemState state, std::string_view location,
                                     const std::optional<AnalyticsParameters>& adding) {
    AnalyticsParameters params{{"type", type}, {"state", AnalyticID::Name(state)}, {"location", location}};
    Append(params, adding);
    TrackEvent("game_skill", params);
}

void TrackingManager::TrackUserBehavior(AnalyticID::UseBehaviourState state, std::string_view location,
                                        const std::optional<AnalyticsParameters>& adding) {
    AnalyticsParameters params{{"state", AnalyticID::Name(state)}, {"location", location}};
    Append(params, adding);
    TrackEvent("user_behaviour", params);
}

void TrackingManager::TrackGameItem(std::string_view nameItem, int64_t value, AnalyticID::GameItemState state,
                                    std::string_view location, const std::optional<AnalyticsParameters>& adding) {
    // The amount is sent as text here as well, in the same form as in TrackGameEconomy.
    AnalyticsParameters params{{"item", nameItem},
                               {"value", std::to_string(value)},
                               {"state", AnalyticID::Name(state)},
                               {"location", location}};
    Append(params, adding);
    TrackEvent("game_item", params);
}

}  // namespace Brelvo::Analytics
