#pragma once
// The platform's tracking-permission request. On this platform the request
// is never ready (`IsOSReady` is always false), so nothing ever asks; the
// members stay for a platform that has the request. No code calls them.
#include "engine/Sequence.h"
#include "engine/services/Platform.h"

class ATT {
public:
    ATT() = delete;

    // Whether IsOSReady was asked this run.
    static inline engine::services::RunScoped<bool> isChecked{false};

    // Sets isChecked; whether the tracking request can be made (never here).
    static bool IsOSReady();
    // A timed sequence that asks IsOSReady once and ends.
    static engine::Sequence CRRequestATTracking();
    // The attribution service's wait for the answer: nothing to wait for here.
    static void AppsFlyerWait(int seconds);

private:
    // Never set: this platform has no tracking request.
    static inline bool _isOSready = false;
};
