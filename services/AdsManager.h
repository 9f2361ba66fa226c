#pragma once
// The ads manager behind the services facade: the base holds the state of
// the ad in progress, the virtual operations (the base's do nothing), the
// interstitial pacing and the handlers of the mediation's events. The
// facade holds one manager and calls it only through the virtual operations.
//
// Timings: an interstitial or rewarded ad shows after the facade's loading
// overlay (`ApiInfor.TimeLoading` s of real time). A rewarded ad's result
// reaches the callback 0.5 s of real time after the ad closed (a reward
// event up to then still counts), so it also arrives while the time scale
// is 0; a rewarded ad that fails to show answers false at once. An
// interstitial answers true when it closed and false when it could not show.
// Each callback is called at most once; a second request before the first
// ends replaces the first's callback.
//
// The ad analytics ("ads" events, impression revenue) and the reloads after
// failures with their growing delays join with the full ad manager.
#include <functional>
#include <optional>

#include "engine/Component.h"
#include "engine/Sequence.h"
#include "services/AnalyticID.h"
#include "services/ApiInfor.h"
#include "services/TrackingManager.h"

struct BrelvoSettings;

class AdsManager : public engine::Component {
public:
    using ResultCallback = std::function<void(bool)>;
    using Tracking = std::optional<Brelvo::Analytics::AnalyticsParameters>;

    const BrelvoSettings* brelvoSettings = nullptr;
    // Scaled game time of the last interstitial or rewarded impression.
    float _lastTimeShowInterstitial = 0;
    AnalyticID::LocationTracking mInterPlaceID = AnalyticID::LocationTracking::none;
    Tracking interDictTracking;
    ResultCallback mInterstitialAdCallback;
    // The reward event came for the rewarded ad in progress.
    bool mHaveRewarded = false;
    AnalyticID::LocationTracking mRewardPlaceID = AnalyticID::LocationTracking::none;
    Tracking rewardDictTracking;
    ResultCallback mRewardedAdCallback;
    BannerPosition mBannerPosition = BannerPosition::Bottom;
    bool bannerLoaded = false;
    AnalyticID::LocationTracking mBannerPlaceID = AnalyticID::LocationTracking::none;
    Tracking bannerDictTracking;
    // Time scale saved at a full-screen impression, restored at its close.
    float currentTimescale = 1;
    bool adsInitializationCompleted = false;
    bool interstitialAdShowing = false;
    bool rewardAdShowing = false;
    // The first pacing check has passed.
    bool startAds = false;

    void OnFirstFrame() override;

    // ---- Virtual operations ---------------------------------------------------
    // The base does nothing, but for the full-screen requests, which it
    // answers false at once: every request gets an answer.
    virtual void Init() {}
    virtual void ShowAdsBanner(BannerPosition, AnalyticID::LocationTracking, const Tracking&) {}
    virtual void HideAdsBanner() {}
    virtual void ShowAdsReward(ResultCallback callback, AnalyticID::LocationTracking, const Tracking&) {
        if (callback) callback(false);
    }
    virtual void LoadBannerAd() {}
    virtual bool IsRewardAdReady() { return false; }
    virtual void LoadRewardAd() {}
    virtual void ShowAdsInterstitial(ResultCallback callback, AnalyticID::LocationTracking, const Tracking&) {
        if (callback) callback(false);
    }
    virtual bool IsInterAdReady() { return false; }
    // The first call after start passes; later ones only when at least
    // `ApiInfor.InterstitialInterval` s of scaled game time passed since the
    // last interstitial or rewarded impression.
    virtual bool CanShowFull();
    virtual void LoadInterstitial() {}

    bool HaveInterOrRewardShowing() const { return interstitialAdShowing || rewardAdShowing; }

    // ---- Handlers of the mediation's events ----------------------------------
    void InterAdImpressionEvent();
    void InterAdCloseEvent();
    void InterAdShowFailEvent();
    void RewardAdImpressionEvent();
    void RewardAdRewardedEvent();
    void RewardAdCloseEvent();
    void RewardAdShowFailedEvent();

protected:
    // Call and clear: each callback answers once.
    void AnswerInterstitial(bool result);
    void AnswerRewarded(bool result);

private:
    engine::Sequence CheckRewardAds();
};
