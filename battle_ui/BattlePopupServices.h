#pragma once
// What the end-of-battle popups ask of the services, in one place: the
// bottom banner they show while open and the analytics events they send.
// Each call does nothing (and creates nothing) when the service is absent,
// as in tests without services. Main thread only.
#include <string_view>

#include "services/TrackingManager.h"

namespace BattlePopupServices {

// The bottom banner: not collapsible, placement `none`.
void ShowBottomBanner();
void HideBanner();
// The review check of a won level (counts the win; every fifth may open the
// store's review prompt).
void RequestReview();
// One analytics event through the fan-out (the name-only form without parameters).
void Track(std::string_view eventName, const Brelvo::Analytics::AnalyticsParameters& parameters);

}  // namespace BattlePopupServices
