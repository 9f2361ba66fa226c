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
// While a full-screen ad shows, the listener volume is 0 and the time scale
// the ad found is kept; the close gives both back, a show failure only the
// volume. Failed interstitial loads and shows reload after 2, 4, then 8 s of
// scaled time (so a paused game does not retry), back to 2 s once one is
// ready or shown. Every step is an "ads" event (type, state, the ad's own
// placement and extra entries) through the analytics fan-out.
#include <functional>
#include <optional>
#include <string_view>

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
    // Consecutive interstitial load or show failures (0 again once one is
    // ready or shown) and rewarded failures so far; each sets the next
    // reload's delay.
    int retryAttempt = 0;
    int retryAttempt2 = 0;

    enum class LogType { Debug = 0, Warning = 1, Error = 2 };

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
    // The pacing restarts now (scaled game time).
    void ResetTimeShowInterstitial();
    // A Debug text as a log line, a Warning or Error text as a warning.
    static void AdsLog(std::string_view logContent, LogType maxLogType);
    // The delay in seconds of the reload after `attempt` failures: 2, 4, 8, 8...
    static double RetryDelay(int attempt);

    // ---- Handlers of the mediation's events ----------------------------------
    void InterAdLoadedEvent();
    void InterAdLoadFailEvent();
    void InterAdImpressionEvent();
    void InterAdClickEvent();
    void InterAdCloseEvent();
    // Answers false (the ad did not show) and reloads after the back-off.
    void InterAdShowFailEvent();
    void RewardAdLoadedEvent();
    void RewardAdLoadFailedEvent();
    void RewardAdImpressionEvent();
    void RewardAdRewardedEvent();
    void RewardAdClickedEvent();
    void RewardAdCloseEvent();
    void RewardAdShowFailedEvent();
    // Banner events of mediations that report them one by one.
    void BannerAdLoadedEvent();
    void BannerAdLoadFailEvent();
    void BannerAdImpressionEvent();
    void BannerAdClickEvent();
    void BannerAdShowFailEvent();
    void BannerAdCloseEvent();

protected:
    // Call and clear: each callback answers once.
    void AnswerInterstitial(bool result);
    void AnswerRewarded(bool result);
    // "ads" events for the ad in progress of each kind.
    void TrackInter(AnalyticID::MonetizationState state) const;
    void TrackReward(AnalyticID::MonetizationState state) const;
    void TrackBanner(AnalyticID::MonetizationState state) const;
    // Full-screen ads silence the listener; their end gives the sound back.
    static void SetAdVolume(float volume);

private:
    engine::Sequence CheckRewardAds();
    engine::Sequence RetryAfter(double seconds, bool interstitial);
};
