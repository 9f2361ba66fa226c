#include "engine/MainThreadQueue.h"

#include <exception>
#include <utility>

#include "engine/Log.h"

namespace engine {

void MainThreadQueue::Enqueue(std::function<void()> action) {
    if (!action) return;
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(action));
}

void MainThreadQueue::Run() {
    // Taking the whole batch first means an action that enqueues (or another
    // thread enqueuing meanwhile) adds to the next frame's batch, and no
    // action runs while the lock is held.
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        batch.swap(queue_);
    }
    for (auto& action : batch) {
        // One failing action must not drop the rest of the batch.
        try {
            action();
        } catch (const std::exception& e) {
            Log::Warning(std::string("MainThreadQueue: an action threw: ") + e.what());
        } catch (...) {
            Log::Warning("MainThreadQueue: an action threw");
        }
    }
}

size_t MainThreadQueue::Pending() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

}  // namespace engine
