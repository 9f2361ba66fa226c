#pragma once
// The ads manager in use: banners, interstitials and rewarded ads through the
// platform's ad mediation service (engine::services::Platform::Ads()).
//
// Start (`Init`, called by the facade's first frame): with the settings'
// `irsAppKey`, the sequence `WaitSetUserId` waits up to 10 s of real time for
// the analytics app-instance id, hands it to the mediation as its user id
// when there is one, then starts the mediation. Without settings the error
// "Brelvo Settings is NULL", with an empty key "BrelvoSettings IronsouceAppKey
// is EMPTY!!!"; no ads then for the whole run. Until the mediation reports
// its start, banner shows do nothing and full-screen requests answer false.
#include "engine/services/AdMediation.h"
#include "services/AdsManager.h"

class IronScrManager : public AdsManager {
public:
    void Init() override;
    void ShowAdsBanner(BannerPosition position, AnalyticID::LocationTracking location,
                       const Tracking& addingTracking) override;
    void HideAdsBanner() override;
    void ShowAdsReward(ResultCallback callback, AnalyticID::LocationTracking location,
                       const Tracking& addingTracking) override;
    bool IsRewardAdReady() override;
    void ShowAdsInterstitial(ResultCallback callback, AnalyticID::LocationTracking interPlaceID,
                             const Tracking& addingTracking) override;
    // Pacing (CanShowFull) and the mediation's readiness; reports
    // "Inter_Ready" or "Inter_Failed" to the attribution list when paced.
    bool IsInterAdReady() override;
    void LoadInterstitial() override;
    void OnAppPause(bool paused) override;

    // The mediation reported its start.
    void SdkInitializationCompletedEvent();
    // Revenue of one impression, straight to the analytics service
    // ("ad_impression_mediation", "ad_impression", "ad_revenue_sdk") and the
    // attribution service; an impression without revenue sends nothing.
    void ImpressionSuccessEvent(const engine::services::AdImpression& impression);

private:
    void AddCallBack();
    void LoadBanner();
    engine::Sequence WaitSetUserId();
};
