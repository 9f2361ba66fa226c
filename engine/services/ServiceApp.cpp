/*
 * Answers dependency checks by parking each callback with a due frame, then queueing it for the
 * main thread when BeginFrame reaches that frame.
 */
#include "engine/services/ServiceApp.h"

#include "engine/Engine.h"
#include "engine/MainThreadQueue.h"

namespace engine::services {

std::string_view DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
        case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    return "UnavailableOther";
}

void SimulatedServiceApp::CheckAndFixDependencies(std::function<void(DependencyStatus)> done) {
    ++checksStarted_;
    const uint64_t frame = Engine::HasCurrent() ? Engine::Current().clock().frameCount() : 0;
    // The status is fixed at the time of the call, so a later SetResult affects only later checks.
    // With latency 1, a check made in frame 10 is due in frame 11.
    pending_.push_back({frame + static_cast<uint64_t>(latencyFrames_), status_, std::move(done)});
}

void SimulatedServiceApp::BeginFrame() {
    if (pending_.empty() || !Engine::HasCurrent()) return;
    const uint64_t frame = Engine::Current().clock().frameCount();
    auto& queue = Engine::Current().mainThread();
    for (auto it = pending_.begin(); it != pending_.end();) {
        // An answer whose exact frame was missed still goes out at the next call.
        if (it->dueFrame <= frame) {
            queue.Enqueue([done = std::move(it->done), status = it->status] {
                if (done) done(status);
            });
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine::services
