#pragma once
// The remote-configuration service: defaults by key (each a JSON text), one
// fetch of the server's values, activation of what was fetched, and each
// key's value in force as text.
//
// The fetch's completion runs on a worker thread: its handler may only log
// and set flags (atomics) that the game's main thread polls. Every other
// call is made on the main thread. The service's own state is guarded, so
// the completion handler may read `Info` and call `ActivateAsync`.
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>

#include "engine/DateTime.h"

namespace engine::services {

// How the fetch task ended.
enum class FetchTaskState { Completed, Canceled, Faulted };
// The service's last fetch status.
enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Unknown, Error, Throttled };

struct FetchInfo {
    LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::Unknown;
    DateTime throttledEndTime;  // local time
    DateTime fetchTime;         // local time of the last successful fetch
};

class IRemoteConfig {
public:
    virtual ~IRemoteConfig() = default;
    // Registers the defaults (key to JSON text); not awaited.
    virtual void SetDefaultsAsync(std::map<std::string, std::string> defaults) = 0;
    // Fetches the server's values; values older than `cacheExpirationSeconds`
    // are fetched again (0: always from the server). `done` runs on a worker
    // thread when the task ends, whatever its outcome; it may never run.
    virtual void FetchAsync(double cacheExpirationSeconds, std::function<void(FetchTaskState)> done) = 0;
    virtual FetchInfo Info() const = 0;
    // Makes the fetched values the active ones; not awaited.
    virtual void ActivateAsync() = 0;
    // Values the game fetched by itself (a hosted record set), taken as
    // fetched values: they join those of the next fetch (the service's own
    // server values win for the keys both have) and become active with them.
    virtual void SupplyFetchedValues(std::map<std::string, std::string> values) = 0;
    // The key's value as text: the active value, else the registered default,
    // else empty. nullopt when the value cannot be read at all.
    virtual std::optional<std::string> GetValue(std::string_view key) const = 0;
};

// How the next fetch ends. By default it succeeds one frame after the
// request. A fetch requested while the device reports no network fails
// (faulted task, failure for an error) whatever the script says.
struct FetchScript {
    FetchTaskState task = FetchTaskState::Completed;
    LastFetchStatus status = LastFetchStatus::Success;
    FetchFailureReason reason = FetchFailureReason::Unknown;
    DateTime throttledUntil;
    int latencyFrames = 1;     // the completion runs at the end of that frame
    bool neverCompletes = false;
};

class SimulatedRemoteConfig : public IRemoteConfig {
public:
    ~SimulatedRemoteConfig() override;

    void SetDefaultsAsync(std::map<std::string, std::string> defaults) override;
    void FetchAsync(double cacheExpirationSeconds, std::function<void(FetchTaskState)> done) override;
    FetchInfo Info() const override;
    void ActivateAsync() override;
    void SupplyFetchedValues(std::map<std::string, std::string> values) override;
    std::optional<std::string> GetValue(std::string_view key) const override;

    // Scripts: the server's values, keys whose value cannot be read, and the
    // outcome of the next fetch.
    void SetServerValue(std::string key, std::string text);
    void SetUnreadable(std::string key);
    void ScriptFetch(FetchScript script);

    // What the game did.
    int fetchesRequested() const;
    std::optional<double> lastCacheExpiration() const;
    std::map<std::string, std::string> defaults() const;
    int defaultsRegistrations() const;
    int activations() const;
    bool fetchPending() const;
    // Thread that ran the last completion, and whether it was not the main thread.
    std::optional<std::thread::id> completionThread() const;

    // Frame end: a fetch that is due completes on a worker thread, joined here.
    void EndFrame();

private:
    mutable std::mutex mutex_;
    std::map<std::string, std::string, std::less<>> server_, supplied_, fetched_, active_, defaults_;
    std::set<std::string, std::less<>> unreadable_;
    FetchScript script_;
    FetchInfo info_;
    int fetches_ = 0;
    int defaultRegistrations_ = 0;
    int activations_ = 0;
    std::optional<double> lastExpiration_;
    std::optional<std::thread::id> completionThread_;
    struct Pending {
        uint64_t dueFrame;
        FetchScript script;
        std::function<void(FetchTaskState)> done;
    };
    std::optional<Pending> pending_;
};

}  // namespace engine::services
