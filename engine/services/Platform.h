#pragma once
// The platform services the game talks to: the service application (the
// dependency check shared by analytics and remote configuration), ad
// mediation, analytics, attribution and remote configuration. One set per
// run of the application, that is per Engine (an engine extension made on
// first use): a simulated restart (a new Engine on the same data folder)
// restarts the services with fresh headless simulations, except the local
// notifications, which the device keeps per data folder across runs. Main thread only;
// needs a current Engine.
//
// Frame points (registered as engine frame hooks at the start of a run):
//   frame start (Input hook): every simulation hands the events that are due
//     to the main-thread queue, so they reach the game at the queue point of
//     that frame, never inside the call that caused them; local
//     notifications that came due on the device clock are shown;
//   frame end (Draw hook): a remote fetch that is due completes on a real
//     worker thread, which is joined before the hook returns, so the game's
//     main-thread code sees the result from the next frame on.
//
// Tests script the simulations through the `...Sim()` accessors; a desktop
// backend replaces a service through `Set...` (the simulation stays for
// scripting but is no longer called).
#include <cstdint>
#include <memory>

namespace engine::services {

class IServiceApp;
class IAdMediation;
class IAnalyticsService;
class IAttributionService;
class IRemoteConfig;
class ILocalNotifications;
class RecordingNotifications;
class SimulatedServiceApp;
class SimulatedAdMediation;
class RecordingAnalytics;
class SimulatedRemoteConfig;
class IAppOpenAds;
class SimulatedAppOpenAds;
class IConsent;
class SimulatedConsent;

class Platform {
public:
    Platform() = delete;

    static IServiceApp& App();
    static IAdMediation& Ads();
    static IAnalyticsService& Analytics();
    static IAttributionService& Attribution();
    static IRemoteConfig& Remote();
    static ILocalNotifications& Notifications();

    static SimulatedServiceApp& AppSim();
    static SimulatedAdMediation& AdsSim();
    // One recorder serves both analytics and attribution.
    static RecordingAnalytics& AnalyticsSim();
    static SimulatedRemoteConfig& RemoteSim();
    static RecordingNotifications& NotificationsSim();

    // Replace a service for the rest of this run (desktop backends).
    static void SetApp(std::shared_ptr<IServiceApp> service);
    static void SetAds(std::shared_ptr<IAdMediation> service);
    static void SetAnalytics(std::shared_ptr<IAnalyticsService> service);
    static void SetAttribution(std::shared_ptr<IAttributionService> service);
    static void SetRemote(std::shared_ptr<IRemoteConfig> service);
    static void SetNotifications(std::shared_ptr<ILocalNotifications> service);

    // Links opened outside the game and the games service (UrlOpener.h,
    // Leaderboard.h): a recording opener and a simulated service until a
    // backend replaces them.
    static class IUrlOpener& Links();
    static class RecordingUrlOpener& LinksSim();
    static void SetLinks(std::shared_ptr<IUrlOpener> service);
    static class ILeaderboard& Leaderboard();
    static class SimulatedLeaderboard& LeaderboardSim();
    static void SetLeaderboard(std::shared_ptr<ILeaderboard> service);

    // Number of the current run; grows by one with each new Engine seen.
    // Class-wide game state that must start fresh with each run keys on it
    // (see RunScoped).
    static uint64_t RunId();

    // The in-app review service (Review.h; defined there). The desktop has
    // none: the simulation answers with an error unless a test scripts it.
    static class IReviewService& Review();
    static class SimulatedReview& ReviewSim();
    static void SetReview(std::shared_ptr<class IReviewService> service);
    // App-open ads and consent: the same pattern (a headless simulation per
    // run, replaced by `Set...`; their answers come at the queue point).
    static IAppOpenAds& AppOpen();
    static SimulatedAppOpenAds& AppOpenSim();
    static void SetAppOpen(std::shared_ptr<IAppOpenAds> service);
    static IConsent& Consent();
    static SimulatedConsent& ConsentSim();
    static void SetConsent(std::shared_ptr<IConsent> service);
    // Store purchases (Purchases.h); the simulation is the local form.
    static class IPurchases& Purchases();
    static class SimulatedPurchases& PurchasesSim();
    static void SetPurchases(std::shared_ptr<class IPurchases> service);
};

// A class-wide value that starts from its initial value again with each run
// of the application (each new Engine), as a process's statics would. Read
// and written on the main thread; outside any Engine it keeps its value.
template <class T>
class RunScoped {
public:
    RunScoped() = default;
    RunScoped(T initial) : initial_(initial), value_(initial) {}  // NOLINT: reads as the plain value
    RunScoped& operator=(T v) {
        Fresh() = std::move(v);
        return *this;
    }
    operator const T&() const { return Fresh(); }  // NOLINT
    T& get() { return Fresh(); }
    const T& get() const { return Fresh(); }
    T* operator->() { return &Fresh(); }

private:
    T& Fresh() const;
    T initial_{};
    mutable T value_{};
    mutable uint64_t run_ = 0;
};

bool PlatformHasEngine();

template <class T>
T& RunScoped<T>::Fresh() const {
    if (PlatformHasEngine()) {
        const uint64_t run = Platform::RunId();
        if (run != run_) {
            value_ = initial_;
            run_ = run;
        }
    }
    return value_;
}

}  // namespace engine::services
