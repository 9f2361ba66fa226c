#pragma once
// The app-open ad service. What the splash needs of it: `splAdsShowed`, set
// when the splash app-open ad was loaded and shown, or 5 s of real time
// after this component's first frame, whichever comes first (the splash
// reads it 3 s after its own first frame). Loading and showing app-open ads,
// the day count and their analytics join with the app-open ad service.
#include "engine/Sequence.h"
#include "framework/core/SingletonBehaviour.h"

class AppOpenAdManager : public SingletonBehaviour<AppOpenAdManager> {
public:
    // The placement reported with an ad; the value names are event names.
    enum class AppOpenPlacement { app_open_ads = 0, app_open_resume = 1 };

    // The splash ad was shown or its 5-second window is over.
    bool splAdsShowed = false;

    // Starts the sequence `LimitSplAdsTime`: after 5 s of real time (also at
    // time scale 0) it logs "AppOpenAdManager: splAdsShowed true on limit"
    // and sets splAdsShowed.
    void OnFirstFrame() override;
    // The loading path reports that the splash ad loaded within its window
    // and is being shown.
    void OnSplashAdShown() { splAdsShowed = true; }

private:
    engine::Sequence LimitSplAdsTime();
};
