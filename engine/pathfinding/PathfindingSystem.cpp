/*
 * Keeps one path service per engine in a process-wide list and hangs its Update on that engine's
 * physics pre-step. Request puts a registered agent in a first-in, first-out queue; Update lets
 * due agents ask, serves the queue until the count or time budget is spent, and then steers. The
 * registered_ and pending_ flags on the agent tie these steps together: they keep an agent from
 * being queued twice and let the loops pass over one that has left. Agents and graphs are held as
 * plain pointers, so they must unregister before they are destroyed.
 */
#include "engine/pathfinding/PathfindingSystem.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/pathfinding/GridGraph.h"
#include "engine/pathfinding/PathAgent.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
std::vector<std::pair<const Engine*, PathfindingSystem*>>& Registry() {
    static std::vector<std::pair<const Engine*, PathfindingSystem*>> registry;
    return registry;
}
}  // namespace

PathfindingSystem::PathfindingSystem(Engine& engine) : engine_(engine) {}

PathfindingSystem::~PathfindingSystem() {
    std::erase_if(Registry(), [this](const auto& e) { return e.second == this; });
}

PathfindingSystem& PathfindingSystem::Of(Engine& engine) {
    if (PathfindingSystem* found = Find(engine)) return *found;
    // The constructor is private, which rules out std::make_shared.
    std::shared_ptr<PathfindingSystem> owned(new PathfindingSystem(engine));
    Registry().emplace_back(&engine, owned.get());
    // The physics world (owned by the engine) owns the service through its
    // pre-step hook, so both go away with the engine.
    PhysicsWorld::Of(engine).AddPreStep([owned](float dt) { owned->Update(dt); });
    return *owned;
}

PathfindingSystem* PathfindingSystem::Find(const Engine& engine) {
    for (auto& [e, s] : Registry())
        if (e == &engine) return s;
    return nullptr;
}

void PathfindingSystem::Register(GridGraph& graph) {
    // A graph registered again moves to the back, where graph() looks; when it leaves, the one
    // before it takes over.
    std::erase(graphs_, &graph);
    graphs_.push_back(&graph);
}

void PathfindingSystem::Unregister(GridGraph& graph) { std::erase(graphs_, &graph); }

void PathfindingSystem::Register(PathAgent& agent) {
    if (agent.registered_) return;
    agent.registered_ = true;
    // The golden ratio spreads any number of agents evenly over an interval.
    const double k = static_cast<double>(registrations_++) * 0.6180339887498949;
    // Keeps the fraction, in [0, 1): the first three agents get 0, 0.618 and 0.236.
    agent.staggerPhase_ = k - std::floor(k);
    auto at = std::lower_bound(agents_.begin(), agents_.end(), agent.InstanceId(),
                               [](const PathAgent* a, uint64_t id) { return a->InstanceId() < id; });
    agents_.insert(at, &agent);
}

void PathfindingSystem::Unregister(PathAgent& agent) {
    agent.registered_ = false;
    // Left set, this flag would make Request ignore the agent after it registers again.
    agent.pending_ = false;
    std::erase(agents_, &agent);
    std::erase(queue_, &agent);
}

void PathfindingSystem::Request(PathAgent& agent) {
    if (!agent.registered_ || agent.pending_) return;
    agent.pending_ = true;
    agent.requested_ = agent.destination_.xy();
    agent.lastRequest_ = engine_.clock().fixedTime();
    queue_.push_back(&agent);
}

void PathfindingSystem::Update(float dt) {
    const uint64_t frame = engine_.clock().frameCount();
    if (frame != budgetFrame_) {
        budgetFrame_ = frame;
        usedThisFrame_ = 0;
        usedTimeThisFrame_ = 0;
    }
    const double now = engine_.clock().fixedTime();
    // A copy keeps the loops valid if an agent registers or unregisters meanwhile, so registered_
    // is tested again on each pass.
    const std::vector<PathAgent*> agents = agents_;
    for (PathAgent* a : agents) {
        if (!a->registered_ || !a->isActiveAndEnabled()) continue;
        a->FollowTarget();
        if (a->canSearch_ && a->WantsRepath(now)) {
            const bool first = !a->searchedSinceShown_;
            Request(*a);
            if (first && a->pending_) {
                // Staggered: the next automatic request comes early by this
                // agent's share of the interval.
                a->searchedSinceShown_ = true;
                // With an interval of 0.5 s and a phase of 0.618 this goes back 0.309 s, leaving
                // 0.191 s to wait.
                a->lastRequest_ -= static_cast<double>(a->repathInterval_) * a->staggerPhase_;
            }
        }
    }
    GridGraph* g = graph();
    using Clock = std::chrono::steady_clock;
    // Time is tested between searches, not during one, so the last may overrun: with 2 ms allowed
    // and 1.5 ms per search, two run and take 3 ms.
    auto withinTime = [this] { return timeBudget_ <= 0 || usedThisFrame_ == 0 || usedTimeThisFrame_ < timeBudget_; };
    while (usedThisFrame_ < requestsPerFrame_ && withinTime() && !queue_.empty()) {
        PathAgent* a = queue_.front();
        queue_.pop_front();
        if (!a->pending_) continue;
        if ((!g || !g->scanned()) && !warnedNoGraph_) {
            warnedNoGraph_ = true;
            Log::Warning("Path finding: no scanned path graph; path requests fail");
        }
        const auto t0 = Clock::now();
        a->Serve(g);
        usedTimeThisFrame_ += std::chrono::duration<double>(Clock::now() - t0).count();
        ++usedThisFrame_;
        ++searches_;
    }
    for (PathAgent* a : agents)
        if (a->registered_ && a->isActiveAndEnabled()) a->Steer(dt);
}

}  // namespace engine
