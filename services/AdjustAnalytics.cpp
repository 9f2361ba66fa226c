/*
 * Passes event names to the attribution service as its tokens, and masks the names that match a
 * token from the settings. Init installs the mask before it starts the service, and TrackEvent
 * applies the same test to its own log line.
 */
#include "services/AdjustAnalytics.h"

#include "engine/Log.h"
#include "engine/services/Analytics.h"
#include "engine/services/Platform.h"
#include "services/API.h"
#include "services/BrelvoSettings.h"

namespace {

bool IsSettingsToken(std::string_view name) {
    if (!API::Exists()) return false;
    const BrelvoSettings* settings = API::Instance()->GetBrelvoSettings(/*log=*/false);
    if (!settings) return false;
    // Matches the map's values, not its keys: the caller passes a token, not the name it is stored
    // under.
    for (const auto& [event, token] : settings->adjustEventTokens)
        if (!token.empty() && token == name) return true;
    return false;
}

}  // namespace

void AdjustAnalytics::Init(const std::vector<std::string>& args) {
    engine::services::AttributionConfig config;
    // Without arguments the app token is the empty text; args[0] is read only when it exists.
    config.appToken = args.empty() ? std::string() : args[0];
    config.production = true;
    config.logSuppressed = true;
    config.sendInBackground = false;
    config.eventBuffering = false;
    config.launchDeferredDeepLink = true;
    // The analytics record in the data folder masks the tokens as the log does.
    engine::services::Platform::AnalyticsSim().SetAttributionEventMask([](std::string_view name) {
        return IsSettingsToken(name) ? MaskSecret(name) : std::string(name);
    });
    engine::services::Platform::Attribution().Start(config);
}

void AdjustAnalytics::TrackEvent(std::string_view eventName) {
    if (eventName.empty()) {
        engine::Log::Warning("AdjustAnalytics: an event without a token was not sent");
        return;
    }
    engine::services::Platform::Attribution().TrackEvent(eventName);
    engine::Log::Info("AdjustAnalytics: " + (IsSettingsToken(eventName) ? MaskSecret(eventName) : std::string(eventName)));
}
