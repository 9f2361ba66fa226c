#include "framework/util/WorldTimeAPI.h"

#include <atomic>
#include <memory>
#include <regex>
#include <thread>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "engine/Assets.h"
#include "engine/Device.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace {

constexpr const char* kSettingsAsset = "BrelvoSettings";

// What the worker hands back; `done` is set last.
struct Fetch {
    std::string error;  // empty on success
    std::string body;
    std::atomic<bool> done{false};
};

// "https://host:port/path" into origin and path; false for other schemes.
bool SplitUrl(const std::string& url, std::string& origin, std::string& path) {
    const size_t scheme = url.find("://");
    if (scheme == std::string::npos) return false;
    const std::string name = url.substr(0, scheme);
    if (name != "http" && name != "https") return false;
    const size_t slash = url.find('/', scheme + 3);
    origin = url.substr(0, slash);
    path = slash == std::string::npos ? "/" : url.substr(slash);
    return origin.size() > scheme + 3;
}

void RunFetch(const std::shared_ptr<Fetch>& fetch, const std::string& url) {
    try {
        std::string origin, path;
        if (!SplitUrl(url, origin, path)) {
            fetch->error = "not an http or https address";
        } else {
            httplib::Client client(origin);
            client.set_connection_timeout(WorldTimeAPI::kTimeLimitSeconds, 0);
            client.set_read_timeout(WorldTimeAPI::kTimeLimitSeconds, 0);
            bool tooLarge = false;
            std::string body;
            const httplib::Result res = client.Get(path, [&](const char* data, size_t length) {
                if (body.size() + length > WorldTimeAPI::kMaxAnswerBytes) {
                    tooLarge = true;
                    return false;
                }
                body.append(data, length);
                return true;
            });
            if (tooLarge) {
                fetch->error = "the answer is too large";
            } else if (!res) {
                fetch->error = httplib::to_string(res.error());
            } else if (res->status < 200 || res->status >= 300) {
                fetch->error = "HTTP status " + std::to_string(res->status);
            } else {
                fetch->body = std::move(body);
            }
        }
    } catch (const std::exception& e) {
        fetch->error = e.what();
    }
    fetch->done = true;
}

}  // namespace

WorldTimeAPI::WorldTimeAPI() {
    if (engine::Engine::HasCurrent()) _currentDateTime = engine::Engine::Current().device().clock().NowLocal();
}

void WorldTimeAPI::OnCreate() {
    if (!CheckInstance()) return;
    engine::Engine& eng = engine::Engine::Current();
    eng.device().SetKeepScreenAwake(true);
    if (!API_URL.empty() || !eng.assets().Exists(kSettingsAsset)) return;
    const auto settings = eng.assets().LoadJson(kSettingsAsset);
    if (!settings || !settings->is_object()) return;
    const auto host = settings->find(std::string(kHostSetting));
    if (host == settings->end() || !host->is_string()) return;
    std::string text = host->get<std::string>();
    while (!text.empty() && text.back() == '/') text.pop_back();
    if (!text.empty()) API_URL = text + std::string(kResource);
}

void WorldTimeAPI::OnFirstFrame() { StartSequence("GetRealDateTimeFromAPI", GetRealDateTimeFromAPI()); }

engine::DateTime WorldTimeAPI::GetCurrentDateTime() const {
    return _currentDateTime.AddSeconds(engine::Engine::Current().clock().realtimeSinceStartup());
}

std::optional<engine::DateTime> WorldTimeAPI::ParseDateTime(std::string_view text) {
    static const std::regex datePattern(R"(^\d{4}-\d{2}-\d{2})");
    static const std::regex timePattern(R"(\d{2}:\d{2}:\d{2})");
    const std::string subject(text);
    std::smatch date, clock;
    if (!std::regex_search(subject, date, datePattern) || !std::regex_search(subject, clock, timePattern))
        return std::nullopt;
    return engine::DateTime::Parse(date.str() + " " + clock.str());
}

engine::Sequence WorldTimeAPI::GetRealDateTimeFromAPI() {
    auto fetch = std::make_shared<Fetch>();
    if (API_URL.empty()) {
        fetch->error = "no world-time host is set";
        fetch->done = true;
    } else {
        // Detached: the worker owns its share of the answer, so a component
        // gone meanwhile leaves it nothing to write into.
        std::thread([fetch, url = API_URL] { RunFetch(fetch, url); }).detach();
    }
    engine::Log::Info("getting real datetime...");
    // Named, not a temporary: GCC 12 destroys the temporary of a co_await
    // twice when the wait is over at once, which would free `fetch` early.
    engine::Wait answered = engine::Wait::Until([fetch] { return fetch->done.load(); });
    co_await answered;
    if (!fetch->error.empty()) {
        engine::Log::Warning("Error: " + fetch->error);
        co_return;
    }
    TimeData data;
    try {
        const nlohmann::json answer = nlohmann::json::parse(fetch->body);
        if (answer.is_object()) data.datetime = answer.value("datetime", std::string());
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("Error: ") + e.what());
        co_return;
    }
    const std::optional<engine::DateTime> parsed = ParseDateTime(data.datetime);
    if (!parsed) {
        engine::Log::Warning("Error: the answer holds no date and time");
        co_return;
    }
    _currentDateTime = *parsed;
    IsTimeLoaded = true;
    engine::Log::Info("Success.");
}
