/*
 * Turns the mediation's events into game state: the handlers update retry counters, volume, time
 * scale and pacing, send tracking events and answer the waiting callback. A full-screen ad goes
 * from load to impression to close, and a close or a failure leads to the next load, at once or
 * after a delay. Interstitial and rewarded ads share currentTimescale and
 * _lastTimeShowInterstitial, so an impression of either kind sets both. Loading goes through
 * virtual methods that a derived manager supplies.
 */
#include "services/AdsManager.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Sound.h"
#include "framework/core/EventDispatcher.h"
#include "services/API.h"
#include "services/framework/CanvasDetechBanner.h"

namespace {

using Brelvo::Analytics::TrackingManager;
using AdsType = AnalyticID::AdsType;
using State = AnalyticID::MonetizationState;

TrackingManager& Fan() { return *TrackingManager::Instance(); }

double ScaledNow() { return engine::Engine::Current().clock().time(); }

}  // namespace

void AdsManager::OnFirstFrame() { brelvoSettings = API::Instance()->GetBrelvoSettings(); }

// The check has a side effect: the first call sets startAds and passes whatever the interval.
// After that, with an interval of 30 and an impression at 100 s, it fails until 130 s. Passing
// does not restart the interval; an impression or ResetTimeShowInterstitial does.
bool AdsManager::CanShowFull() {
    if (!startAds) {
        startAds = true;
        return true;
    }
    const double since = ScaledNow() - _lastTimeShowInterstitial;
    return since >= API::Instance()->ApiInfor.InterstitialInterval;
}

void AdsManager::ResetTimeShowInterstitial() { _lastTimeShowInterstitial = static_cast<float>(ScaledNow()); }

void AdsManager::AdsLog(std::string_view logContent, LogType maxLogType) {
    if (maxLogType == LogType::Debug) {
        engine::Log::Info(logContent);
    } else {
        engine::Log::Warning(logContent);
    }
}

// The clamp keeps the exponent within 0 to 3, so attempt 1 gives 2 s, attempt 3 gives 8 s and
// attempt 10 still 8 s. The handlers count the failure before they call this, so they do not get
// the 1 s of attempt 0.
double AdsManager::RetryDelay(int attempt) { return std::pow(2.0, std::clamp(attempt, 0, 3)); }

// The callback is moved out and the field cleared before the call, so a callback that requests
// another ad can store a new one without this method wiping it, and a repeated answer finds
// nothing to call.
void AdsManager::AnswerInterstitial(bool result) {
    ResultCallback cb = std::move(mInterstitialAdCallback);
    mInterstitialAdCallback = nullptr;
    if (cb) cb(result);
}

void AdsManager::AnswerRewarded(bool result) {
    ResultCallback cb = std::move(mRewardedAdCallback);
    mRewardedAdCallback = nullptr;
    if (cb) cb(result);
}

void AdsManager::TrackInter(State state) const {
    Fan().TrackAds(AdsType::interstitial, state, mInterPlaceID, interDictTracking);
}

void AdsManager::TrackReward(State state) const {
    Fan().TrackAds(AdsType::rewarded, state, mRewardPlaceID, rewardDictTracking);
}

void AdsManager::TrackBanner(State state) const {
    Fan().TrackAds(AdsType::banner, state, mBannerPlaceID, bannerDictTracking);
}

void AdsManager::SetAdVolume(float volume) { engine::Engine::Current().audio().SetListenerVolume(volume); }

// Each ad kind starts this under its own sequence name, which keeps the two pending reloads apart;
// the flag picks the virtual load to call.
engine::Sequence AdsManager::RetryAfter(double seconds, bool interstitial) {
    // Scaled time: a paused game does not retry until it resumes.
    co_await engine::Wait::Seconds(seconds);
    if (interstitial) {
        LoadInterstitial();
    } else {
        LoadRewardAd();
    }
}

// ---- Interstitial ----------------------------------------------------------------

void AdsManager::InterAdLoadedEvent() { retryAttempt = 0; }

// The counter is shared with InterAdShowFailEvent, so failures of both sorts lengthen the same
// back-off.
void AdsManager::InterAdLoadFailEvent() {
    ++retryAttempt;
    StartSequence("RetryInterstitial", RetryAfter(RetryDelay(retryAttempt), true));
    TrackInter(State::load_failed);
}

void AdsManager::InterAdImpressionEvent() {
    auto& clock = engine::Engine::Current().clock();
    // Taken as found, even when it is 0, so that the close returns a paused game to its pause.
    currentTimescale = clock.timeScale();
    SetAdVolume(0);
    retryAttempt = 0;
    _lastTimeShowInterstitial = static_cast<float>(clock.time());
    TrackInter(State::show_success);
    Fan().TrackEvent("Inter_Impression");
    Fan().TrackEvent("Ads_Impression");
    Fan().TrackLimitedEvent("Inter_Impression");
    Fan().TrackLimitedEvent("Ads_Impression");
}

void AdsManager::InterAdClickEvent() {
    Fan().TrackLimitedEvent("Inter_Click");
    Fan().TrackLimitedEvent("Ads_Click");
    Fan().TrackEvent("Inter_Click");
    Fan().TrackEvent("Ads_Click");
    TrackInter(State::click);
}

// Sound and time scale are back before the callback runs, so the caller's next step starts in the
// normal state. During the callback interstitialAdShowing is still true, and
// HaveInterOrRewardShowing reports an ad.
void AdsManager::InterAdCloseEvent() {
    Fan().CloseAdsEvent();
    SetAdVolume(1);
    engine::Engine::Current().clock().SetTimeScale(currentTimescale);
    LoadInterstitial();
    AnswerInterstitial(true);
    interstitialAdShowing = false;
    TrackInter(State::close);
}

void AdsManager::InterAdShowFailEvent() {
    Fan().CloseAdsEvent();
    // The sound comes back; the time scale was never taken (no impression).
    SetAdVolume(1);
    ++retryAttempt;
    // An interstitial that could not show answers false; the callers only
    // take it as the end of the interstitial either way.
    AnswerInterstitial(false);
    interstitialAdShowing = false;
    // A close reloads at once, but a failed show waits for the back-off like a failed load.
    StartSequence("RetryInterstitial", RetryAfter(RetryDelay(retryAttempt), true));
    TrackInter(State::show_failed);
}

// ---- Rewarded ------------------------------------------------------------------

void AdsManager::RewardAdLoadedEvent() { retryAttempt2 = 0; }

void AdsManager::RewardAdLoadFailedEvent() {
    ++retryAttempt2;
    StartSequence("RetryReward", RetryAfter(RetryDelay(retryAttempt2), false));
    TrackReward(State::load_failed);
}

void AdsManager::RewardAdImpressionEvent() {
    auto& clock = engine::Engine::Current().clock();
    SetAdVolume(0);
    currentTimescale = clock.timeScale();
    Fan().TrackLimitedEvent("Reward_Impression");
    Fan().TrackLimitedEvent("Ads_Impression");
    Fan().TrackEvent("Reward_Impression");
    Fan().TrackEvent("Ads_Impression");
    TrackReward(State::show_success);
    // A rewarded ad also holds back the next interstitial: CanShowFull measures its interval from
    // here once its free first pass is used.
    _lastTimeShowInterstitial = static_cast<float>(clock.time());
}

// Only records the reward. The callback gets its answer from CheckRewardAds, after the ad has
// closed.
void AdsManager::RewardAdRewardedEvent() {
    TrackReward(State::completed);
    mHaveRewarded = true;
}

void AdsManager::RewardAdClickedEvent() { TrackReward(State::click); }

// The next load starts at once, while the result waits in CheckRewardAds. Unlike the
// interstitial's, this callback runs after the showing flag has been cleared.
void AdsManager::RewardAdCloseEvent() {
    SetAdVolume(1);
    engine::Engine::Current().clock().SetTimeScale(currentTimescale);
    StartSequence("CheckRewardAds", CheckRewardAds());
    LoadRewardAd();
    Fan().CloseAdsEvent();
    TrackReward(State::close);
    rewardAdShowing = false;
}

engine::Sequence AdsManager::CheckRewardAds() {
    // Real time: the answer also comes while the game is paused, and a reward
    // event that arrives within this wait still counts.
    co_await engine::Wait::RealSeconds(0.5);
    AnswerRewarded(mHaveRewarded);
}

void AdsManager::RewardAdShowFailedEvent() {
    Fan().CloseAdsEvent();
    TrackReward(State::show_failed);
    ++retryAttempt2;
    StartSequence("RetryReward", RetryAfter(RetryDelay(retryAttempt2), false));
    SetAdVolume(1);
    // Answers without the wait of CheckRewardAds and without reading mHaveRewarded, since an ad
    // that did not show earns nothing.
    AnswerRewarded(false);
    rewardAdShowing = false;
}

// ---- Banner --------------------------------------------------------------------

void AdsManager::BannerAdLoadedEvent() {
    // Set before the event is posted, so its listeners already read the flag as true; the flag of
    // CanvasDetechBanner changes only after they have run.
    API::IsBannerShowing = true;
    EventDispatcher::PostEvent(EventID::BannerShowing, this, std::vector<bool>{true});
    CanvasDetechBanner::isShowBanner = true;
}

// Banner reloads use no counter and no delay here, unlike those of the full-screen kinds.
void AdsManager::BannerAdLoadFailEvent() {
    TrackBanner(State::load_failed);
    LoadBannerAd();
}

void AdsManager::BannerAdImpressionEvent() {
    TrackBanner(State::show_success);
    Fan().TrackEvent("Banner_Impression");
    Fan().TrackLimitedEvent("Banner_Impression");
}

void AdsManager::BannerAdClickEvent() {
    TrackBanner(State::click);
    LoadBannerAd();
}

void AdsManager::BannerAdShowFailEvent() {
    TrackBanner(State::show_failed);
    LoadBannerAd();
}

void AdsManager::BannerAdCloseEvent() { TrackBanner(State::close); }
