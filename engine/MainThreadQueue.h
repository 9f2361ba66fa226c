#pragma once
// Actions queued from any thread and run on the main thread, in order, at the
// queue point of the next frame. Actions queued while the queue runs wait for
// the following frame.
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadQueue {
public:
    // Any thread. An empty function is ignored.
    void Enqueue(std::function<void()> action);
    // Main thread, once per frame: runs the actions queued before the call,
    // in order. An action that throws is a warning; the rest still run.
    void Run();
    // Any thread: actions waiting for the next Run.
    size_t Pending() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> queue_;
};

}  // namespace engine
