#include "services/AdsManager.h"

#include "engine/Engine.h"
#include "services/API.h"

void AdsManager::OnFirstFrame() { brelvoSettings = API::Instance()->GetBrelvoSettings(); }

bool AdsManager::CanShowFull() {
    if (!startAds) {
        startAds = true;
        return true;
    }
    const double since = engine::Engine::Current().clock().time() - _lastTimeShowInterstitial;
    return since >= API::Instance()->ApiInfor.InterstitialInterval;
}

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

void AdsManager::InterAdImpressionEvent() {
    auto& clock = engine::Engine::Current().clock();
    currentTimescale = clock.timeScale();
    _lastTimeShowInterstitial = static_cast<float>(clock.time());
}

void AdsManager::InterAdCloseEvent() {
    Brelvo::Analytics::TrackingManager::Instance()->CloseAdsEvent();
    engine::Engine::Current().clock().SetTimeScale(currentTimescale);
    LoadInterstitial();
    AnswerInterstitial(true);
    interstitialAdShowing = false;
}

void AdsManager::InterAdShowFailEvent() {
    Brelvo::Analytics::TrackingManager::Instance()->CloseAdsEvent();
    // An interstitial that could not show answers false; the callers only
    // take it as the end of the interstitial either way.
    AnswerInterstitial(false);
    interstitialAdShowing = false;
}

void AdsManager::RewardAdImpressionEvent() {
    auto& clock = engine::Engine::Current().clock();
    currentTimescale = clock.timeScale();
    _lastTimeShowInterstitial = static_cast<float>(clock.time());
}

void AdsManager::RewardAdRewardedEvent() { mHaveRewarded = true; }

void AdsManager::RewardAdCloseEvent() {
    engine::Engine::Current().clock().SetTimeScale(currentTimescale);
    StartSequence("CheckRewardAds", CheckRewardAds());
    LoadRewardAd();
    Brelvo::Analytics::TrackingManager::Instance()->CloseAdsEvent();
    rewardAdShowing = false;
}

engine::Sequence AdsManager::CheckRewardAds() {
    // Real time: the answer also comes while the game is paused, and a reward
    // event that arrives within this wait still counts.
    co_await engine::Wait::RealSeconds(0.5);
    AnswerRewarded(mHaveRewarded);
}

void AdsManager::RewardAdShowFailedEvent() {
    Brelvo::Analytics::TrackingManager::Instance()->CloseAdsEvent();
    AnswerRewarded(false);
    rewardAdShowing = false;
}
