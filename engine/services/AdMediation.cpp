/*
 * Simulates an ad service by turning calls into events on a real-time timeline. Service calls are
 * logged by name, then change state at once or schedule a closure that updates the state and fires
 * a handler. Loads do nothing until the start has completed. Loads and shows take the next script
 * from their queue, or the default when it is empty.
 */
#include "engine/services/AdMediation.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/MainThreadQueue.h"

namespace engine::services {

void SimulatedAdMediation::Fire(Handler handler) {
    // Looked up at delivery, so handlers set after the cause still get it.
    if (const auto& fn = events_.*handler) fn();
}

void SimulatedAdMediation::AtFire(double time, Handler handler) {
    At(time, [this, handler] { Fire(handler); });
}

// Matches the whole logged string, so "LoadBanner" counts nothing while "LoadBanner(Top)" does.
int SimulatedAdMediation::CountCalls(const std::string& call) const {
    return static_cast<int>(std::ranges::count(calls_, call));
}

void SimulatedAdMediation::SetEvents(AdMediationEvents events) { events_ = std::move(events); }

void SimulatedAdMediation::SetUserId(std::string userId) {
    calls_.push_back("SetUserId");
    userId_ = std::move(userId);
}

void SimulatedAdMediation::Start(std::string appKey) {
    calls_.push_back("Start");
    // A repeated call is still logged, but the first key stays and no second `started` event is
    // scheduled.
    if (startRequested_) return;  // the service starts once
    startRequested_ = true;
    appKey_ = std::move(appKey);
    if (startNever_) return;
    At(Now() + startLatency_, [this] {
        // State changes before the event, so a `started` handler can request loads straight away.
        started_ = true;
        Fire(&AdMediationEvents::started);
    });
}

void SimulatedAdMediation::SetPersonalisedAds(bool personalised) {
    calls_.push_back(personalised ? "SetPersonalisedAds(true)" : "SetPersonalisedAds(false)");
    personalisedAds_ = personalised;
}

void SimulatedAdMediation::SetPaused(bool paused) {
    calls_.push_back(paused ? "SetPaused(true)" : "SetPaused(false)");
    paused_ = paused;
}

void SimulatedAdMediation::WatchNetworkState() { calls_.push_back("WatchNetworkState"); }

void SimulatedAdMediation::StartAdQuality(std::string) { calls_.push_back("StartAdQuality"); }

void SimulatedAdMediation::LoadBanner(BannerSide side) {
    calls_.push_back(side == BannerSide::Top ? "LoadBanner(Top)" : "LoadBanner(Bottom)");
    // A load before the start completes gives no event and uses up no script.
    if (!started_) return;
    bannerSide_ = side;
    AdLoadScript script = defaultLoad_;
    if (!bannerLoads_.empty()) {
        script = bannerLoads_.front();
        bannerLoads_.pop_front();
    }
    // Remembers which banner this load belongs to. If it was requested at generation 0 and
    // DestroyBanner has since raised the count to 1, the closure returns without touching state or
    // firing an event.
    const uint64_t generation = bannerGeneration_;
    At(Now() + script.latency, [this, script, generation] {
        if (generation != bannerGeneration_) return;
        bannerLoaded_ = script.succeeds;
        Fire(script.succeeds ? &AdMediationEvents::bannerLoaded : &AdMediationEvents::bannerLoadFailed);
    });
}

void SimulatedAdMediation::DisplayBanner() {
    calls_.push_back("DisplayBanner");
    // Independent of loading: a banner displayed before its load ends becomes visible once the
    // load succeeds.
    bannerDisplayed_ = true;
}

void SimulatedAdMediation::HideBanner() {
    calls_.push_back("HideBanner");
    bannerDisplayed_ = false;
}

void SimulatedAdMediation::DestroyBanner() {
    calls_.push_back("DestroyBanner");
    ++bannerGeneration_;
    bannerLoaded_ = false;
    bannerDisplayed_ = false;
    bannerSide_.reset();
}

void SimulatedAdMediation::LoadInterstitial() {
    calls_.push_back("LoadInterstitial");
    // Only one interstitial is held at a time. A request while one is loading or ready is logged,
    // but brings no event and leaves the scripts alone.
    if (!started_ || interstitialLoading_ || interstitialReady_) return;
    interstitialLoading_ = true;
    AdLoadScript script = defaultLoad_;
    if (!interstitialLoads_.empty()) {
        script = interstitialLoads_.front();
        interstitialLoads_.pop_front();
    }
    At(Now() + script.latency, [this, script] {
        // Cleared before the event fires, otherwise a retry from the load-failed handler would be
        // turned away as still loading.
        interstitialLoading_ = false;
        interstitialReady_ = script.succeeds;
        Fire(script.succeeds ? &AdMediationEvents::interstitialReady : &AdMediationEvents::interstitialLoadFailed);
    });
}

AdShowScript SimulatedAdMediation::NextShow(std::deque<AdShowScript>& scripts) {
    if (scripts.empty()) return defaultShow_;
    AdShowScript s = scripts.front();
    scripts.pop_front();
    return s;
}

void SimulatedAdMediation::ShowInterstitial() {
    calls_.push_back("ShowInterstitial");
    PlayShow(false);
}

void SimulatedAdMediation::ShowRewarded() {
    calls_.push_back("ShowRewarded");
    PlayShow(true);
}

// Schedules the whole course of one ad up front. With a length of 3 s starting at 10, it opens at
// 10, clicks come at 11.5 and it closes at 13; a reward set for 2 s after the close comes at 15.
void SimulatedAdMediation::PlayShow(bool rewarded) {
    const double now = Now();
    // Must be read before the interstitial is marked used below. The script is taken even when
    // nothing is ready, so a failed show also consumes one.
    const bool ready = rewarded ? IsRewardedAvailable() : interstitialReady_;
    AdShowScript script = NextShow(rewarded ? rewardedShows_ : interstitialShows_);
    // Refers to a member, not a local, so the closures below can still write through it after this
    // method returns.
    auto& end = rewarded ? lastRewardedEnd_ : lastInterstitialEnd_;
    if (!rewarded) interstitialReady_ = false;  // a shown interstitial is used up
    if (!ready || !script.opens) {
        At(now, [this, rewarded, &end] {
            end = Now();
            Fire(rewarded ? &AdMediationEvents::rewardedShowFailed : &AdMediationEvents::interstitialShowFailed);
        });
        return;
    }
    const double close = now + script.length;
    AtFire(now, rewarded ? &AdMediationEvents::rewardedOpened : &AdMediationEvents::interstitialOpened);
    // Tests whether a value is present, not its amount: a revenue of 0 still reports an
    // impression.
    if (script.revenue) {
        AdImpression impression{script.revenue, "simulated", rewarded ? "rewarded_video" : "interstitial", ""};
        At(now, [this, impression] {
            if (events_.impression) events_.impression(impression);
        });
    }
    for (int i = 0; i < script.clicks; ++i)
        AtFire(now + script.length / 2, rewarded ? &AdMediationEvents::rewardedClicked : &AdMediationEvents::interstitialClicked);
    // Shares its time with the close, so it is scheduled first to come before it.
    if (rewarded && script.reward == RewardTiming::BeforeClose) AtFire(close, &AdMediationEvents::rewarded);
    At(close, [this, rewarded, &end] {
        // Stored before the event, so a close handler already sees the new end time.
        end = Now();
        Fire(rewarded ? &AdMediationEvents::rewardedClosed : &AdMediationEvents::interstitialClosed);
    });
    if (rewarded && script.reward == RewardTiming::AfterClose)
        AtFire(close + script.rewardAfterClose, &AdMediationEvents::rewarded);
}

}  // namespace engine::services
