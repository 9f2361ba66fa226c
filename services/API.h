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
// Test mode (`IsEditor`, a device setting that is off unless the player or
// a test turns it on): no ad service is asked; panels stand in for the ads
// (`ShowAdsFake`, the templates "BannerAdsFake" and "FullScreenAdsFake").
// A full-screen panel shows after the loading overlay, counts its waiting
// seconds down on real time and answers true when closed.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/CallbackList.h"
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

class AdsFake;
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
    // Read only by CanShowAds: the test mode counts as "no ads" while set.
    bool DisableAdsFake = true;
    // Whether a banner is believed to be on screen; read by the banner-aware
    // layout. Set by every allowed banner show, cleared by every hide.
    static inline engine::services::RunScoped<bool> IsBannerShowing{false};
    // The test-mode panels, made on first use and kept.
    engine::Ref<AdsFake> fullScreenAdsFake;
    engine::Ref<AdsFake> bannerAdsFake;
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

    // A push message as the messaging service hands it over.
    struct PushMessage {
        std::string messageId;
        std::string from;
        std::map<std::string, std::string> data;
    };
    // Raised with each push-messaging token and each push message. This
    // platform has no push service: only tests raise them.
    static inline engine::services::RunScoped<engine::CallbackList<void(const std::string&)>> EventOnTokenReceived;
    static inline engine::services::RunScoped<engine::CallbackList<void(const PushMessage&)>> EventOnMessageReceived;
    // The last push-messaging token received (a secret: logged masked).
    static inline engine::services::RunScoped<std::string> FirebaseMessagingToken;

    void OnCreate() override;
    void OnFirstFrame() override;

    // ---- Ads ---------------------------------------------------------------

    // True when the device reports no network reachability at all.
    static bool HasTurnOffInternet();
    // With `IsUseBanner` and ads not removed: in test mode the banner panel
    // shows ("Show Banner: Bottom" logged) and the banner-aware layout's flag
    // is set; otherwise, with an ads manager, the manager shows the banner.
    // Either way IsBannerShowing is then set and `BannerShowing` {true}
    // posted. In every other case nothing. `isCollapsibleBanner` is not used.
    void ShowBanner(bool isCollapsibleBanner, BannerPosition position, AnalyticID::LocationTracking location,
                    const Tracking& addingTracking = std::nullopt);
    // Test mode: "Hide Banner" logged, the banner panel hidden, the layout's
    // flag cleared. Otherwise without an ads manager nothing at all; with
    // one, the manager hides the banner (and posts `BannerShowing` {false}
    // itself). In both of the first two cases IsBannerShowing is then
    // cleared and `BannerShowing` {false} posted.
    void HideBanner(bool isCollapsibleBanner);
    // An interstitial; `onClosed` gets the result when it ends. False at once
    // (when a callback is given) when ads are removed, `IsUseInterstitial` is
    // off, the device is offline or there is no ads manager. In test mode the
    // interstitial panel shows when the manager's pacing allows one; refused
    // by pacing it answers false and shows nothing.
    void ShowFull(ResultCallback onClosed, AnalyticID::LocationTracking location,
                  const Tracking& addingTracking = std::nullopt);
    // A rewarded ad, also after ads were removed. Always answers: the result
    // comes after the ad closed (0.5 s of real time later) or, on a failure,
    // at once; false at once when there is no ads manager or another rewarded
    // request is still waiting for its answer (the waiting one keeps its own).
    // In test mode the rewarded panel shows instead, ads manager or not.
    void ShowReward(ResultCallback onClosed, AnalyticID::LocationTracking location,
                    const Tracking& addingTracking = std::nullopt);
    // Online and (test mode, or an ads manager reports a rewarded ad ready).
    bool IsRewardLoaded() const;
    // Ads not removed, and not the test mode unless `DisableAdsFake` is off.
    bool CanShowAds() const;
    // The ads manager's start (the first frame runs it too).
    void InitAds();
    // The test-mode ad of a kind; `onClosed` gets true when its panel is
    // closed. The banner panel shows at once without waiting; the others
    // after the loading overlay, with their waiting time (interstitial
    // `fakeInterWaitingTime`, rewarded `fakeRewardWaitingTime`, app-open
    // `fakeAppOpenWaitingTime`); an interstitial or rewarded one restarts the
    // interstitial pacing. A full-screen request that finds the panel still
    // showing, or a template that cannot be built, answers false at once.
    void ShowAdsFake(AnalyticID::AdsType adsType, ResultCallback onClosed);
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
    // Hides the overlay `time` seconds of scaled time from now (as the
    // sequence "WaitDisableLoading"); a later call replaces the wait.
    void DisableLoadingWithTime(float time);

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
    // Whether an app with that package id is installed (the cross promotion
    // leaves installed games out).
    static bool IsAppInstalled(std::string_view bundleID);
    // Ads removed (the progress's RemoveAds; false without progress).
    static bool IsRemoveAds();
    // The progress's flags; writing saves the progress. Without progress the
    // reads are false and the writes do nothing.
    static bool FirstOpen();
    static void SetFirstOpen(bool v);
    static bool FirstPlay();
    static void SetFirstPlay(bool v);
    static void SetIsRemoveAds(bool v);
    // The limited packs taken; writing saves the progress.
    static bool IsRemoveStarterPack();
    static void SetIsRemoveStarterPack(bool v);
    static bool IsRemoveRamboPack();
    static void SetIsRemoveRamboPack(bool v);
    static bool IsRemoveWeaponPack();
    static void SetIsRemoveWeaponPack(bool v);
    static bool IsRemoveBillionarePack();
    static void SetIsRemoveBillionarePack(bool v);
    // Preference-backed: "StartDay" (text, "0" until the first start is
    // recorded), "PlayedDay" (int), "StartVersion" (int, 0 when absent).
    static std::string StartDay();
    static void SetStartDay(std::string_view v);
    static int PlayedDay();
    static void SetPlayedDay(int v);
    static int StartVersion();
    static void SetStartVersion(int v);
    // "WinCount" (int, review checks made) and "IsRated" (int; rated only
    // for the value 1).
    static int WinCount();
    static void SetWinCount(int v);
    static bool IsRated();
    static void SetIsRated(bool v);

    // The review check of a won level: counts the win; every fifth win while
    // not rated asks the store's review service for its information and, when
    // that comes without an error, launches the review flow and marks the
    // game rated at once (the flow's outcome is not awaited). A failed request
    // changes nothing, so the prompt is asked for again at the next fifth win.
    void RequestReview();

    // Store and version hooks of other platforms; they do nothing here.
    void UpdateGameVersion() {}
    void GotoStore() {}
    void GotoGame() {}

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
    // The push-messaging handlers: the token is kept in
    // FirebaseMessagingToken and raised with EventOnTokenReceived; a message
    // is raised with EventOnMessageReceived.
    static void OnTokenReceived(std::string_view token);
    static void OnMessageReceived(const PushMessage& message);

private:
    engine::Sequence OnShowLoading(std::function<void()> onClosedLoading);
    engine::Sequence SetDay();
    engine::Sequence SendFirstOpen();
    engine::Sequence WaitDisableLoading(float time);
    // The full-screen test panel, once the overlay is gone.
    void ShowFullScreenAdsFake(const std::string& title, ResultCallback onClosed, int waitingTime);
    // Where the test panels are built: the facade's own object.
    engine::Transform* FakeParent();

    std::optional<BrelvoSettings> brelvoSettings;
    bool settingsLoaded_ = false;
    // A rewarded request is waiting for the ads manager's answer.
    bool rewardPending_ = false;
    static inline engine::services::RunScoped<int> sVersionNumber{-1};
    static inline engine::services::RunScoped<bool> freshProgress{false};
};
