/*
 * Marks the check as done and finishes without any waiting.
 */
#include "services/ATT.h"

bool ATT::IsOSReady() {
    isChecked = true;
    return _isOSready;
}

engine::Sequence ATT::CRRequestATTracking() {
    IsOSReady();
    co_return;
}

void ATT::AppsFlyerWait(int) {}
