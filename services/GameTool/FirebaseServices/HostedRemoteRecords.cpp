/*
 * Downloads one JSON object and turns it into a map from key to text. Download builds a limited
 * HTTPS request, passes a good body to Parse and reports through `done`, with nullopt for any
 * failure.
 */
#include "services/GameTool/FirebaseServices/HostedRemoteRecords.h"

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/net/Net.h"
#include "engine/net/Network.h"
#include "engine/net/Url.h"

namespace Brelvo::FirebaseService {

namespace {

// The address as a log line may show it: its origin, never its path or query.
std::string Shown(const std::string& address) {
    if (auto url = engine::net::Url::Parse(address)) return url->Origin();
    return "(an address that does not parse)";
}

}  // namespace

std::optional<HostedRemoteRecords::Values> HostedRemoteRecords::Parse(std::string_view body) {
    // With exceptions off, bad JSON comes back as a discarded value, which the next line turns
    // into nullopt.
    const nlohmann::json j = nlohmann::json::parse(body, nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    Values values;
    // For {"A":{"x":1},"B":"hi","C":3} the result holds A as {"x":1} and B as hi; C is skipped
    // with a warning. An empty object gives an empty map, which counts as a success.
    for (const auto& [key, member] : j.items()) {
        if (member.is_object()) values[key] = member.dump();
        else if (member.is_string()) values[key] = member.get<std::string>();
        else engine::Log::Warning("Hosted remote records: the member '" + key + "' is neither a record nor a text, skipped");
    }
    return values;
}

void HostedRemoteRecords::Download(const BrelvoSettings& settings, std::function<void(std::optional<Values>)> done) {
    engine::net::HttpRequest request;
    request.url = settings.remoteConfigUrl;
    request.httpsOnly = true;
    request.maxBodyBytes = kMaxBodyBytes;
    // A limit of 0 or less falls back to 8 seconds; 3 stays 3.
    request.timeLimitSeconds = settings.remoteConfigTimeLimitSeconds > 0 ? settings.remoteConfigTimeLimitSeconds : 8;
    if (!settings.remoteConfigKey.empty()) request.headers = {{"X-Api-Key", settings.remoteConfigKey}};
    // Computed now and captured by value, so the callback does not depend on `settings` still
    // existing.
    const std::string shown = Shown(settings.remoteConfigUrl);
    engine::net::Net::Current().Get(std::move(request), [shown, done = std::move(done)](const engine::net::HttpResponse& r) {
        std::optional<Values> values;
        // A transport error is named first; without one the status is the reason, such as "HTTP
        // status 404".
        if (!r.ok()) {
            const std::string why = r.error != engine::net::HttpError::None
                                        ? std::string(engine::net::ToString(r.error))
                                        : "HTTP status " + std::to_string(r.status);
            engine::Log::Warning("Hosted remote records from " + shown + " failed: " + why + "; nothing changes");
        } else if (!(values = Parse(r.body))) {
            engine::Log::Warning("Hosted remote records from " + shown + " are not one JSON object; nothing changes");
        } else {
            engine::Log::Info("Hosted remote records from " + shown + ": " + std::to_string(values->size()) + " keys");
        }
        // Reached from all three branches, since Init starts its fetch from this callback even
        // after a failure.
        if (done) done(std::move(values));
    });
}

}  // namespace Brelvo::FirebaseService
