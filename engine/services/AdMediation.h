#pragma once
// The ad mediation service: one banner, interstitials and rewarded ads.
// Every event of the service reaches the handlers set with `SetEvents` on
// the main thread, at the queue point of a frame, never inside the call that
// caused it. Timings of a shown ad (its length, the reward event) run on
// real time, so an ad plays out while the game's time scale is 0.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/ScriptedTimeline.h"

namespace engine::services {

enum class BannerSide { Top, Bottom };

// Revenue of one impression, when the network reports one.
struct AdImpression {
    std::optional<double> revenue;
    std::string network;
    std::string unit;  // "banner", "interstitial", "rewarded_video"
    std::string placement;
};

// Handlers of the service's events; an empty one is skipped.
struct AdMediationEvents {
    std::function<void()> started;
    std::function<void()> bannerLoaded, bannerLoadFailed, bannerClicked;
    std::function<void()> interstitialReady, interstitialLoadFailed, interstitialOpened, interstitialShowFailed,
        interstitialClicked, interstitialClosed;
    std::function<void()> rewardedOpened, rewardedClosed, rewarded, rewardedShowFailed, rewardedClicked;
    std::function<void(const AdImpression&)> impression;
};

class IAdMediation {
public:
    virtual ~IAdMediation() = default;
    // Replaces the handlers; events already due go to the new ones.
    virtual void SetEvents(AdMediationEvents events) = 0;
    virtual void SetUserId(std::string userId) = 0;
    // Whether ads may be personalised (the user's consent); set before Start.
    virtual void SetPersonalisedAds(bool personalised) = 0;
    // Starts the service for the three ad kinds; `started` follows once.
    virtual void Start(std::string appKey) = 0;
    virtual void SetPaused(bool paused) = 0;
    // Lets the service follow the device's network state (reloads on return).
    virtual void WatchNetworkState() = 0;
    // Starts the ad-quality part of the service with the same app key.
    virtual void StartAdQuality(std::string appKey) = 0;

    virtual void LoadBanner(BannerSide side) = 0;
    virtual void DisplayBanner() = 0;
    virtual void HideBanner() = 0;
    virtual void DestroyBanner() = 0;

    virtual void LoadInterstitial() = 0;
    virtual bool IsInterstitialReady() const = 0;
    virtual void ShowInterstitial() = 0;

    virtual bool IsRewardedAvailable() const = 0;
    virtual void ShowRewarded() = 0;
};

// How one requested load ends, after `latency` seconds of real time.
struct AdLoadScript {
    bool succeeds = true;
    double latency = 0;
};

// When the reward event of a rewarded ad comes, relative to its close.
enum class RewardTiming { BeforeClose, AfterClose, Never };

// How one shown ad plays out. `opens` false: the show fails at once (the
// show-failed event at the next queue point). Otherwise the ad opens at
// once and closes `length` seconds of real time later; a rewarded ad's
// reward event comes just before the close, `rewardAfterClose` seconds after
// it, or never; clicks come halfway through.
struct AdShowScript {
    bool opens = true;
    double length = 3;
    RewardTiming reward = RewardTiming::BeforeClose;
    double rewardAfterClose = 0;
    int clicks = 0;
    std::optional<double> revenue;
};

// Headless form. Without a script: the start completes at the next queue
// point, every load succeeds at once, a rewarded ad is always available and
// every ad opens and plays 3 s with its reward before the close. Scripts are
// used in the order given, one per load or show; the defaults follow them.
class SimulatedAdMediation : public IAdMediation {
public:
    void SetEvents(AdMediationEvents events) override;
    void SetUserId(std::string userId) override;
    void SetPersonalisedAds(bool personalised) override;
    void Start(std::string appKey) override;
    void SetPaused(bool paused) override;
    void WatchNetworkState() override;
    void StartAdQuality(std::string appKey) override;
    void LoadBanner(BannerSide side) override;
    void DisplayBanner() override;
    void HideBanner() override;
    void DestroyBanner() override;
    void LoadInterstitial() override;
    bool IsInterstitialReady() const override { return interstitialReady_; }
    void ShowInterstitial() override;
    bool IsRewardedAvailable() const override { return started_ && rewardedAvailable_; }
    void ShowRewarded() override;

    // Scripts.
    void SetStartLatency(double seconds) { startLatency_ = seconds; }
    void SetStartNeverCompletes(bool never) { startNever_ = never; }
    void ScriptBannerLoad(AdLoadScript s) { bannerLoads_.push_back(s); }
    void ScriptInterstitialLoad(AdLoadScript s) { interstitialLoads_.push_back(s); }
    void ScriptInterstitialShow(AdShowScript s) { interstitialShows_.push_back(s); }
    void ScriptRewardedShow(AdShowScript s) { rewardedShows_.push_back(s); }
    void SetDefaultInterstitialLoad(AdLoadScript s) { defaultLoad_ = s; }
    void SetDefaultShow(AdShowScript s) { defaultShow_ = s; }
    void SetRewardedAvailable(bool available) { rewardedAvailable_ = available; }

    // What the game did.
    bool started() const { return started_; }
    const std::string& appKey() const { return appKey_; }
    const std::string& userId() const { return userId_; }
    bool personalisedAds() const { return personalisedAds_; }
    bool paused() const { return paused_; }
    bool bannerLoaded() const { return bannerLoaded_; }
    bool bannerDisplayed() const { return bannerDisplayed_; }
    // On screen: loaded and displayed.
    bool bannerVisible() const { return bannerLoaded_ && bannerDisplayed_; }
    std::optional<BannerSide> bannerSide() const { return bannerSide_; }
    // Every call in order: "Start", "SetUserId", "StartAdQuality",
    // "WatchNetworkState", "LoadBanner(Top)", "LoadBanner(Bottom)",
    // "DisplayBanner", "HideBanner", "DestroyBanner",
    // "LoadInterstitial", "ShowInterstitial", "ShowRewarded", "SetPaused(true)",
    // "SetPersonalisedAds(false)"...
    const std::vector<std::string>& calls() const { return calls_; }
    int CountCalls(const std::string& call) const;
    // Real time at which the last shown ad of each kind closed (or failed).
    std::optional<double> lastInterstitialEnd() const { return lastInterstitialEnd_; }
    std::optional<double> lastRewardedEnd() const { return lastRewardedEnd_; }

    // Frame start: hands the events that are due to the main-thread queue.
    void BeginFrame() { timeline_.BeginFrame(); }

private:
    using Handler = std::function<void()> AdMediationEvents::*;
    void At(double time, std::function<void()> action) { timeline_.At(time, std::move(action)); }
    void Fire(Handler handler);
    void AtFire(double time, Handler handler);
    double Now() const { return ScriptedTimeline::Now(); }
    AdShowScript NextShow(std::deque<AdShowScript>& scripts);
    void PlayShow(bool rewarded);

    AdMediationEvents events_;
    ScriptedTimeline timeline_;

    double startLatency_ = 0;
    bool startNever_ = false;
    std::deque<AdLoadScript> bannerLoads_, interstitialLoads_;
    std::deque<AdShowScript> interstitialShows_, rewardedShows_;
    AdLoadScript defaultLoad_;
    AdShowScript defaultShow_;
    bool rewardedAvailable_ = true;

    bool startRequested_ = false;
    bool started_ = false;
    std::string appKey_, userId_;
    bool paused_ = false;
    bool personalisedAds_ = true;
    bool bannerLoaded_ = false;
    bool bannerDisplayed_ = false;
    uint64_t bannerGeneration_ = 0;  // a destroyed banner's pending load is dropped
    std::optional<BannerSide> bannerSide_;
    bool interstitialReady_ = false;
    bool interstitialLoading_ = false;
    std::optional<double> lastInterstitialEnd_, lastRewardedEnd_;
    std::vector<std::string> calls_;
};

}  // namespace engine::services
