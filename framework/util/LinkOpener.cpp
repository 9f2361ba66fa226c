#include "framework/util/LinkOpener.h"

#include <algorithm>
#include <cctype>

#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/services/Platform.h"

namespace {

engine::services::RunScoped<std::vector<std::string>> sOpened;
LinkOpener::Opener sOpener;

std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// The host of an http(s) address, lower case; empty when the address is not one.
std::string HostOf(std::string_view url) {
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return {};
    const std::string lower = Lower(url);
    size_t start = 0;
    if (lower.rfind("https://", 0) == 0)
        start = 8;
    else if (lower.rfind("http://", 0) == 0)
        start = 7;
    else
        return {};
    const size_t end = lower.find_first_of("/?#", start);
    const std::string authority = lower.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // "https://allowed.host@elsewhere" goes elsewhere: no user info at all.
    if (authority.find('@') != std::string::npos) return {};
    return authority.substr(0, authority.find(':'));
}

}  // namespace

bool LinkOpener::IsAllowed(std::string_view url) {
    const std::string host = HostOf(url);
    if (host.empty() || !engine::Engine::HasCurrent()) return false;
    // Only the host list of the services' settings matters here, so it is
    // read from the asset's JSON rather than through the services' record.
    const auto settings = engine::Engine::Current().assets().LoadJson(kSettingsAsset);
    if (!settings || !settings->is_object()) return false;
    const auto hosts = settings->find("allowedLinkHosts");
    if (hosts == settings->end() || !hosts->is_array()) return false;
    return std::any_of(hosts->begin(), hosts->end(), [&host](const nlohmann::json& allowed) {
        return allowed.is_string() && Lower(allowed.get<std::string>()) == host;
    });
}

bool LinkOpener::Open(std::string_view url) {
    if (!IsAllowed(url)) {
        engine::Log::Warning("Link refused: " + std::string(url));
        return false;
    }
    const std::string link(url);
    if (sOpener)
        sOpener(link);
    else
        sOpened->push_back(link);
    return true;
}

void LinkOpener::SetOpener(Opener opener) { sOpener = std::move(opener); }

const std::vector<std::string>& LinkOpener::Opened() { return sOpened.get(); }
