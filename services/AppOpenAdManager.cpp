/*
 * Runs app-open ads as a loop of load, show and reload, and keeps the start-day count that tags
 * their events. OnFirstFrame counts the day, opens the splash window, copies the unit ids and
 * queues the service start behind the consent decision. LoadAdInternal and OnLoaded then pass
 * control back and forth until an id yields an ad, which is shown at once within the window or
 * kept in ads_open for the next focus. The handlers attached before a show restore the game and
 * start the next load. loading_ stays true from StartLoading until an ad arrives or the id list
 * proves empty.
 */
#include "services/AppOpenAdManager.h"

#include <algorithm>
#include <cmath>

#include "engine/Device.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Sound.h"
#include "engine/services/Analytics.h"
#include "engine/services/AppOpenAds.h"
#include "engine/services/Platform.h"
#include "framework/core/PlayerState.h"
#include "services/API.h"
#include "services/BrelvoSettings.h"
#include "services/ConsentGate.h"
#include "services/GameTool/FirebaseServices/FirebaseRemote.h"
#include "services/TrackingManager.h"

namespace {

using Brelvo::Analytics::TrackingManager;

constexpr const char* kPlayDayKey = "CurrentPlayDay";
constexpr const char* kCohortDayKey = "CurrentCohortDay";
// The day events stop after the eighth day with a start.
constexpr int kLastTaggedCohortDay = 7;

engine::Engine& Eng() { return engine::Engine::Current(); }

void Track(const std::string& name) {
    if (TrackingManager::Exists()) TrackingManager::Instance()->TrackEvent(name);
}

}  // namespace

// The text doubles as an event name and as the stem of others, such as app_open_ads_loadfailed.
// Values other than app_open_resume give app_open_ads.
const char* AppOpenAdManager::PlacementName(AppOpenPlacement placement) {
    return placement == AppOpenPlacement::app_open_resume ? "app_open_resume" : "app_open_ads";
}

// ---- Day count -----------------------------------------------------------------

int AppOpenAdManager::CurrentPlayDay() { return Eng().preferences().GetInt(kPlayDayKey, -1); }
void AppOpenAdManager::SetCurrentPlayDay(int day) { Eng().preferences().SetInt(kPlayDayKey, day); }
// The default of -1 makes the first counted day 0, since CountStartDay adds one before storing.
int AppOpenAdManager::CurrentCohortDay() { return Eng().preferences().GetInt(kCohortDayKey, -1); }
void AppOpenAdManager::SetCurrentCohortDay(int day) { Eng().preferences().SetInt(kCohortDayKey, day); }

void AppOpenAdManager::CountStartDay() {
    // Whole local calendar days since year 1: grows by one each day, also
    // across the turn of a year.
    const int today = static_cast<int>(Eng().device().clock().NowLocal().DayNumber());
    // Only a later day counts, so a second start on the same day or a clock set back changes
    // nothing. Days without a start are not counted: starts on days 1000 and 1003 give cohort days
    // 0 and 1.
    if (CurrentPlayDay() < today) {
        SetCurrentCohortDay(CurrentCohortDay() + 1);
        SetCurrentPlayDay(today);
    }
}

double AppOpenAdManager::RetryWait(int failedPasses) {
    const int doublings = std::clamp(failedPasses - 1, 0, 16);
    return std::min(kMaxRetryWait, kFirstRetryWait * std::pow(2.0, doublings));
}

// ---- Start -----------------------------------------------------------------------

void AppOpenAdManager::OnFirstFrame() {
    CountStartDay();
    // Started ahead of the early returns below, so splAdsShowed turns true after the window even
    // when there is no facade or no settings.
    StartSequence("LimitSplAdsTime", LimitSplAdsTime());
    if (!API::Exists()) {
        engine::Log::Warning("AppOpenAdManager: no services facade, no app-open ads");
        return;
    }
    brelvoSettings = API::Instance()->GetBrelvoSettings();
    if (!brelvoSettings) return;
    // Only the first group counts, whatever its placement; an empty id is
    // the committed asset's placeholder, not a unit.
    adsIds.clear();
    if (!brelvoSettings->admobAppOpenID.empty())
        for (const std::string& id : brelvoSettings->admobAppOpenID.front().adsIds)
            if (!id.empty()) adsIds.push_back(id);
    if (brelvoSettings->mediationType != MediationType::Admob) {
        // The consent decision and the service start can both answer later, so each callback
        // checks again that the component still exists.
        engine::Ref<AppOpenAdManager> self(this);
        ConsentGate::WhenDecided(self, [self] {
            if (!self) return;
            if (!ConsentGate::AdsAllowed()) {
                engine::Log::Warning("AppOpenAdManager: no consent answer, no app-open ads");
                return;
            }
            engine::services::Platform::AppOpen().Start([self] {
                if (self) self->StartLoading();
            });
        });
    }
    foregroundHooked_ = true;
}

void AppOpenAdManager::OnAppFocus(bool focused) {
    if (focused && foregroundHooked_) ShowAdIfAvailable();
}

engine::Sequence AppOpenAdManager::LimitSplAdsTime() {
    // Real time, so a paused or slowed game does not stretch the window.
    co_await engine::Wait::RealSeconds(5);
    engine::Log::Info("AppOpenAdManager: splAdsShowed true on limit");
    splAdsShowed = true;
}

// ---- Loading ---------------------------------------------------------------------

void AppOpenAdManager::LoadAd() {
    if (loading_ || ads_open) return;  // one ad at a time
    StartLoading();
}

// Skips the checks of LoadAd, so callers must have no load running. The flag is set before the
// sequence starts, which makes LoadAd refuse during the retry pause as well.
void AppOpenAdManager::StartLoading() {
    loading_ = true;
    StartSequence("LoadAdInternal", LoadAdInternal());
}

engine::Sequence AppOpenAdManager::LoadAdInternal() {
    if (API::IsRemoveAds()) co_await engine::Wait::Frames(1);
    // An empty list must end here: the clamp below would get an upper bound of -1, below its lower
    // bound. Clearing loading_ lets a later LoadAd try again.
    if (adsIds.empty()) {
        engine::Log::Warning("AppOpenAdManager: no app-open ad unit ids in the settings");
        loading_ = false;
        co_return;
    }
    const std::string placement = PlacementName(appOpenPlacement);
    // Reached when the last id has failed. With two ids, failures move the index from 0 to 1 to 2;
    // 2 is past the end, so the index returns to 0, the pass is counted and the wait comes before
    // id 0 is asked again.
    if (indexAdsOpen >= static_cast<int>(adsIds.size())) {
        engine::Log::Info("AppOpenAdManager: No ads found for placement: " + placement);
        indexAdsOpen = 0;
        ++failedPasses_;
        co_await engine::Wait::RealSeconds(RetryWait(failedPasses_));
    }
    indexAdsOpen = std::clamp(indexAdsOpen, 0, static_cast<int>(adsIds.size()) - 1);
    engine::Log::Info("AppOpenAdManager: Requesting ad:" + std::string(PlacementName(appOpenPlacement)));
    engine::services::AppOpenRequest request;
    // Read for each request, so a changed consent answer applies from the next load on.
    request.personalised = ConsentGate::Personalised();
    engine::Ref<AppOpenAdManager> self(this);
    engine::services::Platform::AppOpen().Load(adsIds[static_cast<size_t>(indexAdsOpen)], request,
                                               [self](engine::services::AppOpenLoadResult result) {
                                                   if (self) self->OnLoaded(result);
                                               });
}

void AppOpenAdManager::OnLoaded(const engine::services::AppOpenLoadResult& result) {
    const std::string placement = PlacementName(appOpenPlacement);
    if (!result.ad) {
        Track(placement + "_loadfailed");
        engine::Log::Info("AppOpenAdManager: Failed to load the ad " + placement + ". (reason: " + result.error + ")");
        // loading_ is still true here, so the sequence is started directly for the next id. It
        // also handles the step past the end of the list.
        ++indexAdsOpen;
        StartSequence("LoadAdInternal", LoadAdInternal());
        return;
    }
    engine::Log::Info("AppOpenAdManager: Load ads successfully - placement: " + placement);
    ads_open = result.ad;
    indexAdsOpen = 0;
    failedPasses_ = 0;
    loading_ = false;
    if (!splAdsShowed) {
        // Loaded within the splash window: this is the splash ad.
        Track(placement + "_loaded");
        // Set before the show attempt and whatever its outcome. If ShowAdIfAvailable declines, the
        // ad stays in ads_open for a later return to the foreground.
        splAdsShowed = true;
        ShowAdIfAvailable();
    }
}

// ---- Showing ---------------------------------------------------------------------

void AppOpenAdManager::ShowAdIfAvailable() {
    const double now = Eng().clock().time();
    // lastTimeAdShowed starts at -10, so at game time 0 the difference is exactly 10 and the
    // splash ad passes. After a show at 30 s, the next is possible from 40 s. Scaled time stands
    // still while an ad holds the time scale at 0, so the gap counts time in play.
    if (now - lastTimeAdShowed < kShowGap || API::IsRemoveAds() || !ads_open) return;
    if (API::IsEditor()) {
        ShowTestModeAd();
        return;
    }
    // The handlers go on before Show, so the opened event that pauses the game cannot be missed.
    AttachHandlers();
    const std::string placement = PlacementName(appOpenPlacement);
    Track(placement);
    const int cohortDay = CurrentCohortDay();
    if (cohortDay <= kLastTaggedCohortDay) Track(placement + "_d" + std::to_string(cohortDay));
    lastTimeAdShowed = static_cast<float>(now);
    ads_open->Show();
}

void AppOpenAdManager::ShowTestModeAd() {
    // The facade's test panel stands for the ad in the desktop editor's test
    // mode; without a facade nothing shows.
    if (!API::Exists()) return;
    API::Instance()->ShowAdsFake(AnalyticID::AdsType::app_open, API::ResultCallback{});
}

void AppOpenAdManager::AttachHandlers() {
    engine::Ref<AppOpenAdManager> self(this);
    engine::services::AppOpenAdEvents events;
    events.opened = [self] {
        if (!self) return;
        engine::Clock& clock = Eng().clock();
        // The scale must be saved before it is set to 0, or the game would stay frozen after the
        // ad.
        self->timeScaleBeforAds = clock.timeScale();
        self->adOnScreen_ = true;
        clock.SetTimeScale(0);
        Eng().audio().SetListenerVolume(0);
        if (TrackingManager::Exists())
            TrackingManager::Instance()->ShowAdsEvent(static_cast<int>(AnalyticID::AdsType::app_open));
        Track("AppOpen_Impression");
    };
    events.clicked = [self] {
        if (self) Track("AppOpen_Clicked");
    };
    events.paid = [self](int64_t micros, const std::string& currency) {
        if (self) self->OnPaid(micros, currency);
    };
    events.closed = [self] {
        if (!self) return;
        self->RestoreAfterAd();
        self->ads_open.reset();
        self->StartLoading();
        // Every ad after the first is reported as a resume ad.
        if (self->appOpenPlacement == AppOpenPlacement::app_open_ads)
            self->appOpenPlacement = AppOpenPlacement::app_open_resume;
    };
    // The placement is kept, so if the very first ad fails to show, its replacement still reports
    // as app_open_ads. lastTimeAdShowed keeps the time of the attempt, so the gap applies after a
    // failure too.
    events.failedToShow = [self](const std::string& message) {
        if (!self) return;
        self->RestoreAfterAd();
        engine::Log::Info("AppOpenAdManager: Failed to present the ad (reason: " + message + ")");
        self->ads_open.reset();
        self->StartLoading();
    };
    ads_open->SetEvents(std::move(events));
}

void AppOpenAdManager::RestoreAfterAd() {
    // Only what the opened ad changed: a show that failed before opening
    // leaves a paused game paused.
    if (!adOnScreen_) return;
    // Cleared first, so a second end event for the same ad cannot overwrite a time scale the game
    // has set since.
    adOnScreen_ = false;
    Eng().clock().SetTimeScale(timeScaleBeforAds);
    Eng().audio().SetListenerVolume(1);
}

void AppOpenAdManager::OnPaid(int64_t valueMicros, const std::string& currency) {
    // Revenue reports are tracking: none without consent.
    if (!ConsentGate::Personalised()) return;
    // The value comes in millionths of the currency unit: 12,500 becomes 0.0125.
    const double revenue = static_cast<double>(valueMicros) / 1'000'000.0;
    const std::string placement = PlacementName(appOpenPlacement);
    engine::services::Platform::Attribution().TrackAdRevenue({"admob_sdk", revenue, currency, "admob", "app_open", placement});
    // The attribution report above needs consent alone; the analytics events below also need
    // Firebase to have finished its start.
    if (!Brelvo::FirebaseService::FirebaseRemote::IsFirebaseInitCompleted) return;
    using engine::services::AnalyticsParam;
    // The analytics currency is always USD, whatever the ad reports.
    const std::vector<AnalyticsParam> common = {
        {"ad_platform", std::string("admob")}, {"ad_source", std::string("admob")},
        {"ad_network", std::string("admob")},  {"ad_format", std::string("app_open")},
        {"currency", std::string("USD")},      {"value", revenue},
    };
    auto& analytics = engine::services::Platform::Analytics();
    analytics.LogEvent("ad_impression", common);
    analytics.LogEvent("ad_impression_admob", common);
    const IPlayerState* progress = IPlayerState::Current();
    // The reported level is the player state's value plus one; without a player state it is 1.
    std::vector<AnalyticsParam> withLevel = {{"level", int64_t{(progress ? progress->CurrentLevel() : 0) + 1}}};
    withLevel.insert(withLevel.end(), common.begin(), common.end());
    withLevel.push_back({"placement", placement});
    analytics.LogEvent("ad_revenue_sdk", withLevel);
}
