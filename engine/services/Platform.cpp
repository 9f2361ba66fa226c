/*
 * Gives the game one access point per service and sends each call to the backend installed for the
 * current Engine, or to a built-in simulation when none is installed. The state sits in three
 * independent Engine extensions, each built the first time one of its accessors runs. Building the
 * first two also registers the frame hooks that drive their simulations, so those receive no
 * frames before that first access. The notification recorder is the exception to per-run state: it
 * comes from a process-wide map and is handed to later runs on the same data folder.
 */
#include "engine/services/Platform.h"

#include <filesystem>
#include <map>

#include "engine/Engine.h"
#include "engine/Device.h"
#include "engine/services/AdMediation.h"
#include "engine/services/Analytics.h"
#include "engine/services/AppOpenAds.h"
#include "engine/services/Consent.h"
#include "engine/services/Notifications.h"
#include "engine/services/Purchases.h"
#include "engine/services/RemoteConfig.h"
#include "engine/services/ServiceApp.h"
#include "engine/services/Leaderboard.h"
#include "engine/services/UrlOpener.h"

namespace engine::services {

namespace {

// Declared ahead because the constructor of Run calls it, while the definition needs nothing from
// Run.
std::shared_ptr<RecordingNotifications> DeviceNotifications(const std::filesystem::path& dataFolder);

// One set of services per Engine (an engine extension), so a new Engine is a
// new run of the application with fresh services.
struct Run {
    // The id is incremented before use, so the first run is 1 and never equals the 0 that a
    // RunScoped value starts with. The hooks capture this, so the object must stay at one address
    // for as long as the engine can call them.
    explicit Run(Engine& engine)
        : id(++lastRunId), device(&engine.device()), notificationsSim(DeviceNotifications(engine.dataFolder())) {
        engine.AddHook(FrameHook::Input, [this] { BeginFrame(); });
        engine.AddHook(FrameHook::Draw, [this] { EndFrame(); });
    }
    // The simulations are stepped even when a backend has replaced them, so scripted events still
    // come due. Notifications differ: just the one in force, backend or recorder, is asked to
    // deliver.
    void BeginFrame() {
        appSim->BeginFrame();
        adsSim->BeginFrame();
        analyticsSim->BeginFrame();
        (notifications ? *notifications : *notificationsSim).DeliverDue(device->clock().NowLocal());
        purchasesSim->BeginFrame();
    }
    // This can block the main thread, since a due fetch joins its worker before returning.
    void EndFrame() { remoteSim->EndFrame(); }

    static inline uint64_t lastRunId = 0;
    uint64_t id;
    // Must stay declared above purchasesSim, whose initializer reads it; members are initialized
    // in declaration order.
    Device* device;
    std::unique_ptr<SimulatedServiceApp> appSim = std::make_unique<SimulatedServiceApp>();
    std::unique_ptr<SimulatedAdMediation> adsSim = std::make_unique<SimulatedAdMediation>();
    std::unique_ptr<RecordingAnalytics> analyticsSim = std::make_unique<RecordingAnalytics>();
    std::unique_ptr<SimulatedRemoteConfig> remoteSim = std::make_unique<SimulatedRemoteConfig>();
    // The device keeps its notification schedule across runs (a restart on
    // the same data folder finds what the last run scheduled), as a phone does.
    std::shared_ptr<RecordingNotifications> notificationsSim;
    // In this and the other interface pointers, null means the simulation answers. Passing null to
    // the matching setter therefore brings the simulation back.
    std::shared_ptr<IServiceApp> app;
    std::shared_ptr<IAdMediation> ads;
    std::shared_ptr<IAnalyticsService> analytics;
    // Chosen separately from analytics although both fall back to the same recorder: replacing one
    // leaves the other recording.
    std::shared_ptr<IAttributionService> attribution;
    std::shared_ptr<IRemoteConfig> remote;
    std::shared_ptr<ILocalNotifications> notifications;
    std::unique_ptr<SimulatedPurchases> purchasesSim = std::make_unique<SimulatedPurchases>(device);
    std::shared_ptr<IPurchases> purchases;
};

std::shared_ptr<RecordingNotifications> DeviceNotifications(const std::filesystem::path& dataFolder) {
    // Entries are never removed, so a schedule lasts until the process ends. Paths are compared as
    // written, so "save" and "./save" would get separate schedules.
    static std::map<std::filesystem::path, std::shared_ptr<RecordingNotifications>> byDevice;
    // A reference into the map: a new folder inserts a null entry, and the assignment below then
    // fills that entry itself.
    std::shared_ptr<RecordingNotifications>& kept = byDevice[dataFolder];
    if (!kept) kept = std::make_shared<RecordingNotifications>();
    kept->SetLaunchData(std::nullopt);  // only the run a notification opened sees it
    return kept;
}

Run& Current() { return Engine::Current().Extension<Run>(); }

template <class I, class Sim>
I& Pick(const std::shared_ptr<I>& chosen, const std::unique_ptr<Sim>& sim) {
    if (chosen) return *chosen;
    return *sim;
}

}  // namespace

// Lets RunScoped test for an Engine before it asks for the run id, which needs one.
bool PlatformHasEngine() { return Engine::HasCurrent(); }

IServiceApp& Platform::App() { return Pick<IServiceApp>(Current().app, Current().appSim); }
IAdMediation& Platform::Ads() { return Pick<IAdMediation>(Current().ads, Current().adsSim); }
IAnalyticsService& Platform::Analytics() { return Pick<IAnalyticsService>(Current().analytics, Current().analyticsSim); }
IAttributionService& Platform::Attribution() {
    return Pick<IAttributionService>(Current().attribution, Current().analyticsSim);
}
IRemoteConfig& Platform::Remote() { return Pick<IRemoteConfig>(Current().remote, Current().remoteSim); }
// Written out because the recorder is held by a shared_ptr, which Pick does not accept.
ILocalNotifications& Platform::Notifications() {
    Run& run = Current();
    if (run.notifications) return *run.notifications;
    return *run.notificationsSim;
}

// The simulation accessors ignore any installed backend, so a script set here has no effect on
// what the game sees while one is in force.
SimulatedServiceApp& Platform::AppSim() { return *Current().appSim; }
SimulatedAdMediation& Platform::AdsSim() { return *Current().adsSim; }
RecordingAnalytics& Platform::AnalyticsSim() { return *Current().analyticsSim; }
SimulatedRemoteConfig& Platform::RemoteSim() { return *Current().remoteSim; }
RecordingNotifications& Platform::NotificationsSim() { return *Current().notificationsSim; }

// A replacement belongs to the current run; the next Engine starts with null pointers and must be
// given its backends again.
void Platform::SetApp(std::shared_ptr<IServiceApp> service) { Current().app = std::move(service); }
void Platform::SetAds(std::shared_ptr<IAdMediation> service) { Current().ads = std::move(service); }
void Platform::SetAnalytics(std::shared_ptr<IAnalyticsService> service) { Current().analytics = std::move(service); }
void Platform::SetAttribution(std::shared_ptr<IAttributionService> service) {
    Current().attribution = std::move(service);
}
void Platform::SetRemote(std::shared_ptr<IRemoteConfig> service) { Current().remote = std::move(service); }
void Platform::SetNotifications(std::shared_ptr<ILocalNotifications> service) {
    Current().notifications = std::move(service);
}

// The number is assigned when Run is first built, not when the Engine is. If the first Engine
// reads 1 and a second then reads 2, a RunScoped value stamped 1 sees the difference and returns
// to its initial value.
uint64_t Platform::RunId() { return Current().id; }

// ---- App-open ads and consent ------------------------------------------------
// Their own per-run extension, with its own frame-start hook, so a new Engine
// gets fresh simulations as with the other services.

namespace {

struct AppOpenAndConsentRun {
    explicit AppOpenAndConsentRun(Engine& engine) {
        // Registered when app-open ads or consent is first used, independently of the hooks of
        // Run.
        engine.AddHook(FrameHook::Input, [this] {
            appOpenSim->BeginFrame();
            consentSim->BeginFrame();
        });
    }
    std::unique_ptr<SimulatedAppOpenAds> appOpenSim = std::make_unique<SimulatedAppOpenAds>();
    std::unique_ptr<SimulatedConsent> consentSim = std::make_unique<SimulatedConsent>();
    std::shared_ptr<IAppOpenAds> appOpen;
    std::shared_ptr<IConsent> consent;
};

AppOpenAndConsentRun& CurrentAppOpenAndConsent() { return Engine::Current().Extension<AppOpenAndConsentRun>(); }

}  // namespace

IAppOpenAds& Platform::AppOpen() {
    auto& run = CurrentAppOpenAndConsent();
    return Pick<IAppOpenAds>(run.appOpen, run.appOpenSim);
}
SimulatedAppOpenAds& Platform::AppOpenSim() { return *CurrentAppOpenAndConsent().appOpenSim; }
void Platform::SetAppOpen(std::shared_ptr<IAppOpenAds> service) { CurrentAppOpenAndConsent().appOpen = std::move(service); }
IConsent& Platform::Consent() {
    auto& run = CurrentAppOpenAndConsent();
    return Pick<IConsent>(run.consent, run.consentSim);
}
SimulatedConsent& Platform::ConsentSim() { return *CurrentAppOpenAndConsent().consentSim; }
void Platform::SetConsent(std::shared_ptr<IConsent> service) { CurrentAppOpenAndConsent().consent = std::move(service); }
// Links and the games service live in an engine extension of their own, so
// they start fresh with each run as the other services do.
namespace {
// Needs no frame hook: the leaderboard simulation receives the main-thread queue directly when it
// is built.
struct LinkServices {
    explicit LinkServices(Engine& engine) : leaderboardSim(std::make_unique<SimulatedLeaderboard>(engine.mainThread())) {}
    std::unique_ptr<RecordingUrlOpener> linksSim = std::make_unique<RecordingUrlOpener>();
    std::unique_ptr<SimulatedLeaderboard> leaderboardSim;
    std::shared_ptr<IUrlOpener> links;
    std::shared_ptr<ILeaderboard> leaderboard;
};
LinkServices& CurrentLinks() { return Engine::Current().Extension<LinkServices>(); }
}  // namespace

IUrlOpener& Platform::Links() { return Pick<IUrlOpener>(CurrentLinks().links, CurrentLinks().linksSim); }
RecordingUrlOpener& Platform::LinksSim() { return *CurrentLinks().linksSim; }
void Platform::SetLinks(std::shared_ptr<IUrlOpener> service) { CurrentLinks().links = std::move(service); }
ILeaderboard& Platform::Leaderboard() {
    return Pick<ILeaderboard>(CurrentLinks().leaderboard, CurrentLinks().leaderboardSim);
}
SimulatedLeaderboard& Platform::LeaderboardSim() { return *CurrentLinks().leaderboardSim; }
void Platform::SetLeaderboard(std::shared_ptr<ILeaderboard> service) {
    CurrentLinks().leaderboard = std::move(service);
}
// Purchases belong to Run, so their answers are queued by its frame-start hook, after the other
// services it steps.
IPurchases& Platform::Purchases() { return Pick<IPurchases>(Current().purchases, Current().purchasesSim); }
SimulatedPurchases& Platform::PurchasesSim() { return *Current().purchasesSim; }
void Platform::SetPurchases(std::shared_ptr<IPurchases> service) { Current().purchases = std::move(service); }

}  // namespace engine::services
