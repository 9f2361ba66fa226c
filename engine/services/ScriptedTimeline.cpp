/*
 * Holds timed actions until a frame start finds them due, then moves them to the engine's
 * main-thread queue. At only stores; nothing is released until BeginFrame runs with a current
 * engine.
 */
#include "engine/services/ScriptedTimeline.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/MainThreadQueue.h"

namespace engine::services {

double ScriptedTimeline::Now() { return Engine::HasCurrent() ? Engine::Current().clock().unscaledTime() : 0.0; }

void ScriptedTimeline::At(double time, std::function<void()> action) {
    scheduled_.push_back({time, nextOrder_++, std::move(action)});
}

void ScriptedTimeline::BeginFrame() {
    if (scheduled_.empty() || !Engine::HasCurrent()) return;
    const double now = Now();
    std::vector<Scheduled> due;
    for (auto it = scheduled_.begin(); it != scheduled_.end();) {
        if (it->time <= now) {
            due.push_back(std::move(*it));
            it = scheduled_.erase(it);
        } else {
            ++it;
        }
    }
    // Removal above follows insertion order, so the batch is sorted here: times 2, 1, 1 with
    // orders 0, 1, 2 run as orders 1, 2, 0.
    std::ranges::sort(due, [](const Scheduled& a, const Scheduled& b) {
        return a.time != b.time ? a.time < b.time : a.order < b.order;
    });
    auto& queue = Engine::Current().mainThread();
    for (auto& s : due) {
        // The queue outlives a simulation that a test replaced.
        queue.Enqueue([alive = std::weak_ptr<bool>(alive_), action = std::move(s.action)] {
            // Once the timeline is gone the lock yields null and the action is skipped.
            if (auto a = alive.lock(); a && *a) action();
        });
    }
}

}  // namespace engine::services
