/*
 * Routes launch-intent lookups through one replaceable pointer, which starts at the built-in
 * simulation; replacing or clearing it decides what later lookups reach, while the id check uses
 * no bridge state.
 */
#include "framework/core/AndroidBridge.h"

#include <stdexcept>

#include "engine/Engine.h"

namespace Brelvo {

bool SimulatedPackageManager::HasLaunchIntentForPackage(const std::string& packageId) {
    // Counted before the failure check, so a lookup that throws still raises the count.
    ++lookups_;
    if (failure_) throw std::runtime_error(*failure_);
    return installed_.contains(packageId);
}

AndroidBridge::AndroidBridge(engine::Engine& /*engine*/) {}

AndroidBridge& AndroidBridge::Current() { return engine::Engine::Current().Extension<AndroidBridge>(); }

IPackageManager& AndroidBridge::GetPackageManager() {
    if (!current_) throw std::runtime_error("the Android runtime has no current activity");
    return *current_;
}

void AndroidBridge::Set(std::shared_ptr<IPackageManager> packageManager) { current_ = std::move(packageManager); }

// Only the active pointer is dropped; `sim_` still owns the simulation, so `Sim()` keeps working.
void AndroidBridge::SetNoActivity() { current_.reset(); }

bool AndroidBridge::IsValidPackageId(std::string_view id) {
    auto word = [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    };
    int parts = 0;
    size_t start = 0;
    for (;;) {
        const size_t dot = id.find('.', start);
        const std::string_view part = id.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        // Catches an empty id, a leading or trailing dot and doubled dots: "a..b" fails at its
        // second part.
        if (part.empty()) return false;
        for (char c : part)
            if (!word(c)) return false;
        ++parts;
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    return parts >= 2;
}

}  // namespace Brelvo
