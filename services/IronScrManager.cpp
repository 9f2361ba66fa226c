/*
 * Runs banners, interstitials and rewarded ads on the platform's mediation service and reports
 * them to analytics. Init registers the event handlers, then a sequence waits for consent and for
 * a user id before it starts the mediation; the started event opens the gate
 * adsInitializationCompleted and requests the first ads. A show call stores its callback,
 * placement and tracking entries in members first, because most mediation events arrive later and
 * carry no arguments. When no full-screen ad can be shown, the caller gets false within the same
 * call.
 */
#include "services/IronScrManager.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/services/AdMediation.h"
#include "engine/services/Analytics.h"
#include "engine/services/Platform.h"
#include "framework/core/EventDispatcher.h"
#include "framework/core/PlayerState.h"
#include "services/API.h"
#include "services/BrelvoSettings.h"
#include "services/ConsentGate.h"
#include "services/ToastMgr.h"

namespace {

engine::services::IAdMediation& Mediation() { return engine::services::Platform::Ads(); }

}  // namespace

void IronScrManager::Init() {
    brelvoSettings = API::Instance()->GetBrelvoSettings();
    // Registered before the sequence can start the mediation, so the started event finds its
    // handler; without it adsInitializationCompleted would stay false.
    AddCallBack();
    if (!brelvoSettings) {
        engine::Log::Error("Brelvo Settings is NULL");
        return;
    }
    if (brelvoSettings->irsAppKey.empty()) {
        engine::Log::Error("BrelvoSettings IronsouceAppKey is EMPTY!!!");
        return;
    }
    StartSequence("WaitSetUserId", WaitSetUserId());
}

// A coroutine spread over frames, so Init returns long before the mediation starts. The
// personalisation choice and the user id must both reach the mediation before Start.
engine::Sequence IronScrManager::WaitSetUserId() {
    // No ads before the consent question is settled (see ConsentGate).
    co_await engine::Wait::Until([] { return ConsentGate::Decided(); });
    // A settled question can still mean no ads. Ending here leaves adsInitializationCompleted
    // unset, so banner shows and interstitial loads keep returning early.
    if (!ConsentGate::AdsAllowed()) {
        engine::Log::Warning("Ads: no consent answer, the mediation does not start");
        co_return;
    }
    const bool personalised = ConsentGate::Personalised();
    if (!personalised) Mediation().SetPersonalisedAds(false);
    const auto& clock = engine::Engine::Current().clock();
    const double start = clock.unscaledTime();
    // Ends at the first check that finds an id or 10 seconds elapsed: with start at 3.0 it gives
    // up at 13.0. A missing id delays the ads but doesn't prevent them.
    co_await engine::Wait::Until([&clock, start] {
        return !Brelvo::Analytics::TrackingManager::firebaseAppInstanceId.get().empty() ||
               clock.unscaledTime() - start >= 10;
    });
    // Read again after the wait, which may have ended by timeout with the id still empty.
    const std::string id = Brelvo::Analytics::TrackingManager::firebaseAppInstanceId;
    // Without consent the mediation gets no id that ties it to analytics.
    if (!id.empty() && personalised) {
        Mediation().SetUserId(id);
        engine::Log::Info("IronSource Set User Id: " + MaskSecret(id));
    }
    // Init tested the pointer, but frames have passed since; the second test avoids dereferencing
    // null.
    const std::string key = brelvoSettings ? brelvoSettings->irsAppKey : std::string();
    Mediation().Start(key);
    Mediation().StartAdQuality(key);
}

void IronScrManager::AddCallBack() {
    // Every handler holds the manager weakly: the service may outlive it.
    engine::Ref<IronScrManager> self(this);
    // Wraps a member function without parameters as an event closure. Handlers declared in
    // AdsManager fit too, since a pointer to a base member converts to a pointer to a derived one.
    // Each closure tests its own copy of self when the event fires.
    auto on = [self](void (IronScrManager::*handler)()) {
        return [self, handler] {
            if (self) (self.get()->*handler)();
        };
    };
    engine::services::AdMediationEvents events;
    events.started = on(&IronScrManager::SdkInitializationCompletedEvent);
    events.rewardedOpened = on(&AdsManager::RewardAdImpressionEvent);
    events.rewardedClosed = on(&AdsManager::RewardAdCloseEvent);
    events.rewarded = on(&AdsManager::RewardAdRewardedEvent);
    events.rewardedShowFailed = on(&AdsManager::RewardAdShowFailedEvent);
    events.rewardedClicked = on(&AdsManager::RewardAdClickedEvent);
    events.interstitialReady = on(&AdsManager::InterAdLoadedEvent);
    events.interstitialLoadFailed = on(&AdsManager::InterAdLoadFailEvent);
    events.interstitialClicked = on(&AdsManager::InterAdClickEvent);
    events.interstitialOpened = on(&AdsManager::InterAdImpressionEvent);
    events.interstitialShowFailed = on(&AdsManager::InterAdShowFailEvent);
    events.interstitialClosed = on(&AdsManager::InterAdCloseEvent);
    events.bannerLoaded = [self] {
        if (!self) return;
        self->bannerLoaded = true;
        self->TrackBanner(AnalyticID::MonetizationState::loaded);
    };
    events.bannerLoadFailed = [self] {
        if (!self) return;
        // Clearing the flag lets the next LoadBanner request again instead of returning early.
        self->bannerLoaded = false;
        self->TrackBanner(AnalyticID::MonetizationState::load_failed);
    };
    events.bannerClicked = [self] {
        if (self) self->TrackBanner(AnalyticID::MonetizationState::click);
    };
    events.impression = [self](const engine::services::AdImpression& impression) {
        if (self) self->ImpressionSuccessEvent(impression);
    };
    Mediation().SetEvents(std::move(events));
}

void IronScrManager::SdkInitializationCompletedEvent() {
    engine::Log::Info("IronSource sdk Initialization Completed");
    // Must be set before the loads below: LoadInterstitial returns at once while it is false.
    adsInitializationCompleted = true;
    Mediation().WatchNetworkState();
    LoadBanner();
    LoadInterstitial();
    LoadRewardAd();
}

void IronScrManager::OnAppPause(bool paused) { Mediation().SetPaused(paused); }

// ---- Banner --------------------------------------------------------------------

void IronScrManager::LoadBanner() {
    if (API::IsRemoveAds() || bannerLoaded) return;
    Mediation().LoadBanner(mBannerPosition == BannerPosition::Top ? engine::services::BannerSide::Top
                                                                  : engine::services::BannerSide::Bottom);
}

void IronScrManager::ShowAdsBanner(BannerPosition position, AnalyticID::LocationTracking location,
                                   const Tracking& addingTracking) {
    if (!adsInitializationCompleted) return;
    // Changing sides drops the old banner. The new position and the cleared flag must be in place
    // before LoadBanner, which reads both: going from a loaded Top banner to Bottom, a flag left
    // true would skip the load.
    if (position != mBannerPosition) {
        Mediation().DestroyBanner();
        mBannerPosition = position;
        bannerLoaded = false;
    }
    LoadBanner();
    bannerDictTracking = addingTracking;
    mBannerPlaceID = location;
    Mediation().DisplayBanner();
    API::IsBannerShowing = true;
}

void IronScrManager::HideAdsBanner() {
    bannerLoaded = false;  // the next show loads a new banner
    Mediation().HideBanner();
    EventDispatcher::PostEvent(EventID::BannerShowing, this, std::vector<bool>{false});
}

// ---- Interstitial ----------------------------------------------------------------

bool IronScrManager::IsInterAdReady() {
    // The pacing test comes first, so a call refused by pacing sends no event. Past it, every call
    // sends one, so polling this method would inflate the counts.
    if (!CanShowFull()) return false;
    const bool ready = Mediation().IsInterstitialReady();
    Brelvo::Analytics::TrackingManager::Instance()->TrackLimitedEvent(ready ? "Inter_Ready" : "Inter_Failed");
    return ready;
}

// The show request is tracked whether or not an ad is available. On the ready path the method
// returns with interstitialAdShowing still true and the callback not yet answered.
void IronScrManager::ShowAdsInterstitial(ResultCallback callback, AnalyticID::LocationTracking interPlaceID,
                                         const Tracking& addingTracking) {
    interstitialAdShowing = true;
    mInterstitialAdCallback = std::move(callback);
    interDictTracking = addingTracking;
    mInterPlaceID = interPlaceID;
    TrackInter(AnalyticID::MonetizationState::show_request);
    if (IsInterAdReady()) {
        engine::Ref<IronScrManager> self(this);
        API::Instance()->ShowLoading([self] {
            if (!self) return;
            Brelvo::Analytics::TrackingManager::Instance()->ShowAdsEvent(
                static_cast<int>(AnalyticID::AdsType::interstitial));
            Mediation().ShowInterstitial();
            // Requests the following ad straight away, unless the mediation still reports one as
            // ready.
            self->LoadInterstitial();
        });
        return;
    }
    // Reached when pacing refuses or no ad is ready. The showing flag is cleared last, so it is
    // still true while the answer is given.
    AnswerInterstitial(false);
    LoadInterstitial();
    interstitialAdShowing = false;
}

void IronScrManager::LoadInterstitial() {
    // Tracking sits behind this guard, so a request event is sent only when a load really follows.
    if (!adsInitializationCompleted || Mediation().IsInterstitialReady()) return;
    engine::Log::Info("LoadInter");
    // Load requests carry the banner's placement and no extra entries.
    Brelvo::Analytics::TrackingManager::Instance()->TrackAds(
        AnalyticID::AdsType::interstitial, AnalyticID::MonetizationState::request, mBannerPlaceID, std::nullopt);
    Mediation().LoadInterstitial();
}

// ---- Rewarded ------------------------------------------------------------------

bool IronScrManager::IsRewardAdReady() { return Mediation().IsRewardedAvailable(); }

void IronScrManager::ShowAdsReward(ResultCallback callback, AnalyticID::LocationTracking location,
                                   const Tracking& addingTracking) {
    // Reset for each show, so a reward earned in an earlier video can't count for this one.
    mHaveRewarded = false;
    rewardAdShowing = true;
    mRewardedAdCallback = std::move(callback);
    rewardDictTracking = addingTracking;
    mRewardPlaceID = location;
    TrackReward(AnalyticID::MonetizationState::show_request);
    if (Mediation().IsRewardedAvailable()) {
        engine::Ref<IronScrManager> self(this);
        API::Instance()->ShowLoading([self] {
            if (!self) return;
            Brelvo::Analytics::TrackingManager::Instance()->ShowAdsEvent(static_cast<int>(AnalyticID::AdsType::rewarded));
            Mediation().ShowRewarded();
        });
        return;
    }
    ToastMgr::Instance()->Show("Video Ads are unavailable at the moment");
    AnswerRewarded(false);
    rewardAdShowing = false;
}

// ---- Impression revenue ----------------------------------------------------------

void IronScrManager::ImpressionSuccessEvent(const engine::services::AdImpression& impression) {
    // Only an absent revenue stops here; a revenue of 0 is still reported.
    if (!impression.revenue) return;
    // Revenue reports are tracking: none without consent (see ConsentGate).
    if (!ConsentGate::Personalised()) return;
    const double revenue = *impression.revenue;
    using engine::services::AnalyticsParam;
    const std::vector<AnalyticsParam> common = {
        {"ad_platform", std::string("ironsource")}, {"ad_source", impression.network},
        {"ad_network", impression.network},         {"ad_format", impression.unit},
        {"currency", std::string("USD")},           {"value", revenue},
    };
    auto& analytics = engine::services::Platform::Analytics();
    analytics.LogEvent("ad_impression_mediation", common);
    analytics.LogEvent("ad_impression", common);
    const IPlayerState* progress = IPlayerState::Current();
    // The reported level is one above CurrentLevel: 4 is sent as 5, and without a player state it
    // is 1. The six common entries follow it, making seven.
    std::vector<AnalyticsParam> withLevel = {{"level", int64_t{(progress ? progress->CurrentLevel() : 0) + 1}}};
    withLevel.insert(withLevel.end(), common.begin(), common.end());
    analytics.LogEvent("ad_revenue_sdk", withLevel);
    engine::services::Platform::Attribution().TrackAdRevenue(
        {"ironsource_sdk", revenue, "USD", impression.network, impression.unit, impression.placement});
}
