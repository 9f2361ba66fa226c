/*
 * Passes the popups' banner, review and analytics requests on to API and TrackingManager. Exists()
 * is asked before each Instance(), and no state is kept here, so the calls need no set-up and no
 * particular order among themselves.
 */
#include "battle_ui/BattlePopupServices.h"

#include "services/API.h"
#include "services/AnalyticID.h"

namespace BattlePopupServices {

void ShowBottomBanner() {
    if (API::Exists())
        API::Instance()->ShowBanner(false, BannerPosition::Bottom, AnalyticID::LocationTracking::none);
}

void HideBanner() {
    if (API::Exists()) API::Instance()->HideBanner(false);
}

void RequestReview() {
    if (API::Exists()) API::Instance()->RequestReview();
}

void Track(std::string_view eventName, const Brelvo::Analytics::AnalyticsParameters& parameters) {
    if (!Brelvo::Analytics::TrackingManager::Exists()) return;
    auto* tracking = Brelvo::Analytics::TrackingManager::Instance();
    if (parameters.empty())
        tracking->TrackEvent(eventName);  // an event without parameters
    else
        tracking->TrackEvent(eventName, parameters);
}

}  // namespace BattlePopupServices
