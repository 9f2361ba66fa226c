/*
 * Answers questions about the application and its device, keeping the costlier answers in static
 * fields. Each getter of a kept value first calls BindToCurrentEngine, which resets the fields for
 * a new engine, and then computes its value if it is unset or, for the internet test, too old.
 * IsAppInstalled and CorrectString keep nothing.
 */
#include "framework/util/BrelvoUtility.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/Clock.h"
#include "engine/Device.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "framework/core/AndroidBridge.h"

namespace Brelvo {
namespace {

// Marks the engine the kept values were computed for: a new engine has no
// marker yet, even when it happens to reuse a gone engine's address.
struct KeptValuesMarker {
    explicit KeptValuesMarker(engine::Engine& /*engine*/) {}
};
engine::Engine* gBoundEngine = nullptr;

}  // namespace

void Utility::BindToCurrentEngine() {
    engine::Engine& current = engine::Engine::Current();
    // Both tests are needed. If engine A is followed by B and then A again, A still has its
    // marker, but the fields hold B's values; the pointer reveals that.
    if (gBoundEngine == &current && current.FindExtension<KeptValuesMarker>()) return;
    sVersionNumber = -1;
    sDeviceUDID.clear();
    sSavePath.clear();
    sLastInternetState = true;
    // Far enough in the past that the first call tests at once: at time 0 the gap is 999 s.
    sLastInternetCheckTime = -999.0f;
    current.Extension<KeptValuesMarker>();
    gBoundEngine = &current;
}

int Utility::GetVersionNumber() {
    BindToCurrentEngine();
    // Only a negative number means not yet computed, so a version that folds to 0 is kept as well.
    if (sVersionNumber >= 0) return sVersionNumber;
    // The same fold as the first library's, kept in this library's own field.
    sVersionNumber = AFramework::Utility::FoldVersionNumber(engine::Engine::Current().device().appVersion());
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
    // After a test at 10 s, a call at 12.9 s returns the kept result and one at 13 s tests again.
    // The absolute value also forces a test when the clock has moved back by 3 s or more.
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
    // Obtained outside the try block, so an error from the bridge itself is not mistaken for an
    // application that is not installed.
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
    // "a\r\nb" becomes "a\nb". An input of carriage returns alone gives an empty string, not none.
    return out;
}

}  // namespace Brelvo
