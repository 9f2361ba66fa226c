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
#include "services/GameTool/FirebaseServices/FirebaseRemote.h"

namespace Brelvo::Analytics {

namespace {

bool ServiceStarted() { return FirebaseService::FirebaseRemote::IsFirebaseInitCompleted; }

}  // namespace

std::string AnalyticsValue::ToText() const {
    struct Visitor {
        std::string operator()(const std::string& s) const { return s; }
        std::string operator()(int64_t i) const { return std::to_string(i); }
        std::string operator()(double d) const {
            char buf[64];
            auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d);
            return ec == std::errc() ? std::string(buf, end) : std::to_string(d);
        }
    };
    return std::visit(Visitor{}, value_);
}

std::string RemoveSpaces(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    for (char c : name)
        if (c != ' ') out.push_back(c);
    return out;
}

void TrackingManager::OnCreate() {
    if (!CheckInstance()) return;
    SetFirebaseAppInstanceId();
}

void TrackingManager::OnFirstFrame() {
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
    auto answer = std::make_shared<std::optional<std::optional<std::string>>>();
    engine::services::Platform::Analytics().RequestAppInstanceId(
        [answer](std::optional<std::string> id) { *answer = std::move(id); });
    engine::Wait answered = engine::Wait::Until([answer] { return answer->has_value(); });
    co_await answered;
    const std::optional<std::string>& id = **answer;
    if (!id) co_return;  // a failed request leaves the id empty
    firebaseAppInstanceId = *id;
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
    if (addingTracking) params.insert(params.end(), addingTracking->begin(), addingTracking->end());
    TrackEvent("ads", params);
}

void TrackingManager::ShowAdsEvent(int adsTypeInt) {
    adsType = static_cast<AnalyticID::AdsType>(adsTypeInt);
    StartSequence("CheckAdsBack", CheckAdsBack());
}

void TrackingManager::CloseAdsEvent() { StartSequence("CheckAdsBack", CheckAdsBack()); }

engine::Sequence TrackingManager::CheckAdsBack() {
    co_await engine::Wait::RealSeconds(2);
    adsType = AnalyticID::AdsType::none;
}

void TrackingManager::OnAppFocus(bool focus) {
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
