/*
 * Runs one dependency check at a time: callers that arrive during a check queue in
 * EventOnInitSuccess, and OnCheckEnded empties that queue whatever the status. After a success,
 * later callers are served directly.
 */
#include "services/GameTool/FirebaseServices/FirebaseInstance.h"

#include <string>

#include "engine/Log.h"
#include "engine/services/ServiceApp.h"

namespace Brelvo::FirebaseService {

void FirebaseInstance::CheckAndTryInit(std::function<void()> callback) {
    if (sInstance) {
        if (callback) callback();
        return;
    }
    if (callback) EventOnInitSuccess->push_back(std::move(callback));
    if (sIsInitializing) return;  // the check under way answers every waiting callback
    // Set before the check starts, so that an answer given within the call can still clear it.
    sIsInitializing = true;
    engine::services::Platform::App().CheckAndFixDependencies(&FirebaseInstance::OnCheckEnded);
}

void FirebaseInstance::OnCheckEnded(engine::services::DependencyStatus status) {
    // Taken first, so a callback that asks again joins a fresh list.
    std::vector<std::function<void()>> waiting;
    waiting.swap(EventOnInitSuccess.get());
    const bool available = status == engine::services::DependencyStatus::Available;
    if (!available) {
        engine::Log::Error("Could not resolve all Firebase dependencies: " +
                           std::string(engine::services::DependencyStatusName(status)));
    } else {
        sInstance = true;
    }
    // Cleared before the callbacks run: after a failure, a callback that calls CheckAndTryInit can
    // then start a new check.
    sIsInitializing = false;
    for (auto& cb : waiting) cb();
    if (available) engine::Log::Info("Firebase Available!");
}

}  // namespace Brelvo::FirebaseService
