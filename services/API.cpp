#include "services/API.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "framework/core/PlayerState.h"
#include "engine/Assets.h"
#include "engine/Device.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "framework/core/EventDispatcher.h"
#include "services/AdsManager.h"
#include "services/ToastMgr.h"

namespace {

constexpr const char* kLoading = "LOADING...";

engine::Preferences& Prefs() { return engine::Engine::Current().preferences(); }

}  // namespace

void API::OnCreate() {
    if (!CheckInstance()) return;
    // The editor defaults of the ads settings.
    if (auto asset = engine::Engine::Current().assets().LoadJson("RemoteDefaults")) {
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
    co_await engine::Wait::Until([] { return Brelvo::Analytics::TrackingManager::Instance()->IsInited; });
    Brelvo::Analytics::TrackingManager::Instance()->TrackAjustEvent(AnalyticID::AdjustEventToken::first_open());
}

// ---- Ads -------------------------------------------------------------------

bool API::HasTurnOffInternet() {
    return engine::Engine::Current().device().reachability() == engine::Reachability::NotReachable;
}

void API::ShowBanner(bool, BannerPosition position, AnalyticID::LocationTracking location,
                     const Tracking& addingTracking) {
    if (!ApiInfor.IsUseBanner || IsRemoveAds() || !adsManager) return;
    adsManager->ShowAdsBanner(position, location, addingTracking);
    IsBannerShowing = true;
    EventDispatcher::PostEvent(EventID::BannerShowing, this, std::vector<bool>{true});
}

void API::HideBanner(bool) {
    if (!adsManager) return;
    adsManager->HideAdsBanner();
    IsBannerShowing = false;
    EventDispatcher::PostEvent(EventID::BannerShowing, this, std::vector<bool>{false});
}

void API::ShowFull(ResultCallback onClosed, AnalyticID::LocationTracking location, const Tracking& addingTracking) {
    const bool allowed = !IsRemoveAds() && ApiInfor.IsUseInterstitial && !HasTurnOffInternet();
    if (allowed && adsManager) {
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
    onRewardSuccess = [self, onClosed = std::move(onClosed)](bool result) {
        if (onClosed) onClosed(result);
        EventDispatcher::PostEvent(EventID::RewardAds, self.get(), std::vector<bool>{result});
    };
    if (!adsManager) {
        CallbackRewardVideo(false);
        return;
    }
    rewardPending_ = true;
    adsManager->ShowAdsReward(
        [self](bool success) {
            if (self) self->CallbackRewardVideo(success);
        },
        location, addingTracking);
}

bool API::IsRewardLoaded() const { return !HasTurnOffInternet() && adsManager && adsManager->IsRewardAdReady(); }

void API::CallbackRewardVideo(bool success) {
    rewardPending_ = false;
    ActiveLoading(false, kLoading);
    // Taken first: the callback may ask for the next rewarded ad.
    ResultCallback done = std::move(onRewardSuccess);
    onRewardSuccess = nullptr;
    if (success) {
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
    if (loadingObj) loadingObj->SetActive(active);
    loadingInfoText = std::string(info);
}

void API::ShowLoading(std::function<void()> onClosedLoading) {
    StartSequence("OnShowLoading", OnShowLoading(std::move(onClosedLoading)));
}

engine::Sequence API::OnShowLoading(std::function<void()> onClosedLoading) {
    ActiveLoading(true, kLoading);
    co_await engine::Wait::RealSeconds(ApiInfor.TimeLoading);
    ActiveLoading(false, kLoading);
    if (onClosedLoading) onClosedLoading();
}

// ---- Settings, version, flags ----------------------------------------------

const BrelvoSettings* API::GetBrelvoSettings(bool logName) {
    if (!settingsLoaded_) {
        settingsLoaded_ = true;
        brelvoSettings = engine::Engine::Current().assets().Load<BrelvoSettings>(BrelvoSettings::BrelvoSettingsFile);
    }
    if (logName) engine::Log::Info(BrelvoSettings::BrelvoSettingsFile);
    return brelvoSettings ? &*brelvoSettings : nullptr;
}

int API::GetVersionNumber() {
    if (sVersionNumber.get() >= 0) return sVersionNumber;
    const std::string& version = engine::Engine::Current().device().appVersion();
    std::vector<int> parts;
    size_t start = 0;
    while (start <= version.size()) {
        const size_t dot = std::min(version.find('.', start), version.size());
        int value = 0;
        const char* first = version.data() + start;
        const char* last = version.data() + dot;
        auto [end, ec] = std::from_chars(first, last, value);
        if (ec != std::errc() || end != last) {
            engine::Log::Warning("API: version part '" + std::string(first, last) + "' is not a number, read as 0");
            value = 0;
        }
        parts.push_back(value);
        start = dot + 1;
    }
    long long number = 0;
    for (size_t i = 0; i < parts.size(); ++i)
        number += static_cast<long long>(parts[i]) * static_cast<long long>(std::pow(10, parts.size() - 1 - i));
    sVersionNumber = static_cast<int>(std::clamp<long long>(number, 0, std::numeric_limits<int>::max()));
    return sVersionNumber;
}

bool API::IsEditor() { return engine::Engine::Current().device().testMode(); }

bool API::IsRemoveAds() { return IPlayerState::Current() && IPlayerState::Current()->RemoveAds(); }

bool API::FirstOpen() { return IPlayerState::Current() && IPlayerState::Current()->FirstOpen(); }
void API::SetFirstOpen(bool v) {
    if (IPlayerState::Current()) IPlayerState::Current()->SetFirstOpen(v);
}
bool API::FirstPlay() { return IPlayerState::Current() && IPlayerState::Current()->FirstPlay(); }
void API::SetFirstPlay(bool v) {
    if (IPlayerState::Current()) IPlayerState::Current()->SetFirstPlay(v);
}

std::string API::StartDay() { return Prefs().GetString("StartDay", "0"); }
void API::SetStartDay(std::string_view v) { Prefs().SetString("StartDay", v); }
int API::PlayedDay() { return Prefs().GetInt("PlayedDay", 0); }
void API::SetPlayedDay(int v) { Prefs().SetInt("PlayedDay", v); }
int API::StartVersion() { return Prefs().GetInt("StartVersion", 0); }
void API::SetStartVersion(int v) { Prefs().SetInt("StartVersion", v); }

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
    SetFirstPlay(StartVersion() == version || StartVersion() == 0);
    auto& tracking = *Brelvo::Analytics::TrackingManager::Instance();
    engine::WallClock& wall = engine::Engine::Current().device().clock();
    // A start day that does not read as a date counts as never recorded.
    const std::optional<engine::DateTime> startDay =
        StartDay() == "0" ? std::nullopt : engine::DateTime::Parse(StartDay());
    if (!startDay) {
        SetStartVersion(version);
        tracking.TrackEvent("cohort_day", {{"d0", StartVersion()}});
        SetStartDay(wall.NowLocal().ToText());
        SetPlayedDay(0);
    } else if (StartVersion() == version) {
        // Whole 24-hour days, not calendar dates.
        const double days = wall.NowLocal().SecondsSince(*startDay) / 86400.0;
        const int n = static_cast<int>(std::trunc(days));
        if (n > PlayedDay()) {
            SetPlayedDay(n);
            tracking.TrackEvent("cohort_day", {{"d" + std::to_string(n), StartVersion()}});
        }
    }
    Prefs().Save();
}

// ---- Remote hooks ------------------------------------------------------------

void API::InitDefaultAPI(Brelvo::FirebaseService::FirebaseRemote::DefaultsMap& defaults) {
    defaults[apiKey] = Brelvo::FirebaseService::RecordToText(ApiInforAndroid);
}

void API::InitFirebaseConfig() {
    // Push-messaging token and message handlers join with that service.
    Brelvo::FirebaseService::FirebaseRemote::ReadRemoteRecord(apiKey, ApiInfor, ApiInforAndroid);
    engine::Log::SetEnabled(ApiInfor.IsEnableDebug);
}
