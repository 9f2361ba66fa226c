/*
 * Starts from the device's local clock and, on the first frame, tries once to replace that time
 * with a web service's answer. OnCreate has to settle API_URL before OnFirstFrame sends the GET;
 * the response arrives later in OnAnswer, which checks it in stages. A failure at any of them logs
 * a warning and leaves the earlier time in place.
 */
#include "framework/util/WorldTimeAPI.h"

#include <regex>

#include <nlohmann/json.hpp>

#include "engine/Assets.h"
#include "engine/Device.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/net/Net.h"
#include "engine/net/Network.h"

namespace {

constexpr const char* kSettingsAsset = "BrelvoSettings";

}  // namespace

WorldTimeAPI::WorldTimeAPI() {
    // Without a running engine there is no clock to ask, and the member keeps its default value.
    if (engine::Engine::HasCurrent()) _currentDateTime = engine::Engine::Current().device().clock().NowLocal();
}

void WorldTimeAPI::OnCreate() {
    if (!CheckInstance()) return;
    engine::Engine& eng = engine::Engine::Current();
    eng.device().SetKeepScreenAwake(true);
    // An address that is already set wins over the settings. A missing asset, a non-object or a
    // host that is not a string leaves it empty.
    if (!API_URL.empty() || !eng.assets().Exists(kSettingsAsset)) return;
    const auto settings = eng.assets().LoadJson(kSettingsAsset);
    if (!settings || !settings->is_object()) return;
    const auto host = settings->find(std::string(kHostSetting));
    if (host == settings->end() || !host->is_string()) return;
    std::string text = host->get<std::string>();
    while (!text.empty() && text.back() == '/') text.pop_back();
    // "host:80//" becomes "host:80/api/ip"; a host made only of slashes ends up empty and sets
    // nothing.
    if (!text.empty()) API_URL = text + std::string(kResource);
}

void WorldTimeAPI::OnFirstFrame() { GetRealDateTimeFromAPI(); }

engine::DateTime WorldTimeAPI::GetCurrentDateTime() const {
    return _currentDateTime.AddSeconds(engine::Engine::Current().clock().realtimeSinceStartup());
}

std::optional<engine::DateTime> WorldTimeAPI::ParseDateTime(std::string_view text) {
    static const std::regex datePattern(R"(^\d{4}-\d{2}-\d{2})");
    static const std::regex timePattern(R"(\d{2}:\d{2}:\d{2})");
    // The matches hold iterators into this string, so it must outlive them.
    const std::string subject(text);
    std::smatch date, clock;
    if (!std::regex_search(subject, date, datePattern) || !std::regex_search(subject, clock, timePattern))
        return std::nullopt;
    // "2000-01-02T03:04:05.6+07:00" is parsed as "2000-01-02 03:04:05"; the offset has only two
    // digit pairs, so it cannot match the time pattern.
    return engine::DateTime::Parse(date.str() + " " + clock.str());
}

void WorldTimeAPI::GetRealDateTimeFromAPI() {
    engine::Log::Info("getting real datetime...");
    if (API_URL.empty()) {
        engine::Log::Warning("Error: no world-time host is set");
        return;
    }
    engine::net::HttpRequest request;
    request.url = API_URL;
    request.timeLimitSeconds = kTimeLimitSeconds;
    request.maxBodyBytes = kMaxAnswerBytes;
    request.redirects = engine::net::RedirectPolicy::Never;
    engine::Ref<WorldTimeAPI> self(this);
    engine::net::Net::Current().Get(std::move(request), [self](const engine::net::HttpResponse& response) {
        if (WorldTimeAPI* api = self.get()) api->OnAnswer(response);
    });
}

void WorldTimeAPI::OnAnswer(const engine::net::HttpResponse& response) {
    using engine::net::HttpError;
    if (response.error == HttpError::TooLarge) {
        engine::Log::Warning("Error: the answer is too large");
        return;
    }
    if (response.error != HttpError::None) {
        engine::Log::Warning("Error: " + response.errorText);
        return;
    }
    if (response.status < 200 || response.status >= 300) {
        engine::Log::Warning("Error: HTTP status " + std::to_string(response.status));
        return;
    }
    TimeData data;
    try {
        const nlohmann::json answer = nlohmann::json::parse(response.body);
        // A non-object or a missing field leaves the text empty, which ParseDateTime rejects. A
        // "datetime" that is not a string throws and is caught below, as malformed JSON is.
        if (answer.is_object()) data.datetime = answer.value("datetime", std::string());
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("Error: ") + e.what());
        return;
    }
    const std::optional<engine::DateTime> parsed = ParseDateTime(data.datetime);
    if (!parsed) {
        engine::Log::Warning("Error: the answer holds no date and time");
        return;
    }
    _currentDateTime = *parsed;
    IsTimeLoaded = true;
    engine::Log::Info("Success.");
}
