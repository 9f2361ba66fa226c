#pragma once
// An agent that follows paths over the level's grid graph and moves its
// object's body itself (see PathfindingSystem.h for when it runs).
//
// Movement, each physics step while the agent may move (`canMove`, not
// `isStopped`): it heads for the next waypoint at `maxSpeed` (0 parks it in
// place), slowing down so it does not pass the end, and halts within
// `endReachedDistance` of the path's end (`reachedEndOfPath`). It writes the
// velocity of its object's body (dynamic or kinematic), or moves the
// transform when the body is static or missing. While it may not move it
// leaves the body alone, so pushes, pulls and impulses work; the step it
// stops it sets the body's velocity to zero once, so the body does not
// glide on.
//
// Paths: a request (`SearchPath`, or the automatic repath) is served by a
// later step, within the per-frame budget; `pathPending` is true until then.
// A destination off the grid, blocked or out of reach gives a path to the
// nearest walkable node that can be reached. Switching the agent off clears
// its path and any pending request.
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class GridGraph;
class PathfindingSystem;

class PathAgent : public Component {
public:
    ~PathAgent() override;
    float maxSpeed() const { return maxSpeed_; }
    void SetMaxSpeed(float speed) { maxSpeed_ = speed < 0 ? 0 : speed; }
    float endReachedDistance() const { return endReachedDistance_; }
    void SetEndReachedDistance(float distance) { endReachedDistance_ = distance < 0 ? 0 : distance; }
    bool canMove() const { return canMove_; }
    void SetCanMove(bool on) { canMove_ = on; }
    bool isStopped() const { return isStopped_; }
    void SetIsStopped(bool on) { isStopped_ = on; }
    // Automatic repaths every `repathInterval` seconds of game time while the
    // destination moves; off: only `SearchPath` asks.
    bool canSearch() const { return canSearch_; }
    void SetCanSearch(bool on) { canSearch_ = on; }
    float repathInterval() const { return repathInterval_; }
    void SetRepathInterval(float seconds) { repathInterval_ = seconds < 0 ? 0 : seconds; }

    // Only x and y count.
    Vec3 destination() const { return destination_; }
    void SetDestination(Vec3 destination);
    bool hasDestination() const { return hasDestination_; }
    void ClearDestination();
    // Asks for a path to the destination (one request is kept at a time).
    void SearchPath();
    void ClearPath();

    bool pathPending() const { return pending_; }
    bool hasPath() const { return hasPath_; }
    bool reachedEndOfPath() const { return reachedEnd_; }
    // The velocity it moved at in the last step (zero while it does not move).
    Vec2 velocity() const { return velocity_; }
    // Waypoints left, the path's end last.
    const std::vector<Vec2>& path() const { return path_; }
    int waypointIndex() const { return index_; }
    Vec2 endOfPath() const { return end_; }
    // Along the waypoints still ahead (0 without a path).
    float remainingDistance() const;

    void OnShow() final;
    void OnHide() final;

private:
    friend class PathfindingSystem;
    Vec2 Position() const;
    void FollowTarget();
    bool WantsRepath(double now) const;
    void Serve(const GridGraph* graph);
    void Steer(float dt);
    void ApplyVelocity(Vec2 velocity, float dt);

    float maxSpeed_ = 1;
    float endReachedDistance_ = 0.2f;
    bool canMove_ = true;
    bool isStopped_ = false;
    bool canSearch_ = true;
    float repathInterval_ = 0.5f;
    Vec3 destination_;
    bool hasDestination_ = false;

    bool registered_ = false;
    bool pending_ = false;
    bool hasPath_ = false;
    bool reachedEnd_ = false;
    bool driving_ = false;  // it wrote the body's velocity last step
    std::vector<Vec2> path_;
    int index_ = 0;
    Vec2 end_;
    Vec2 velocity_;
    Vec2 requested_;        // destination of the last request
    double lastRequest_ = -1e9;
    double staggerPhase_ = 0;         // share of the interval its timer runs early by, in [0, 1)
    bool searchedSinceShown_ = false;  // its first automatic request since OnShow was made
};

}  // namespace engine
