#pragma once
// The services facade: the one place through which the game asks for ads
// (banner, interstitials, rewarded ads for a placement), tells whether the
// device is offline, and reads the services settings. It owns the remote ads
// settings `ApiInfor` (remote key "api_infor"), the loading overlay shown
// before every full-screen ad, and the day-cohort routine with its
// preference keys. The ad work itself is done by the ads manager it holds
// (`adsManager`, set when the scene is built), called through its virtual
// operations. All calls on the main thread.
//
// First frame: `ApiInfor` becomes the editor default, the target frame rate
// 60, the overlay is hidden; the first-open attribution event is sent when
// this start made fresh progress; then, with an ads manager only, the
// manager starts, the remote hooks are added (the ads settings are re-read
// once the remote records are in, and the platform log is switched by
// `IsEnableDebug`) and the day-cohort sequence `SetDay` starts.
//
// The test mode of the desktop editor (simulated ad panels) is not part of
// this build: `IsEditor` answers the device setting and nothing reads it yet.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Sequence.h"
#include "engine/services/Platform.h"
#include "framework/core/SingletonBehaviour.h"
#include "services/AnalyticID.h"
#include "services/ApiInfor.h"
#include "services/BrelvoSettings.h"
#include "services/GameTool/FirebaseServices/FirebaseRemote.h"
#include "services/TrackingManager.h"

class AdsManager;

class API : public SingletonBehaviour<API> {
public:
    using ResultCallback = std::function<void(bool)>;
    using Tracking = std::optional<Brelvo::Analytics::AnalyticsParameters>;

    // Remote key of the ads settings.
    std::string apiKey = "api_infor";
    // The loading overlay and its caption.
    engine::Ref<engine::GameObject> loadingObj;
    std::string loadingInfoText;
    bool DisableAdsFake = true;
    // Whether a banner is believed to be on screen; read by the banner-aware
    // layout. Set by every allowed banner show, cleared by every hide.
    static inline engine::services::RunScoped<bool> IsBannerShowing{false};
    int fakeAppOpenWaitingTime = 3;
    int fakeInterWaitingTime = 6;
    int fakeRewardWaitingTime = 8;
    // Default ads settings (the asset "RemoteDefaults", key "api_infor");
    // only the Android one is used.
    ::ApiInfor ApiInforAndroid;
    ::ApiInfor ApiInforIOS;
    // The ads settings in force.
    ::ApiInfor ApiInfor;
    // Completion of the rewarded ad in progress: the caller's callback, then
    // the `RewardAds` post.
    ResultCallback onRewardSuccess;
    // The ads manager; without one, banners do nothing and every full-screen
    // request answers false at once.
    engine::Ref<AdsManager> adsManager;

    void OnCreate() override;
    void OnFirstFrame() override;

    // ---- Ads ---------------------------------------------------------------

    // True when the device reports no network reachability at all.
    static bool HasTurnOffInternet();
    // With `IsUseBanner`, ads not removed and an ads manager: the manager
    // shows the banner, then IsBannerShowing is set and `BannerShowing` {true}
    // posted. Otherwise nothing. `isCollapsibleBanner` is not used.
    void ShowBanner(bool isCollapsibleBanner, BannerPosition position, AnalyticID::LocationTracking location,
                    const Tracking& addingTracking = std::nullopt);
    // Without an ads manager nothing at all. With one: the manager hides the
    // banner (and posts `BannerShowing` {false} itself), then IsBannerShowing
    // is cleared and `BannerShowing` {false} posted again.
    void HideBanner(bool isCollapsibleBanner);
    // An interstitial; `onClosed` gets the result when it ends. False at once
    // (when a callback is given) when ads are removed, `IsUseInterstitial` is
    // off, the device is offline or there is no ads manager.
    void ShowFull(ResultCallback onClosed, AnalyticID::LocationTracking location,
                  const Tracking& addingTracking = std::nullopt);
    // A rewarded ad, also after ads were removed. Always answers: the result
    // comes after the ad closed (0.5 s of real time later) or, on a failure,
    // at once; false at once when there is no ads manager or another rewarded
    // request is still waiting for its answer (the waiting one keeps its own).
    void ShowReward(ResultCallback onClosed, AnalyticID::LocationTracking location,
                    const Tracking& addingTracking = std::nullopt);
    // Online and an ads manager reports a rewarded ad ready.
    bool IsRewardLoaded() const;
    // The ads manager's answer for a rewarded ad: hides the overlay; true:
    // `onRewardSuccess(true)`, toast "Success Reward", `UpdateData`; false:
    // `onRewardSuccess(false)`, toast "Reward Failed".
    void CallbackRewardVideo(bool success);

    // ---- Loading overlay ---------------------------------------------------

    void ActiveLoading(bool active, std::string_view info);
    // Shows the overlay, waits `ApiInfor.TimeLoading` seconds of real time,
    // hides it and calls `onClosedLoading` (as the sequence "OnShowLoading").
    void ShowLoading(std::function<void()> onClosedLoading);
    void SetLoadingInfoText(std::string_view info) { loadingInfoText = std::string(info); }

    // ---- Settings, version, flags ------------------------------------------

    // The settings asset "BrelvoSettings", loaded on the first call; each call
    // logs the asset's name (unless `logName` is false). Null without asset.
    const BrelvoSettings* GetBrelvoSettings(bool logName = true);
    // The application version as one number: each part of the dotted text
    // times ten to the power of its distance from the last part (1.2.3 gives
    // 123, 1.0.10 gives 110). Computed once per run.
    static int GetVersionNumber();
    // The desktop editor's test mode (a device setting, off by default).
    static bool IsEditor();
    static bool IsAndroid() { return true; }
    static bool IsIOS() { return false; }
    // Ads removed (the progress's RemoveAds; false without progress).
    static bool IsRemoveAds();
    // The progress's flags; writing saves the progress. Without progress the
    // reads are false and the writes do nothing.
    static bool FirstOpen();
    static void SetFirstOpen(bool v);
    static bool FirstPlay();
    static void SetFirstPlay(bool v);
    // Preference-backed: "StartDay" (text, "0" until the first start is
    // recorded), "PlayedDay" (int), "StartVersion" (int, 0 when absent).
    static std::string StartDay();
    static void SetStartDay(std::string_view v);
    static int PlayedDay();
    static void SetPlayedDay(int v);
    static int StartVersion();
    static void SetStartVersion(int v);

    // The progress owner calls this on the start at which it made a fresh
    // record, so the first-open attribution event goes out on that start.
    static void NoteFreshProgress() { freshProgress = true; }

    // Writes "Tag Brelvo log {0}" with the content to the platform log.
    static void ApiDebug(std::string_view content);

    // ---- Remote hooks ------------------------------------------------------

    // Adds "api_infor" with the JSON text of `ApiInforAndroid`.
    void InitDefaultAPI(Brelvo::FirebaseService::FirebaseRemote::DefaultsMap& defaults);
    // Reads "api_infor" into `ApiInfor` (kept when missing, empty, unparsable
    // or invalid) and switches the platform log by `IsEnableDebug`.
    void InitFirebaseConfig();

private:
    engine::Sequence OnShowLoading(std::function<void()> onClosedLoading);
    engine::Sequence SetDay();
    engine::Sequence SendFirstOpen();

    std::optional<BrelvoSettings> brelvoSettings;
    bool settingsLoaded_ = false;
    // A rewarded request is waiting for the ads manager's answer.
    bool rewardPending_ = false;
    static inline engine::services::RunScoped<int> sVersionNumber{-1};
    static inline engine::services::RunScoped<bool> freshProgress{false};
};
