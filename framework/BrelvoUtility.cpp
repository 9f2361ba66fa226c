#include "framework/BrelvoUtility.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/Clock.h"
#include "engine/Device.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "framework/AndroidBridge.h"

namespace Brelvo {
namespace {

// Marks the engine the kept values were computed for: a new engine has no
// marker yet, even when it happens to reuse a gone engine's address.
struct KeptValuesMarker {
    explicit KeptValuesMarker(engine::Engine& /*engine*/) {}
};
engine::Engine* gBoundEngine = nullptr;

bool IsParseBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// One piece of the version text as a decimal integer: blanks around it and
// one leading sign allowed, nothing else (the first library reads it so too).
int ParseVersionPiece(std::string_view text) {
    size_t b = 0, e = text.size();
    while (b < e && IsParseBlank(text[b])) ++b;
    while (e > b && IsParseBlank(text[e - 1])) --e;
    bool negative = false;
    if (b < e && (text[b] == '+' || text[b] == '-')) negative = text[b++] == '-';
    if (b == e) throw std::invalid_argument("Input string was not in a correct format.");
    long long value = 0;
    for (size_t i = b; i < e; ++i) {
        if (text[i] < '0' || text[i] > '9') throw std::invalid_argument("Input string was not in a correct format.");
        value = value * 10 + (text[i] - '0');
        if (value > static_cast<long long>(INT_MAX) + 1)
            throw std::out_of_range("Value was either too large or too small for an Int32.");
    }
    if (negative) value = -value;
    if (value > INT_MAX || value < INT_MIN)
        throw std::out_of_range("Value was either too large or too small for an Int32.");
    return static_cast<int>(value);
}

}  // namespace

void Utility::BindToCurrentEngine() {
    engine::Engine& current = engine::Engine::Current();
    if (gBoundEngine == &current && current.FindExtension<KeptValuesMarker>()) return;
    sVersionNumber = -1;
    sDeviceUDID.clear();
    sSavePath.clear();
    sLastInternetState = true;
    sLastInternetCheckTime = -999.0f;
    current.Extension<KeptValuesMarker>();
    gBoundEngine = &current;
}

int Utility::GetVersionNumber() {
    BindToCurrentEngine();
    if (sVersionNumber >= 0) return sVersionNumber;
    const std::string version = engine::Engine::Current().device().appVersion();
    std::vector<std::string_view> pieces;
    std::string_view rest = version;
    for (;;) {
        const size_t dot = rest.find('.');
        pieces.push_back(rest.substr(0, dot));
        if (dot == std::string_view::npos) break;
        rest.remove_prefix(dot + 1);
    }
    // Every piece is read before anything is kept, so a failed call leaves
    // the number "not computed". Sums and weights wrap at 32 bits.
    uint32_t total = 0;
    uint32_t weight = 1;
    for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) {
        total += static_cast<uint32_t>(ParseVersionPiece(*it)) * weight;
        weight *= 10u;
    }
    sVersionNumber = static_cast<int>(total);
    return sVersionNumber;
}

std::string Utility::GetUDID() {
    BindToCurrentEngine();
    if (sDeviceUDID.empty()) sDeviceUDID = engine::Engine::Current().device().UniqueId();
    return sDeviceUDID;
}

std::string Utility::GetSavePath() {
    BindToCurrentEngine();
    if (sSavePath.empty()) sSavePath = engine::Engine::Current().dataFolder().string() + "/";
    return sSavePath;
}

bool Utility::DelayHasInternet() {
    BindToCurrentEngine();
    const auto now = static_cast<float>(engine::Engine::Current().clock().fixedUnscaledTime());
    if (std::fabs(now - sLastInternetCheckTime) >= 3.0f) {
        sLastInternetCheckTime = now;
        sLastInternetState = HasInternet();
    }
    return sLastInternetState;
}

bool Utility::IsAppInstalled(std::string_view bundleID) {
    if (!IsAndroid()) return false;
    // Ids come from remote data; only a well-formed id reaches the platform.
    if (!AndroidBridge::IsValidPackageId(bundleID)) {
        engine::Log::Warning("IsAppInstalled: not a package id, not looked up");
        return false;
    }
    const std::string id(bundleID);
    IPackageManager& packages = AndroidBridge::Current().GetPackageManager();
    engine::Log::Info(" ********LaunchOtherApp " + id);
    bool launchable = false;
    try {
        launchable = packages.HasLaunchIntentForPackage(id);
    } catch (const std::exception& e) {
        engine::Log::Info(std::string("exception") + e.what());
        launchable = false;
    }
    engine::Log::Info((launchable ? "**** exist " : "********* null ") + id);
    return launchable;
}

std::optional<std::string> Utility::CorrectString(std::optional<std::string_view> input) {
    if (!input || input->empty()) return std::nullopt;
    std::string out;
    out.reserve(input->size());
    for (char c : *input)
        if (c != '\r') out += c;
    return out;
}

}  // namespace Brelvo
