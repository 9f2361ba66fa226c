/*
 * Simulates a remote configuration store in which values pass through stages: server and supplied
 * values are combined into the fetched set when a fetch succeeds, and activation copies that set
 * over the active one, which lookups prefer to the defaults. FetchAsync only records a pending
 * request; EndFrame completes it once its frame is reached. One mutex guards the maps, counters
 * and status, because the completion handler runs on a worker thread.
 */
#include "engine/services/RemoteConfig.h"

#include "engine/Device.h"
#include "engine/Engine.h"

namespace engine::services {

SimulatedRemoteConfig::~SimulatedRemoteConfig() = default;

// Merges by key: a later registration overwrites the keys it names and leaves the others in place.
void SimulatedRemoteConfig::SetDefaultsAsync(std::map<std::string, std::string> defaults) {
    std::lock_guard lock(mutex_);
    ++defaultRegistrations_;
    for (auto& [key, text] : defaults) defaults_[key] = std::move(text);
}

void SimulatedRemoteConfig::FetchAsync(double cacheExpirationSeconds, std::function<void(FetchTaskState)> done) {
    FetchScript script;
    {
        std::lock_guard lock(mutex_);
        // Copied so that the network check below can alter this fetch without changing the script
        // kept for later ones.
        script = script_;
    }
    if (Engine::HasCurrent() && Engine::Current().device().reachability() == Reachability::NotReachable) {
        script.task = FetchTaskState::Faulted;
        script.status = LastFetchStatus::Failure;
        script.reason = FetchFailureReason::Error;
    }
    const uint64_t frame = Engine::HasCurrent() ? Engine::Current().clock().frameCount() : 0;
    std::lock_guard lock(mutex_);
    ++fetches_;
    lastExpiration_ = cacheExpirationSeconds;
    info_.lastFetchStatus = LastFetchStatus::Pending;
    // For a request in frame 10 with a latency of 1, the due frame is 11; a negative latency
    // counts as 0. There is one slot, so a new request replaces a pending one, whose handler is
    // then dropped without running.
    pending_ = Pending{frame + static_cast<uint64_t>(script.latencyFrames < 0 ? 0 : script.latencyFrames), script,
                       std::move(done)};
}

FetchInfo SimulatedRemoteConfig::Info() const {
    std::lock_guard lock(mutex_);
    return info_;
}

void SimulatedRemoteConfig::ActivateAsync() {
    std::lock_guard lock(mutex_);
    ++activations_;
    // Keys absent from the fetched set keep their earlier active value. Before any successful
    // fetch the set is empty and nothing changes.
    for (const auto& [key, text] : fetched_) active_[key] = text;
}

void SimulatedRemoteConfig::SupplyFetchedValues(std::map<std::string, std::string> values) {
    std::lock_guard lock(mutex_);
    // Supplied values are kept for every later successful fetch, not used up by the first.
    for (auto& [key, text] : values) supplied_[key] = std::move(text);
}

std::optional<std::string> SimulatedRemoteConfig::GetValue(std::string_view key) const {
    std::lock_guard lock(mutex_);
    // Checked first, so an unreadable key gives nullopt even when it has an active value or a
    // default. An unknown key gives an empty string instead.
    if (unreadable_.contains(key)) return std::nullopt;
    if (auto it = active_.find(key); it != active_.end()) return it->second;
    if (auto it = defaults_.find(key); it != defaults_.end()) return it->second;
    return std::string();
}

void SimulatedRemoteConfig::SetServerValue(std::string key, std::string text) {
    std::lock_guard lock(mutex_);
    server_[std::move(key)] = std::move(text);
}

void SimulatedRemoteConfig::SetUnreadable(std::string key) {
    std::lock_guard lock(mutex_);
    unreadable_.insert(std::move(key));
}

void SimulatedRemoteConfig::ScriptFetch(FetchScript script) {
    std::lock_guard lock(mutex_);
    // Stays in force until replaced; a fetch already pending keeps the copy it took.
    script_ = script;
}

int SimulatedRemoteConfig::fetchesRequested() const {
    std::lock_guard lock(mutex_);
    return fetches_;
}

std::optional<double> SimulatedRemoteConfig::lastCacheExpiration() const {
    std::lock_guard lock(mutex_);
    return lastExpiration_;
}

std::map<std::string, std::string> SimulatedRemoteConfig::defaults() const {
    std::lock_guard lock(mutex_);
    return {defaults_.begin(), defaults_.end()};
}

int SimulatedRemoteConfig::defaultsRegistrations() const {
    std::lock_guard lock(mutex_);
    return defaultRegistrations_;
}

int SimulatedRemoteConfig::activations() const {
    std::lock_guard lock(mutex_);
    return activations_;
}

bool SimulatedRemoteConfig::fetchPending() const {
    std::lock_guard lock(mutex_);
    return pending_.has_value();
}

std::optional<std::thread::id> SimulatedRemoteConfig::completionThread() const {
    std::lock_guard lock(mutex_);
    return completionThread_;
}

void SimulatedRemoteConfig::EndFrame() {
    Pending due;
    {
        // The lock must end with this block. The worker takes the same mutex, and so may its
        // handler, so joining it while holding the lock would deadlock.
        std::lock_guard lock(mutex_);
        if (!pending_ || pending_->script.neverCompletes) return;
        const uint64_t frame = Engine::HasCurrent() ? Engine::Current().clock().frameCount() : 0;
        if (pending_->dueFrame > frame) return;
        due = std::move(*pending_);
        pending_.reset();
        info_.lastFetchStatus = due.script.status;
        info_.lastFetchFailureReason = due.script.reason;
        if (due.script.status == LastFetchStatus::Success) {
            // Rebuilt from scratch, supplied values first so that server values overwrite shared
            // keys. A failed fetch skips this and leaves the previous fetched set available for
            // activation.
            fetched_ = supplied_;
            for (const auto& [key, text] : server_) fetched_[key] = text;
            info_.fetchTime = Engine::HasCurrent() ? Engine::Current().device().clock().NowLocal() : DateTime();
        } else if (due.script.reason == FetchFailureReason::Throttled) {
            info_.throttledEndTime = due.script.throttledUntil;
        }
    }
    // A real thread, as the platform's task system would use; joined at once
    // so the frame that follows sees a finished completion.
    std::thread worker([this, &due] {
        {
            // Released before the handler runs, so that the handler can call Info or
            // ActivateAsync.
            std::lock_guard lock(mutex_);
            completionThread_ = std::this_thread::get_id();
        }
        if (due.done) due.done(due.script.task);
    });
    worker.join();
}

}  // namespace engine::services
