#pragma once
// The start-up of the platform's service application, shared by the remote
// configuration and the analytics backend: the platform first checks (and
// where it can, fixes) the services' dependencies. Main thread only.
#include <functional>
#include <vector>

#include "engine/services/Platform.h"
#include "engine/services/ServiceApp.h"

namespace Brelvo::FirebaseService {

class FirebaseInstance {
public:
    FirebaseInstance() = delete;

    // Runs `callback` once the service application is started: at once when
    // it already is; otherwise when the check under way (started here when
    // none is) ends. The callbacks also run after a failed check, which logs
    // "Could not resolve all Firebase dependencies: {0}"; a later call then
    // checks again. A successful check logs "Firebase Available!".
    static void CheckAndTryInit(std::function<void()> callback);
    // Whether the service application is started.
    static bool HasInstance() { return sInstance; }

private:
    static void OnCheckEnded(engine::services::DependencyStatus status);

    static inline engine::services::RunScoped<bool> sInstance{false};
    static inline engine::services::RunScoped<bool> sIsInitializing{false};
    static inline engine::services::RunScoped<std::vector<std::function<void()>>> EventOnInitSuccess;
};

}  // namespace Brelvo::FirebaseService
