/*
 * Routes the game's ad requests and keeps the settings, flags and day counts around them. A
 * request is first checked against ApiInfor, the player state or a pending reward, then goes to a
 * test panel when IsEditor() is true and to adsManager otherwise. Full-screen test panels pass
 * from ShowAdsFake through the loading overlay to ShowFullScreenAdsFake, and both reward paths end
 * in CallbackRewardVideo, which frees rewardPending_. OnCreate has to run before OnFirstFrame,
 * which copies the loaded defaults into force. Player flags live in IPlayerState, while day,
 * version and win counts live in the preferences.
 */
#include "services/API.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "framework/core/PlayerState.h"
#include "framework/util/BrelvoUtility.h"
#include "engine/Assets.h"
#include "engine/Device.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Templates.h"
#include "engine/World.h"
#include "engine/services/Review.h"
#include "framework/core/EventDispatcher.h"
#include "services/AdsFake.h"
#include "services/AdsFakeTemplate.h"
#include "services/AdsManager.h"
#include "services/framework/CanvasDetechBanner.h"
#include "services/ToastMgr.h"

namespace {

constexpr const char* kLoading = "LOADING...";

engine::Preferences& Prefs() { return engine::Engine::Current().preferences(); }

}  // namespace

void API::OnCreate() {
    if (!CheckInstance()) return;
    // The editor defaults of the ads settings.
    if (auto asset = engine::Engine::Current().assets().LoadJson("RemoteDefaults")) {
        // With the key absent or the record unparsable, both platform records keep the values they
        // were constructed with, and the first frame goes on with those.
        if (auto it = asset->find("api_infor"); it != asset->end()) {
            if (auto parsed = Brelvo::FirebaseService::ParseRecord<::ApiInfor>(it->dump())) {
                ApiInforAndroid = *parsed;
                ApiInforIOS = *parsed;
            } else {
                engine::Log::Error("Asset 'RemoteDefaults': the record for api_infor does not parse");
            }
        }
    }
}

void API::OnFirstFrame() {
    // Puts the local settings in force before anything below can ask for ads; InitFirebaseConfig
    // may replace them later.
    ApiInfor = ApiInforAndroid;
    engine::Engine::Current().clock().SetTargetFrameRate(60);
    ActiveLoading(false, kLoading);
    // The first-open attribution event goes out on the start at which the
    // progress was made fresh (or when the progress says it never was
    // opened); the flag is set now, the event once the fan-out is up.
    if (IPlayerState::Current() && (!FirstOpen() || freshProgress)) {
        freshProgress = false;
        SetFirstOpen(true);
        StartSequence("SendFirstOpen", SendFirstOpen());
    }
    if (!adsManager) return;  // no remote hooks and no day cohort without ads
    adsManager->Init();
    // The hooks run later, so they hold a Ref and test it first; one that finds it empty does
    // nothing.
    engine::Ref<API> self(this);
    Brelvo::FirebaseService::FirebaseRemote::AddOnSetDefault(
        this, [self](Brelvo::FirebaseService::FirebaseRemote::DefaultsMap& defaults) {
            if (self) self->InitDefaultAPI(defaults);
        });
    Brelvo::FirebaseService::FirebaseRemote::AddOnSetDataCompleted(this, [self] {
        if (self) self->InitFirebaseConfig();
    });
    StartSequence("SetDay", SetDay());
}

engine::Sequence API::SendFirstOpen() {
    // There is no timeout: the sequence stays here until the tracking manager reports that it is
    // initialised, then sends the event once.
    co_await engine::Wait::Until([] { return Brelvo::Analytics::TrackingManager::Instance()->IsInited; });
    Brelvo::Analytics::TrackingManager::Instance()->TrackAjustEvent(AnalyticID::AdjustEventToken::first_open());
}

// ---- Ads -------------------------------------------------------------------

bool API::HasTurnOffInternet() {
    // Only NotReachable counts as offline. Other values pass as online, and no request is sent to
    // check.
    return engine::Engine::Current().device().reachability() == engine::Reachability::NotReachable;
}

void API::ShowBanner(bool, BannerPosition position, AnalyticID::LocationTracking location,
                     const Tracking& addingTracking) {
    if (!ApiInfor.IsUseBanner || IsRemoveAds()) return;
    if (IsEditor()) {
        // Every caller asks for the bottom; the panel has one place anyway.
        engine::Log::Info("Show Banner: Bottom");
        ShowAdsFake(AnalyticID::AdsType::banner, {});
        CanvasDetechBanner::isShowBanner = true;
    } else if (adsManager) {
        adsManager->ShowAdsBanner(position, location, addingTracking);
    } else {
        return;
    }
    // Reached only after a panel or the manager was asked. The flag is written before the post, so
    // a listener that reads IsBannerShowing finds the new state.
    IsBannerShowing = true;
    EventDispatcher::PostEvent(EventID::BannerShowing, this, std::vector<bool>{true});
}

// Unlike ShowBanner, this checks neither IsUseBanner nor IsRemoveAds(), so a banner already on
// screen can still be taken down after the player has removed ads.
void API::HideBanner(bool) {
    if (IsEditor()) {
        engine::Log::Info("Hide Banner");
        // The panel is switched off, not destroyed; ShowAdsFake switches the same one on again.
        if (bannerAdsFake) bannerAdsFake->gameObject().SetActive(false);
        CanvasDetechBanner::isShowBanner = false;
    } else if (adsManager) {
        adsManager->HideAdsBanner();
    } else {
        return;
    }
    IsBannerShowing = false;
    EventDispatcher::PostEvent(EventID::BannerShowing, this, std::vector<bool>{false});
}

// The callback is either handed on, followed by a return, or answered false on the last line. A
// new branch has to keep to one of the two, or the caller gets no answer or a moved-from callback
// is used.
void API::ShowFull(ResultCallback onClosed, AnalyticID::LocationTracking location, const Tracking& addingTracking) {
    const bool allowed = !IsRemoveAds() && ApiInfor.IsUseInterstitial && !HasTurnOffInternet();
    if (allowed && IsEditor()) {
        // Refused by the pacing: false at once, no panel.
        if (adsManager && adsManager->CanShowFull()) {
            ShowAdsFake(AnalyticID::AdsType::interstitial, std::move(onClosed));
            return;
        }
    } else if (allowed && adsManager) {
        adsManager->ShowAdsInterstitial(std::move(onClosed), location, addingTracking);
        return;
    }
    if (onClosed) onClosed(false);
}

void API::ShowReward(ResultCallback onClosed, AnalyticID::LocationTracking location, const Tracking& addingTracking) {
    if (rewardPending_) {
        // The request in progress keeps its completion; this one is refused.
        if (onClosed) onClosed(false);
        return;
    }
    engine::Ref<API> self(this);
    // The caller's callback is wrapped before the branches below, so the test panel, the manager
    // and the no-manager case all answer through the same wrapper. The caller hears the result
    // before RewardAds is posted.
    onRewardSuccess = [self, onClosed = std::move(onClosed)](bool result) {
        if (onClosed) onClosed(result);
        EventDispatcher::PostEvent(EventID::RewardAds, self.get(), std::vector<bool>{result});
    };
    if (IsEditor()) {
        rewardPending_ = true;
        ShowAdsFake(AnalyticID::AdsType::rewarded, [self](bool success) {
            if (self) self->CallbackRewardVideo(success);
        });
        return;
    }
    if (!adsManager) {
        // Goes through the common ending rather than calling onClosed directly, so the overlay is
        // hidden, the toast shows and RewardAds is posted here as well.
        CallbackRewardVideo(false);
        return;
    }
    // Set before the call because the manager may answer at once. Set afterwards, it would undo
    // the clearing in CallbackRewardVideo, and later requests would be refused.
    rewardPending_ = true;
    adsManager->ShowAdsReward(
        [self](bool success) {
            if (self) self->CallbackRewardVideo(success);
        },
        location, addingTracking);
}

bool API::IsRewardLoaded() const {
    // Being offline gives false even in test mode. ShowReward does not repeat this network check
    // itself.
    return !HasTurnOffInternet() && (IsEditor() || (adsManager && adsManager->IsRewardAdReady()));
}

// With DisableAdsFake at its initial true, test mode answers false here. ShowAdsFake does not look
// at that switch, so panels can still be shown.
bool API::CanShowAds() const { return !IsRemoveAds() && (!IsEditor() || !DisableAdsFake); }

void API::InitAds() {
    if (adsManager) adsManager->Init();
}

// ---- Test mode -------------------------------------------------------------

engine::Transform* API::FakeParent() {
    // The facade's own object, not its first child: that child is the
    // loading overlay, hidden most of the time, which would hide the panels
    // with it. The panels carry their own canvas.
    return &transform();
}

void API::ShowAdsFake(AnalyticID::AdsType adsType, ResultCallback onClosed) {
    using AdsType = AnalyticID::AdsType;
    if (adsType == AdsType::banner) {
        if (!bannerAdsFake) {
            engine::GameObject* made =
                gameObject().world().engine().templates().Instantiate(AdsFakeTemplate::kBannerPath, FakeParent());
            // A template that cannot be made and one without an AdsFake component both leave the
            // reference empty, which the check below turns into a false answer.
            bannerAdsFake = made ? made->GetComponent<AdsFake>() : nullptr;
        } else {
            bannerAdsFake->gameObject().SetActive(true);
        }
        if (!bannerAdsFake) {
            engine::Log::Warning("API: the banner test panel could not be made");
            if (onClosed) onClosed(false);
            return;
        }
        bannerAdsFake->Init("Banner Ads", std::move(onClosed), 0);
        return;
    }
    std::string title = "banner";
    int waiting = 0;
    // Called when the ad is requested, before the overlay has run, and not for app-open panels,
    // which leave the interstitial pacing alone.
    const auto restartPacing = [this] {
        if (adsManager) adsManager->ResetTimeShowInterstitial();
    };
    switch (adsType) {
        case AdsType::interstitial:
            restartPacing();
            title = "Interstitial Ads";
            waiting = fakeInterWaitingTime;
            break;
        case AdsType::rewarded:
            restartPacing();
            title = "Reward Ads";
            waiting = fakeRewardWaitingTime;
            break;
        case AdsType::app_open:
            title = "Appopen Ads";
            waiting = fakeAppOpenWaitingTime;
            break;
        // Other kinds keep the title set above and a wait of 0, but still go through the overlay
        // to the full-screen panel.
        default: break;
    }
    engine::Ref<API> self(this);
    // The lambda is mutable so that the callback can be moved out of it, which is sound because
    // OnShowLoading calls it once.
    ShowLoading([self, title, onClosed = std::move(onClosed), waiting]() mutable {
        if (self) self->ShowFullScreenAdsFake(title, std::move(onClosed), waiting);
    });
}

void API::ShowFullScreenAdsFake(const std::string& title, ResultCallback onClosed, int waitingTime) {
    // Whether a panel is free is decided here, after the overlay, not at the request. Two requests
    // can therefore both pass the overlay, and the later one is refused here if the first panel is
    // still open.
    if (!fullScreenAdsFake) {
        engine::GameObject* made =
            gameObject().world().engine().templates().Instantiate(AdsFakeTemplate::kFullScreenPath, FakeParent());
        fullScreenAdsFake = made ? made->GetComponent<AdsFake>() : nullptr;
        if (!fullScreenAdsFake) {
            engine::Log::Warning("API: the full-screen test panel could not be made");
            if (onClosed) onClosed(false);
            return;
        }
    } else if (fullScreenAdsFake->gameObject().activeSelf()) {
        // One panel at a time; the later request is answered at once so its
        // caller goes on (the panel keeps the earlier request's answer).
        engine::Log::Warning("API: a test ad is still showing; " + title + " refused");
        if (onClosed) onClosed(false);
        return;
    } else {
        fullScreenAdsFake->gameObject().SetActive(true);
    }
    // Runs for a new panel and a reused one alike, so a kept panel takes over this request's
    // title, callback and wait.
    fullScreenAdsFake->Init(title, std::move(onClosed), waitingTime);
}

// Also copes with a call when no callback is stored: nothing is answered, but the overlay is still
// hidden and the toast shown.
void API::CallbackRewardVideo(bool success) {
    // Cleared before the callback runs; otherwise a ShowReward made from inside it would be
    // refused as still pending.
    rewardPending_ = false;
    ActiveLoading(false, kLoading);
    // Taken first: the callback may ask for the next rewarded ad.
    ResultCallback done = std::move(onRewardSuccess);
    // A moved-from std::function has an unspecified state, so it is emptied explicitly. This has
    // to come before done runs, since done may start a new request that stores its own completion
    // here.
    onRewardSuccess = nullptr;
    if (success) {
        // Runs before UpdateData is posted, so whatever the callback grants is in place when
        // listeners are told to refresh.
        if (done) done(true);
        ToastMgr::Instance()->Show("Success Reward");
        EventDispatcher::PostEvent(EventID::UpdateData, this);
    } else {
        if (done) done(false);
        ToastMgr::Instance()->Show("Reward Failed");
    }
}

// ---- Loading overlay -------------------------------------------------------

void API::ActiveLoading(bool active, std::string_view info) {
    // The caption below is stored even when there is no overlay object, and also when hiding.
    if (loadingObj) loadingObj->SetActive(active);
    loadingInfoText = std::string(info);
}

void API::ShowLoading(std::function<void()> onClosedLoading) {
    // No earlier OnShowLoading is stopped first: each carries a completion that a caller may be
    // waiting for, and a stopped sequence would not reach it.
    StartSequence("OnShowLoading", OnShowLoading(std::move(onClosedLoading)));
}

void API::DisableLoadingWithTime(float time) {
    // Ends the earlier wait so that it cannot hide the overlay too soon. A call with 5 seconds
    // followed one second later by a call with 10 hides it at second 11, not at 5.
    StopSequence("WaitDisableLoading");
    StartSequence("WaitDisableLoading", WaitDisableLoading(time));
}

engine::Sequence API::WaitDisableLoading(float time) {
    co_await engine::Wait::Seconds(time);
    if (loadingObj) loadingObj->SetActive(false);
}

engine::Sequence API::OnShowLoading(std::function<void()> onClosedLoading) {
    ActiveLoading(true, kLoading);
    // Real time, so the overlay still ends while the game's time scale is zero.
    co_await engine::Wait::RealSeconds(ApiInfor.TimeLoading);
    ActiveLoading(false, kLoading);
    // Called after the overlay is hidden, so a completion that shows the overlay again does not
    // have it switched off by the line above.
    if (onClosedLoading) onClosedLoading();
}

// ---- Settings, version, flags ----------------------------------------------

const BrelvoSettings* API::GetBrelvoSettings(bool logName) {
    if (!settingsLoaded_) {
        // Marks the attempt, not its success, so a missing asset is not looked up again on each
        // call.
        settingsLoaded_ = true;
        brelvoSettings = engine::Engine::Current().assets().Load<BrelvoSettings>(BrelvoSettings::BrelvoSettingsFile);
    }
    if (logName) engine::Log::Info(BrelvoSettings::BrelvoSettingsFile);
    // The pointer refers to this object's own copy, so callers must not keep it beyond the life of
    // the API object.
    return brelvoSettings ? &*brelvoSettings : nullptr;
}

int API::GetVersionNumber() {
    // The initial -1 means not yet computed; zero is a valid result.
    if (sVersionNumber.get() >= 0) return sVersionNumber;
    const std::string& version = engine::Engine::Current().device().appVersion();
    std::vector<int> parts;
    size_t start = 0;
    // The comparison includes the end so that an empty last part is read too: "1." gives the parts
    // 1 and 0, hence 10. An empty version gives a single part 0.
    while (start <= version.size()) {
        const size_t dot = std::min(version.find('.', start), version.size());
        int value = 0;
        const char* first = version.data() + start;
        const char* last = version.data() + dot;
        auto [end, ec] = std::from_chars(first, last, value);
        // The whole part has to be digits. For "3b" the parser stops at the b, so the part counts
        // as 0, not 3.
        if (ec != std::errc() || end != last) {
            engine::Log::Warning("API: version part '" + std::string(first, last) + "' is not a number, read as 0");
            value = 0;
        }
        parts.push_back(value);
        start = dot + 1;
    }
    long long number = 0;
    // Parts may exceed 9 and then add into the higher places: 1.12.3 gives 100 + 120 + 3 = 223.
    for (size_t i = 0; i < parts.size(); ++i)
        number += static_cast<long long>(parts[i]) * static_cast<long long>(std::pow(10, parts.size() - 1 - i));
    // The lower bound keeps a negative sum from looking like the not-computed mark, and the upper
    // bound keeps the cast to int in range.
    sVersionNumber = static_cast<int>(std::clamp<long long>(number, 0, std::numeric_limits<int>::max()));
    return sVersionNumber;
}

bool API::IsEditor() { return engine::Engine::Current().device().testMode(); }

bool API::IsAppInstalled(std::string_view bundleID) { return Brelvo::Utility::IsAppInstalled(bundleID); }

// Without a player state ads count as not removed, so ad requests are not blocked by this check.
bool API::IsRemoveAds() { return IPlayerState::Current() && IPlayerState::Current()->RemoveAds(); }

// False can mean an unset flag or no player state at all, which is why OnFirstFrame tests
// IPlayerState::Current() before relying on !FirstOpen().
bool API::FirstOpen() { return IPlayerState::Current() && IPlayerState::Current()->FirstOpen(); }
void API::SetFirstOpen(bool v) {
    if (IPlayerState::Current()) IPlayerState::Current()->SetFirstOpen(v);
}
void API::SetIsRemoveAds(bool v) {
    if (IPlayerState::Current()) IPlayerState::Current()->SetRemoveAds(v);
}
bool API::IsRemoveStarterPack() { return IPlayerState::Current() && IPlayerState::Current()->RemoveStartPack(); }
void API::SetIsRemoveStarterPack(bool v) {
    if (IPlayerState::Current()) IPlayerState::Current()->SetRemoveStartPack(v);
}
bool API::IsRemoveRamboPack() { return IPlayerState::Current() && IPlayerState::Current()->RemoveRamboPack(); }
void API::SetIsRemoveRamboPack(bool v) {
    if (IPlayerState::Current()) IPlayerState::Current()->SetRemoveRamboPack(v);
}
bool API::IsRemoveWeaponPack() {
    return IPlayerState::Current() && IPlayerState::Current()->RemoveWeaponSupportPack();
}
void API::SetIsRemoveWeaponPack(bool v) {
    if (IPlayerState::Current()) IPlayerState::Current()->SetRemoveWeaponSupportPack(v);
}
bool API::IsRemoveBillionarePack() {
    return IPlayerState::Current() && IPlayerState::Current()->RemoveBillionarePack();
}
void API::SetIsRemoveBillionarePack(bool v) {
    if (IPlayerState::Current()) IPlayerState::Current()->SetRemoveBillionarePack(v);
}
bool API::FirstPlay() { return IPlayerState::Current() && IPlayerState::Current()->FirstPlay(); }
void API::SetFirstPlay(bool v) {
    if (IPlayerState::Current()) IPlayerState::Current()->SetFirstPlay(v);
}

// The fallback "0" is the mark SetDay takes for no recorded start. These setters only write the
// value; SetDay and RequestReview call Save() after their writes.
std::string API::StartDay() { return Prefs().GetString("StartDay", "0"); }
void API::SetStartDay(std::string_view v) { Prefs().SetString("StartDay", v); }
// The highest day number already reported by SetDay, which keeps a day from being sent twice.
int API::PlayedDay() { return Prefs().GetInt("PlayedDay", 0); }
void API::SetPlayedDay(int v) { Prefs().SetInt("PlayedDay", v); }
int API::StartVersion() { return Prefs().GetInt("StartVersion", 0); }
void API::SetStartVersion(int v) { Prefs().SetInt("StartVersion", v); }

int API::WinCount() { return Prefs().GetInt("WinCount", 0); }
void API::SetWinCount(int v) { Prefs().SetInt("WinCount", v); }
bool API::IsRated() { return Prefs().GetInt("IsRated", 0) == 1; }
void API::SetIsRated(bool v) { Prefs().SetInt("IsRated", v ? 1 : 0); }

// ---- Review ------------------------------------------------------------------

void API::RequestReview() {
    SetWinCount(WinCount() + 1);
    // Saved before the checks below, so the win is kept whether or not a review is asked for.
    Prefs().Save();
    // Wins 1 to 4 return here, the 5th goes on, then the 10th, until IsRated() is true.
    if (WinCount() % 5 != 0 || IsRated()) return;
    engine::Log::Info("Rate");
    engine::services::Platform::Review().RequestReviewInfo(
        [](std::optional<engine::services::ReviewInfo> info, const std::string& error) {
            if (!info) {
                engine::Log::Info("Review: no review information (" + error + ")");
                return;
            }
            // Marked at the launch: the store never says whether the player rated.
            engine::services::Platform::Review().LaunchReviewFlow(*info, {});
            SetIsRated(true);
            // The answer can arrive after the first Save(), so the rated mark needs its own.
            Prefs().Save();
        });
}

void API::ApiDebug(std::string_view content) { engine::Log::Info("Tag Brelvo log " + std::string(content)); }

// ---- Day cohort --------------------------------------------------------------

engine::Sequence API::SetDay() {
    // Also waits for the service start-up: before it the fan-out drops
    // events, and the first day's "cohort_day" would be lost for good.
    co_await engine::Wait::Until([] {
        return Brelvo::Analytics::TrackingManager::Instance()->IsInited &&
               Brelvo::FirebaseService::FirebaseRemote::IsFirebaseInitCompleted;
    });
    const int version = GetVersionNumber();
    // Has to come before SetStartVersion below. With 122 stored and 123 running this gives false;
    // after the write the two would match and it would give true.
    SetFirstPlay(StartVersion() == version || StartVersion() == 0);
    auto& tracking = *Brelvo::Analytics::TrackingManager::Instance();
    engine::WallClock& wall = engine::Engine::Current().device().clock();
    // A start day that does not read as a date counts as never recorded.
    const std::optional<engine::DateTime> startDay =
        StartDay() == "0" ? std::nullopt : engine::DateTime::Parse(StartDay());
    // When a start day exists but the start version differs from the running one, neither branch
    // applies: no event is sent and the stored values stay.
    if (!startDay) {
        // Written before the event, because the event reads StartVersion() back as its value.
        SetStartVersion(version);
        tracking.TrackEvent("cohort_day", {{"d0", StartVersion()}});
        SetStartDay(wall.NowLocal().ToText());
        SetPlayedDay(0);
    } else if (StartVersion() == version) {
        // Whole 24-hour days, not calendar dates.
        const double days = wall.NowLocal().SecondsSince(*startDay) / 86400.0;
        // 2.9 days give 2. Only the current day is sent: after a break from day 0 to day 3 the
        // event carries d3, and d1 and d2 are left out.
        const int n = static_cast<int>(std::trunc(days));
        // A device clock set back gives a smaller or negative number, which fails this test and
        // changes nothing.
        if (n > PlayedDay()) {
            SetPlayedDay(n);
            tracking.TrackEvent("cohort_day", {{"d" + std::to_string(n), StartVersion()}});
        }
    }
    Prefs().Save();
}

// ---- Remote hooks ------------------------------------------------------------

void API::InitDefaultAPI(Brelvo::FirebaseService::FirebaseRemote::DefaultsMap& defaults) {
    // Offers the local defaults under the same key that InitFirebaseConfig reads.
    defaults[apiKey] = Brelvo::FirebaseService::RecordToText(ApiInforAndroid);
}

void API::InitFirebaseConfig() {
    // Push-messaging token and message handlers join with that service.
    Brelvo::FirebaseService::FirebaseRemote::ReadRemoteRecord(apiKey, ApiInfor, ApiInforAndroid);
    // Has to follow the read, so that the log is switched by the settings now in force.
    engine::Log::SetEnabled(ApiInfor.IsEnableDebug);
}

void API::OnTokenReceived(std::string_view token) {
    // Stored before the event is raised, so a listener that reads FirebaseMessagingToken finds the
    // new token.
    FirebaseMessagingToken = std::string(token);
    engine::Log::Info("API: push-messaging token received: " + MaskSecret(token));
    EventOnTokenReceived->Run(FirebaseMessagingToken.get());
}

void API::OnMessageReceived(const PushMessage& message) {
    // The message is only passed on; no copy is kept here for listeners added later.
    EventOnMessageReceived->Run(message);
}
