/*
 * Loads default records from an asset, puts them in force, then replaces them one by one with
 * remote values that parse and pass validation. Two flows start in OnCreate: the service start-up,
 * which leads through Init to the fetch, and a sequence that polls for the fetch's end. They meet
 * only in the shared atomic flag, so the worker thread touches no record. Once the flag is set,
 * SetupDefaultConfig registers the defaults and GetRemoteData reads the keys, both on the main
 * thread.
 */
#include "services/GameTool/FirebaseServices/FirebaseRemote.h"

#include <algorithm>

#include "engine/Assets.h"
#include "engine/Engine.h"
#include "services/GameTool/FirebaseServices/FirebaseInstance.h"
#include "services/GameTool/FirebaseServices/HostedRemoteRecords.h"

namespace Brelvo::FirebaseService {

namespace {

// The keys this component holds, in the order they are read.
constexpr const char* kGameConfig = "GameConfig";
constexpr const char* kSpinConfig = "SpinConfig";
// The spelling is part of the key: the same string is looked up in the asset, registered as a
// default and read from the remote service, so correcting it here alone would lose the record.
constexpr const char* kUpgadeCharacterConfig = "UpgadeCharacterConfig";
constexpr const char* kBuyCharacterConfig = "BuyCharacterConfig";
constexpr const char* kIAPConfig = "IAPConfig";
constexpr const char* kPowerIngame = "PowerIngame";
constexpr const char* kShopItemIngame = "ShopItemIngame";
constexpr const char* kSettingConfig = "SettingConfig";
constexpr const char* kSpinConfig2 = "SpinConfig2";
constexpr const char* kIAPShopConfig = "IAPShopConfig";
constexpr const char* kLotteryConfig = "LotteryConfig";
constexpr const char* kPersonalConfig = "PersonalConfig";
constexpr const char* kFirebaseConfig = "FirebaseConfig";
constexpr const char* kLocalNotificationConfig = "LocalNotificationConfig";

// Turns the asset member back into text so that it passes through the same ParseRecord as a remote
// text. A missing or unparsable member logs an error and leaves `out` as it was, and the other
// keys are still read: without "SpinConfig" in the asset, only spinConfigDF stays unfilled.
template <class Record>
void ReadDefault(const nlohmann::json& asset, const char* key, Record& out) {
    auto it = asset.find(key);
    if (it == asset.end()) {
        engine::Log::Error(std::string("Asset 'RemoteDefaults': no record for ") + key);
        return;
    }
    if (auto parsed = ParseRecord<Record>(it->dump())) {
        out = std::move(*parsed);
    } else {
        engine::Log::Error(std::string("Asset 'RemoteDefaults': the record for ") + key + " does not parse");
    }
}

}  // namespace

// An empty function is dropped here, because calling one later would throw. The list is read when
// SetupDefaultConfig runs, so a hook added after that misses the pass.
void FirebaseRemote::AddOnSetDefault(const engine::Component* owner, std::function<void(DefaultsMap&)> hook) {
    if (hook) OnSetDefault->push_back({owner, std::move(hook)});
}

void FirebaseRemote::AddOnSetDataCompleted(const engine::Component* owner, std::function<void()> hook) {
    if (hook) OnSetDataCompleted->push_back({owner, std::move(hook)});
}

// Also called from the fetch's worker thread, so it must not touch component state.
void FirebaseRemote::ApiDebug(std::string_view content) { engine::Log::Info("Tag Brelvo log " + std::string(content)); }

std::optional<std::string> FirebaseRemote::ReadText(std::string_view key) {
    std::optional<std::string> text = engine::services::Platform::Remote().GetValue(key);
    if (!text || text->empty()) return std::nullopt;
    // Removes the carriage returns of Windows line ends: "a\r\nb" becomes "a\nb".
    std::erase(*text, '\r');
    return text;
}

// A component that CheckInstance refuses starts nothing. For the others the order matters:
// InitDefault copies what LoadEditorDefaults has read, and CheckAndTryInit may call Init at once
// when the service already runs, so the defaults are in place before it.
void FirebaseRemote::OnCreate() {
    if (!CheckInstance()) return;
    LoadEditorDefaults();
    InitDefault();
    engine::Ref<FirebaseRemote> self(this);
    FirebaseInstance::CheckAndTryInit([self] {
        if (self) self->Init();
    });
    StartSequence("WaitFetchCompleted", WaitFetchCompleted());
}

void FirebaseRemote::LoadEditorDefaults() {
    auto asset = engine::Engine::Current().assets().LoadJson("RemoteDefaults");
    if (!asset) return;  // the asset layer logged why; the records stay zero
    ReadDefault(*asset, kGameConfig, gameConfigDF);
    ReadDefault(*asset, kSpinConfig, spinConfigDF);
    ReadDefault(*asset, kUpgadeCharacterConfig, upgadeCharacterConfigDF);
    ReadDefault(*asset, kBuyCharacterConfig, buyCharacterConfigDF);
    ReadDefault(*asset, kIAPConfig, iAPConfigDF);
    ReadDefault(*asset, kPowerIngame, powerIngameDF);
    ReadDefault(*asset, kShopItemIngame, shopItemIngameDF);
    ReadDefault(*asset, kSettingConfig, settingConfigDF);
    ReadDefault(*asset, kSpinConfig2, spinConfig2DF);
    ReadDefault(*asset, kIAPShopConfig, iAPShopConfigDF);
    ReadDefault(*asset, kLotteryConfig, lotteryConfigDF);
    ReadDefault(*asset, kPersonalConfig, personalConfigDF);
    ReadDefault(*asset, kFirebaseConfig, firebaseConfigDF);
    ReadDefault(*asset, kLocalNotificationConfig, localNotificationConfigDF);
}

// These are copies, so replacing a record in force leaves its default intact. The defaults are
// needed again later, as the source of the registered map and as the reference for list lengths.
void FirebaseRemote::InitDefault() {
    gameConfig = gameConfigDF;
    spinConfig = spinConfigDF;
    upgadeCharacterConfig = upgadeCharacterConfigDF;
    buyCharacterConfig = buyCharacterConfigDF;
    iAPConfig = iAPConfigDF;
    powerIngame = powerIngameDF;
    shopItemIngame = shopItemIngameDF;
    settingConfig = settingConfigDF;
    spinConfig2 = spinConfig2DF;
    iAPShopConfig = iAPShopConfigDF;
    lotteryConfig = lotteryConfigDF;
    personalConfig = personalConfigDF;
    firebaseConfig = firebaseConfigDF;
    localNotificationConfig = localNotificationConfigDF;
}

void FirebaseRemote::Init() {
    IsFirebaseInitCompleted = true;
    // A hosted record set, when the settings name one, is downloaded first
    // and joins the fetch; whatever becomes of it, the fetch follows.
    const std::optional<BrelvoSettings> settings = LoadSettings();
    if (settings && HostedRemoteRecords::IsNamed(*settings)) {
        engine::Ref<FirebaseRemote> self(this);
        // The download may end after this component is gone; then neither the values are supplied
        // nor the fetch started. Otherwise a failed download arrives as nullopt, skips the supply
        // step and still goes on to the fetch.
        HostedRemoteRecords::Download(*settings, [self](std::optional<HostedRemoteRecords::Values> values) {
            if (!self) return;
            if (values) engine::services::Platform::Remote().SupplyFetchedValues(std::move(*values));
            self->FetchDataAsync();
        });
    } else {
        FetchDataAsync();
    }
    // The push-messaging token log waits for the records and the
    // "FirebaseConfig" record; it joins with the push-messaging service.
}

// Init treats nullopt like settings that name no hosted set and fetches straight away.
std::optional<BrelvoSettings> FirebaseRemote::LoadSettings() {
    engine::Assets& assets = engine::Engine::Current().assets();
    // No settings asset: nothing hosted (the facade reports the missing asset).
    if (!assets.Exists(BrelvoSettings::BrelvoSettingsFile)) return std::nullopt;
    return assets.Load<BrelvoSettings>(BrelvoSettings::BrelvoSettingsFile);
}

void FirebaseRemote::FetchDataAsync() {
    // The completion runs on a worker thread: it gets the service and the
    // flag it may touch, never the component.
    engine::services::IRemoteConfig& service = engine::services::Platform::Remote();
    // The flag's shared pointer is copied into the callback, which keeps the flag alive without
    // the component. The service is captured by reference and must outlive the fetch.
    service.FetchAsync(0, [&service, flag = fetchCompleted_](engine::services::FetchTaskState task) {
        FetchComplete(service, task, *flag);
    });
}

void FirebaseRemote::FetchComplete(engine::services::IRemoteConfig& service, engine::services::FetchTaskState task,
                                   std::atomic<bool>& fetchCompleted) {
    using engine::services::FetchFailureReason;
    using engine::services::FetchTaskState;
    using engine::services::LastFetchStatus;
    // The task state only picks a log line. Whether fetched values are activated depends on the
    // service's own status, read below.
    switch (task) {
        case FetchTaskState::Canceled: ApiDebug("Fetch canceled."); break;
        case FetchTaskState::Faulted: ApiDebug("Fetch encountered an error."); break;
        case FetchTaskState::Completed: ApiDebug("Fetch completed successfully!"); break;
    }
    const engine::services::FetchInfo info = service.Info();
    switch (info.lastFetchStatus) {
        case LastFetchStatus::Pending: ApiDebug("Latest Fetch call still pending."); break;
        case LastFetchStatus::Failure:
            if (info.lastFetchFailureReason == FetchFailureReason::Throttled)
                ApiDebug("Fetch throttled until " + info.throttledEndTime.ToText());
            else if (info.lastFetchFailureReason == FetchFailureReason::Error)
                ApiDebug("Fetch failed for unknown reason");
            break;
        case LastFetchStatus::Success:
            service.ActivateAsync();
            ApiDebug("Remote data loaded and ready (last fetch time " + info.fetchTime.ToText() + ").");
            break;
    }
    // Set on every path, failures included, because WaitFetchCompleted would otherwise poll
    // without end and the hooks would not run. It comes last, so the main thread goes on only
    // after activation has been requested.
    fetchCompleted.store(true);
}

engine::Sequence FirebaseRemote::WaitFetchCompleted() {
    co_await engine::Wait::Until([this] { return IsFirebaseFetchCompleted(); });
    SetupDefaultConfig();
}

// Builds the map from the DF records, not from those in force, then lets the hooks extend it,
// registers it and reads the keys.
void FirebaseRemote::SetupDefaultConfig() {
    DefaultsMap defaults;
    defaults[kGameConfig] = RecordToText(gameConfigDF);
    defaults[kSpinConfig] = RecordToText(spinConfigDF);
    defaults[kUpgadeCharacterConfig] = RecordToText(upgadeCharacterConfigDF);
    defaults[kBuyCharacterConfig] = RecordToText(buyCharacterConfigDF);
    defaults[kIAPConfig] = RecordToText(iAPConfigDF);
    defaults[kPowerIngame] = RecordToText(powerIngameDF);
    defaults[kShopItemIngame] = RecordToText(shopItemIngameDF);
    defaults[kSettingConfig] = RecordToText(settingConfigDF);
    defaults[kSpinConfig2] = RecordToText(spinConfig2DF);
    defaults[kIAPShopConfig] = RecordToText(iAPShopConfigDF);
    defaults[kLotteryConfig] = RecordToText(lotteryConfigDF);
    defaults[kPersonalConfig] = RecordToText(personalConfigDF);
    defaults[kFirebaseConfig] = RecordToText(firebaseConfigDF);
    defaults[kLocalNotificationConfig] = RecordToText(localNotificationConfigDF);
    // A copy: a hook may add hooks.
    const auto hooks = OnSetDefault.get();
    // Hooks share one map that already holds the built-in keys, so a hook can also overwrite a
    // built-in default or one added by an earlier hook.
    for (const auto& h : hooks)
        if (h.owner) h.hook(defaults);
    // Must follow the hook loop, or the keys added by the hooks would be missing from the
    // registered defaults.
    engine::services::Platform::Remote().SetDefaultsAsync(defaults);
    GetRemoteData();
}

// Each key stands alone, and a refused one does not stop the rest. If the text for "GameConfig"
// does not parse but the one for "SpinConfig" is valid, gameConfig keeps its default and
// spinConfig is replaced. A new record needs its line here as well as in LoadEditorDefaults,
// InitDefault and SetupDefaultConfig.
void FirebaseRemote::GetRemoteData() {
    ReadRemoteRecord(kGameConfig, gameConfig, gameConfigDF);
    ReadRemoteRecord(kSpinConfig, spinConfig, spinConfigDF);
    ReadRemoteRecord(kUpgadeCharacterConfig, upgadeCharacterConfig, upgadeCharacterConfigDF);
    ReadRemoteRecord(kBuyCharacterConfig, buyCharacterConfig, buyCharacterConfigDF);
    ReadRemoteRecord(kIAPConfig, iAPConfig, iAPConfigDF);
    ReadRemoteRecord(kPowerIngame, powerIngame, powerIngameDF);
    ReadRemoteRecord(kShopItemIngame, shopItemIngame, shopItemIngameDF);
    ReadRemoteRecord(kSettingConfig, settingConfig, settingConfigDF);
    ReadRemoteRecord(kSpinConfig2, spinConfig2, spinConfig2DF);
    ReadRemoteRecord(kIAPShopConfig, iAPShopConfig, iAPShopConfigDF);
    ReadRemoteRecord(kLotteryConfig, lotteryConfig, lotteryConfigDF);
    ReadRemoteRecord(kPersonalConfig, personalConfig, personalConfigDF);
    ReadRemoteRecord(kFirebaseConfig, firebaseConfig, firebaseConfigDF);
    ReadRemoteRecord(kLocalNotificationConfig, localNotificationConfig, localNotificationConfigDF);
    // Copied for the same reason as in SetupDefaultConfig: a hook added during the loop would
    // otherwise change the list being walked. It is not run in this pass.
    const auto hooks = OnSetDataCompleted.get();
    for (const auto& h : hooks)
        if (h.owner) h.hook();
    // Raised after the hooks, so code that waits for it also sees what they did.
    IsFirebaseGetDataCompleted = true;
}

}  // namespace Brelvo::FirebaseService
