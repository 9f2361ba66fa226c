#pragma once
// The path-finding service of one engine: the level's graph, the agents and
// the queue of path requests.
//
// Made on first use and owned by the engine's physics world; it runs at the
// start of every physics step (before the step's sync), so at time scale 0
// nothing is searched or moved. Each step, for every active and enabled
// agent in creation order: a destination setter's target becomes the
// agent's destination, and an agent that may search asks for a new path
// when its repath interval has passed and its destination moved (or it has
// none). Then requests are served in the order they were made, within the
// frame's budget: at most `requestsPerFrame` searches and `timeBudget`
// seconds of searching (real time, measured per search; the first search
// of a frame always runs). The budget is shared by the frame's steps; the
// rest wait, the agent's path stays pending. Then every agent steers.
//
// Repath timers are staggered, so agents that come on together do not all
// search again in the same step: an agent's first automatic request comes
// at once, and the next one after a part of its interval that differs from
// agent to agent (the k-th agent to register waits (1 - frac(k * 0.618)) of
// its interval); from then on, every full interval.
//
// The graph agents use is the last GridGraph that became active (one per
// level). Without a scanned graph a request fails: the agent has no path.
// Moving things are not path obstacles: agents keep apart through their
// bodies' colliders (no local avoidance, no marking of nodes each step);
// rescan the graph when a static obstacle comes or goes.
//
// Latency: a request made between steps is served at the next step (within
// the budget); one made by the step's own destination pass is served in
// that step.
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace engine {

class Engine;
class GridGraph;
class PathAgent;

class PathfindingSystem {
public:
    static PathfindingSystem& Of(Engine& engine);
    static PathfindingSystem* Find(const Engine& engine);
    ~PathfindingSystem();
    PathfindingSystem(const PathfindingSystem&) = delete;
    PathfindingSystem& operator=(const PathfindingSystem&) = delete;

    Engine& engine() const { return engine_; }
    GridGraph* graph() const { return graphs_.empty() ? nullptr : graphs_.back(); }

    int requestsPerFrame() const { return requestsPerFrame_; }
    void SetRequestsPerFrame(int budget) { requestsPerFrame_ = budget < 1 ? 1 : budget; }
    // Seconds of searching per frame (2 ms by default); 0 or less: no limit.
    // Measured on the real clock, so what it lets through depends on the
    // machine and the build: a test that counts searches switches it off.
    double timeBudget() const { return timeBudget_; }
    void SetTimeBudget(double seconds) { timeBudget_ = seconds; }
    // Seconds spent searching in the current frame so far.
    double searchTimeThisFrame() const { return usedTimeThisFrame_; }
    size_t pendingRequests() const { return queue_.size(); }
    uint64_t searches() const { return searches_; }

    // Called by the components.
    void Register(GridGraph& graph);
    void Unregister(GridGraph& graph);
    void Register(PathAgent& agent);
    void Unregister(PathAgent& agent);
    void Request(PathAgent& agent);

    // One step's work (the physics world calls it; tests may too).
    void Update(float dt);

private:
    explicit PathfindingSystem(Engine& engine);

    Engine& engine_;
    std::vector<GridGraph*> graphs_;   // activation order
    std::vector<PathAgent*> agents_;   // by id
    std::deque<PathAgent*> queue_;
    int requestsPerFrame_ = 25;
    double timeBudget_ = 0.002;
    uint64_t budgetFrame_ = ~uint64_t{0};
    int usedThisFrame_ = 0;
    double usedTimeThisFrame_ = 0;
    uint32_t registrations_ = 0;  // numbers agents for the stagger
    uint64_t searches_ = 0;
    bool warnedNoGraph_ = false;
};

}  // namespace engine
