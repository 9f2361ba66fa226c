#pragma once
// The schedule of a scripted service simulation: actions at times of the
// real (unscaled) clock. Each frame start hands the actions that are due, in
// time order (ties in the order they were scheduled), to the main-thread
// queue, so an answer reaches the game at that frame's queue point and never
// inside the call that asked for it. An action still queued when its
// simulation is destroyed (a test replaced the service) is dropped.
// Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine::services {

class ScriptedTimeline {
public:
    ScriptedTimeline() = default;
    ~ScriptedTimeline() { *alive_ = false; }
    ScriptedTimeline(const ScriptedTimeline&) = delete;
    ScriptedTimeline& operator=(const ScriptedTimeline&) = delete;

    // The real time of the current engine (0 outside one).
    static double Now();
    void At(double time, std::function<void()> action);
    // Frame start: the due actions go to the main-thread queue.
    void BeginFrame();
    // True while the owner lives; handed to objects that outlive a call.
    std::weak_ptr<bool> alive() const { return alive_; }

private:
    struct Scheduled {
        double time;
        uint64_t order;
        std::function<void()> action;
    };
    std::vector<Scheduled> scheduled_;
    uint64_t nextOrder_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace engine::services
