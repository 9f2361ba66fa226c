/*
 * Forwards game events to the platform's analytics service, with FirebaseInstance as the gate:
 * Init turns collection on once the start-up check has ended, and both TrackEvent overloads drop
 * events, rather than queue them, while no instance exists.
 */
#include "services/FirebaseAnalytics.h"

#include "engine/Log.h"
#include "engine/services/Analytics.h"
#include "services/GameTool/FirebaseServices/FirebaseInstance.h"

namespace Brelvo::Analytics {

void FirebaseAnalytics::Init(const std::vector<std::string>&) {
    // The check can outlast this object, so the callback holds it weakly; if it is gone by then,
    // collection is not switched on here.
    std::weak_ptr<FirebaseAnalytics> self = weak_from_this();
    FirebaseService::FirebaseInstance::CheckAndTryInit([self] {
        auto backend = self.lock();
        if (!backend) return;
        engine::services::Platform::Analytics().SetCollectionEnabled(true);
        backend->initSuccess_ = true;
        engine::Log::Info("FirebaseAnalytics Inited");
    });
}

void FirebaseAnalytics::TrackEvent(std::string_view eventName) {
    if (!FirebaseService::FirebaseInstance::HasInstance()) return;
    engine::services::Platform::Analytics().LogEvent(eventName, {});
    engine::Log::Info("FirebaseAnalytics: " + std::string(eventName));
}

void FirebaseAnalytics::TrackEvent(std::string_view eventName, const AnalyticsParameters& parameters) {
    if (!FirebaseService::FirebaseInstance::HasInstance()) return;
    std::vector<engine::services::AnalyticsParam> params;
    params.reserve(parameters.size());
    // The log gets the value as text, the event gets it in its own type. An empty map sends the
    // event without a log line.
    for (const auto& [name, value] : parameters) {
        engine::Log::Info("FirebaseAnalytics: " + std::string(eventName) + "- Parameters: " + name + "--" +
                          value.ToText());
        params.push_back({name, value.value()});
    }
    engine::services::Platform::Analytics().LogEvent(eventName, params);
}

}  // namespace Brelvo::Analytics
