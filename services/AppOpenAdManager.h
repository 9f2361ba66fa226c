#pragma once
// The app-open ads: one full-screen ad at start-up when it loads within the
// first 5 s of real time (the splash ad), and afterwards one each time the
// application comes back to the foreground (the focus query of the input
// layer, delivered as OnAppFocus). It also counts the days on which the game
// was started ("CurrentPlayDay", "CurrentCohortDay" in the preferences), which
// tag its analytics events.
//
// First frame: the day count; the settings asset (through the facade; none:
// nothing is ever loaded or shown); the unit ids of the settings' first
// app-open group; unless the settings' mediation is Admob, the app-open
// service starts once the consent question is settled (ConsentGate), and its
// start begins the loading; the 5 s splash window (`LimitSplAdsTime`).
//
// Loading (`LoadAdInternal`) tries the unit ids in turn, one load at a time.
// A failure moves to the next id; after the last id the list starts over,
// 0.2 s of real time later on the first pass, then twice as long per further
// failed pass up to 60 s, so an offline start does not retry many times a
// second; a load success resets the wait to 0.2 s. Unit ids reach the log
// only masked.
//
// Showing needs 10 s of scaled game time since the last show, ads not removed
// and a loaded ad. While the ad is on screen the time scale is 0 and the
// listener silent; its close or show failure restores both and loads again.
// Every service answer arrives at the main-thread queue point. Main thread.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Sequence.h"
#include "framework/core/SingletonBehaviour.h"

struct BrelvoSettings;

namespace engine::services {
class IAppOpenAd;
struct AppOpenLoadResult;
}  // namespace engine::services

class AppOpenAdManager : public SingletonBehaviour<AppOpenAdManager> {
public:
    // The placement reported with an ad; the value names are event names.
    enum class AppOpenPlacement { app_open_ads = 0, app_open_resume = 1 };
    static const char* PlacementName(AppOpenPlacement placement);

    // Seconds of scaled game time between two shows.
    static constexpr double kShowGap = 10;
    // The list starts over after this wait of real time, doubled per further
    // failed pass up to kMaxRetryWait.
    static constexpr double kFirstRetryWait = 0.2;
    static constexpr double kMaxRetryWait = 60;

    const BrelvoSettings* brelvoSettings = nullptr;
    float timeScaleBeforAds = 1;
    AppOpenPlacement appOpenPlacement = AppOpenPlacement::app_open_ads;
    // The unit ids tried in turn; only the settings asset fills them.
    std::vector<std::string> adsIds;
    // The splash ad was shown or its 5-second window is over.
    bool splAdsShowed = false;
    // Scaled game time of the last show.
    float lastTimeAdShowed = -10;
    int indexAdsOpen = 0;
    std::shared_ptr<engine::services::IAppOpenAd> ads_open;

    void OnFirstFrame() override;
    // Coming back to the foreground shows a loaded ad (ShowAdIfAvailable).
    void OnAppFocus(bool focused) override;

    bool IsAdAvailable() const { return ads_open != nullptr; }
    void LoadAd();
    // Shows the loaded ad when allowed; `onAdClose` is not used.
    void ShowAdIfAvailable();
    // The splash reads splAdsShowed; the loading path sets it when the splash
    // ad loaded within its window and is being shown.
    void OnSplashAdShown() { splAdsShowed = true; }

    // Day key of the last start ("CurrentPlayDay", -1 before the first) and
    // the number of distinct start days minus one ("CurrentCohortDay").
    static int CurrentPlayDay();
    static void SetCurrentPlayDay(int day);
    static int CurrentCohortDay();
    static void SetCurrentCohortDay(int day);
    // The day count of a start (first step of the first frame): a start on a
    // later local calendar day than the last one raises the cohort day by one.
    static void CountStartDay();

    // The wait before the list starts over after `failedPasses` passes that
    // all failed (1 for the first): 0.2, 0.4, 0.8 ... up to 60 s.
    static double RetryWait(int failedPasses);

private:
    engine::Sequence LimitSplAdsTime();
    engine::Sequence LoadAdInternal();
    void StartLoading();
    void OnLoaded(const engine::services::AppOpenLoadResult& result);
    void AttachHandlers();
    void RestoreAfterAd();
    void OnPaid(int64_t valueMicros, const std::string& currency);
    // The desktop editor's test mode: the facade's test panel instead of an ad.
    void ShowTestModeAd();

    // The current pass started at id 0; passes that all failed in a row.
    int failedPasses_ = 0;
    // A load is out, or its pause before the next pass is running.
    bool loading_ = false;
    // The first frame added the foreground hook (not without settings).
    bool foregroundHooked_ = false;
    // The opened ad changed the time scale and volume; its end gives them back.
    bool adOnScreen_ = false;
};
