#pragma once
// The remote configuration: typed records, each the current parsed value of
// one remote key. Until the fetch has come back the editor defaults are in
// force; nothing waits for the records.
//
// Start-up, once per component:
//   OnCreate      defaults in force; the service application is started
//                 (FirebaseInstance); `WaitFetchCompleted` starts polling.
//   Init          (service started, or failed to) IsFirebaseInitCompleted;
//                 one fetch with no cache.
//   FetchComplete runs on a worker thread: it only logs and sets the atomic
//                 IsFirebaseFetchCompleted.
//   next frame    (main thread, the polling sequence) the defaults map is
//                 built, OnSetDefault hooks add their keys, the map is
//                 registered, every key is read in order, OnSetDataCompleted
//                 hooks run, then IsFirebaseGetDataCompleted.
// Readers read the record field at the time of use and never keep it: a
// record is replaced whole, on the main thread only.
//
// A remote text that is missing, empty or does not parse keeps the record in
// force without an error line; so does a parsed record that fails the checks
// of RemoteRecord.h (negative numbers, lists shorter than the defaults', a
// price of 0),
// which logs a warning. Each key's text is logged through ApiDebug.
//
// When the services settings name a hosted record set, it is downloaded
// (HostedRemoteRecords.h) before the fetch and joins it as fetched values; a
// failed download changes nothing.
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Sequence.h"
#include "engine/services/Platform.h"
#include "engine/services/RemoteConfig.h"
#include "framework/core/SingletonBehaviour.h"
#include "services/BrelvoSettings.h"
#include "services/GameTool/FirebaseServices/RemoteRecord.h"
#include "services/GameTool/FirebaseServices/RemoteRecords.h"

namespace Brelvo::FirebaseService {

class FirebaseRemote : public SingletonBehaviour<FirebaseRemote> {
public:
    // Remote key to the JSON text of its default record.
    using DefaultsMap = std::map<std::string, std::string>;

    // Records in force and their editor defaults (from the asset
    // "RemoteDefaults", one member per remote key), in key order.
    GameConfig gameConfig, gameConfigDF;
    SpinConfig spinConfig, spinConfigDF;
    UpgadeCharacterConfig upgadeCharacterConfig, upgadeCharacterConfigDF;
    BuyCharacterConfig buyCharacterConfig, buyCharacterConfigDF;
    IAPConfig iAPConfig, iAPConfigDF;
    PowerIngame powerIngame, powerIngameDF;
    ShopItemIngame shopItemIngame, shopItemIngameDF;
    SettingConfig settingConfig, settingConfigDF;
    SpinConfig2 spinConfig2, spinConfig2DF;
    IAPShopConfig iAPShopConfig, iAPShopConfigDF;
    LotteryConfig lotteryConfig, lotteryConfigDF;
    PersonalConfig personalConfig, personalConfigDF;
    FirebaseConfig firebaseConfig, firebaseConfigDF;
    LocalNotificationConfig localNotificationConfig, localNotificationConfigDF;

    // Set when the service start-up finished, also after a failed one.
    static inline engine::services::RunScoped<bool> IsFirebaseInitCompleted{false};
    // Set by the fetch's completion (a worker thread), whatever its outcome.
    bool IsFirebaseFetchCompleted() const { return fetchCompleted_->load(); }
    // Set after every record was read and OnSetDataCompleted ran.
    static inline engine::services::RunScoped<bool> IsFirebaseGetDataCompleted{false};

    // Hooks of other owners, kept with their owner: a hook whose owner is gone
    // is skipped. OnSetDefault hooks add their own keys to the defaults before
    // they are registered; OnSetDataCompleted hooks run once after the read.
    static void AddOnSetDefault(const engine::Component* owner, std::function<void(DefaultsMap&)> hook);
    static void AddOnSetDataCompleted(const engine::Component* owner, std::function<void()> hook);

    void OnCreate() override;

    // Writes "Tag Brelvo log {0}" with the content to the platform log.
    static void ApiDebug(std::string_view content);
    // The key's value in force as text, without carriage returns; nullopt
    // when the service cannot read it or it is empty.
    static std::optional<std::string> ReadText(std::string_view key);
    // Reads one key into `inForce` (see the file comment); `reference` holds
    // the lengths the lists must reach. True when the record was replaced.
    template <class Record>
    static bool ReadRemoteRecord(std::string_view key, Record& inForce, const Record& reference);

    // The start-up steps (public for the platform's callbacks).
    void InitDefault();
    void Init();
    void FetchDataAsync();
    void SetupDefaultConfig();
    void GetRemoteData();

private:
    template <class Hook>
    struct OwnedHook {
        engine::Ref<const engine::Component> owner;
        Hook hook;
    };
    static inline engine::services::RunScoped<std::vector<OwnedHook<std::function<void(DefaultsMap&)>>>> OnSetDefault;
    static inline engine::services::RunScoped<std::vector<OwnedHook<std::function<void()>>>> OnSetDataCompleted;

    // Worker thread: logs the outcome, activates fetched values, sets the flag.
    static void FetchComplete(engine::services::IRemoteConfig& service, engine::services::FetchTaskState task,
                              std::atomic<bool>& fetchCompleted);
    // Shared with the worker, which may finish after this component is gone.
    std::shared_ptr<std::atomic<bool>> fetchCompleted_ = std::make_shared<std::atomic<bool>>(false);
    engine::Sequence WaitFetchCompleted();
    void LoadEditorDefaults();
    static std::optional<BrelvoSettings> LoadSettings();
};

template <class Record>
bool FirebaseRemote::ReadRemoteRecord(std::string_view key, Record& inForce, const Record& reference) {
    const std::optional<std::string> text = ReadText(key);
    ApiDebug(" FirebaseRemote - key " + std::string(key) + ":" + text.value_or(""));
    if (!text) return false;
    std::optional<Record> parsed = ParseRecord<Record>(*text);
    if (!parsed) return false;
    if (!RecordIsValid(*parsed, reference)) {
        engine::Log::Warning("FirebaseRemote - key " + std::string(key) +
                             ": a negative value, a short list or a refused value, the record in force stays");
        return false;
    }
    inForce = std::move(*parsed);
    return true;
}

}  // namespace Brelvo::FirebaseService
