#pragma once
// The ads settings of the services facade, remote key "api_infor": whether
// the platform log is on, which ad kinds show, the pacing of interstitials
// and the loading overlay's duration. Same JSON form and checks as every
// remote record (RemoteRecord.h).
#include <string>

struct ApiInfor {
    bool IsEnableDebug = false;
    bool IsUseBanner = false;
    bool IsUseInterstitial = false;
    bool IsUseReward = false;   // read by nothing
    bool IsMuteMaxAds = false;  // read by nothing
    std::string useAdaptiveBanner;  // read by nothing
    // Seconds of scaled game time between full-screen ads.
    int InterstitialInterval = 60;
    // Seconds of real time the loading overlay shows before a full-screen ad.
    float TimeLoading = 1.5f;

    template <class Self, class Visit>
    static void Fields(Self& r, Visit&& visit) {
        visit("IsEnableDebug", r.IsEnableDebug);
        visit("IsUseBanner", r.IsUseBanner);
        visit("IsUseInterstitial", r.IsUseInterstitial);
        visit("IsUseReward", r.IsUseReward);
        visit("IsMuteMaxAds", r.IsMuteMaxAds);
        visit("useAdaptiveBanner", r.useAdaptiveBanner);
        visit("InterstitialInterval", r.InterstitialInterval);
        visit("TimeLoading", r.TimeLoading);
    }
};

// Where the banner shows; every caller passes Bottom.
enum class BannerPosition { Top = 0, Bottom = 1, TopLeft = 2, TopRight = 3, BottomLeft = 4, BottomRight = 5, Center = 6 };
