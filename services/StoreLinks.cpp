/*
 * Checks a link or package id against the settings and only then hands it to the platform.
 * OpenStorePage checks the id, builds the page address and goes through Open, so a store page must
 * pass the host list as well. The settings asset is looked up again at each check, and without it
 * every link is refused.
 */
#include "services/StoreLinks.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/net/Url.h"
#include "engine/services/Platform.h"
#include "engine/services/UrlOpener.h"
#include "framework/core/AndroidBridge.h"
#include "services/BrelvoSettings.h"

namespace StoreLinks {

namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    // The character goes in as unsigned char because std::tolower is undefined for negative
    // values, which a plain char above 127 can be.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// The hosts links may open; none without a readable settings asset.
std::vector<std::string> AllowedHosts() {
    if (std::optional<BrelvoSettings> settings = Settings()) return settings->allowedLinkHosts;
    return {};
}

std::string Shown(std::string_view url) {
    if (auto parsed = engine::net::Url::Parse(url)) return parsed->Origin();
    return "(an address that does not parse)";
}

}  // namespace

std::optional<BrelvoSettings> Settings() {
    engine::Assets& assets = engine::Engine::Current().assets();
    if (!assets.Exists(BrelvoSettings::BrelvoSettingsFile)) return std::nullopt;
    return assets.Load<BrelvoSettings>(BrelvoSettings::BrelvoSettingsFile);
}

bool IsValidPackageId(std::string_view packageId) { return Brelvo::AndroidBridge::IsValidPackageId(packageId); }

bool IsAllowedLink(std::string_view url) {
    const std::optional<engine::net::Url> parsed = engine::net::Url::Parse(url);
    if (!parsed || !parsed->isHttp()) return false;
    // Whole hosts are compared, so an entry "google.com" does not admit "play.google.com"; each
    // subdomain needs its own entry.
    for (const std::string& host : AllowedHosts())
        if (Lower(host) == parsed->host()) return true;
    return false;
}

std::string GetPackage(std::string_view link) {
    // Only the prefix is cut: prefix + "com.a.b&x=1" gives "com.a.b&x=1", so check the result with
    // IsValidPackageId.
    if (link.starts_with(kStorePagePrefix)) link.remove_prefix(kStorePagePrefix.size());
    return std::string(link);
}

std::string StorePage(std::string_view packageId) { return std::string(kStorePagePrefix) + std::string(packageId); }

bool Open(std::string_view url) {
    if (!IsAllowedLink(url)) {
        engine::Log::Warning("Links: refused a link to " + Shown(url) +
                             " (only http and https to the listed hosts open)");
        return false;
    }
    return engine::services::Platform::Links().Open(url);
}

bool OpenStorePage(std::string_view packageId) {
    if (!IsValidPackageId(packageId)) {
        engine::Log::Warning("Links: refused a store page, not a package id");
        return false;
    }
    return Open(StorePage(packageId));
}

}  // namespace StoreLinks
