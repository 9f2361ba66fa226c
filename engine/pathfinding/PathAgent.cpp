/*
 * Keeps one path per agent and turns it into a body velocity or a transform move. SearchPath hands
 * a request to PathfindingSystem; Serve later swaps in a path found from the position at that
 * moment, and Steer follows it through index_. FollowTarget copies a live target into the
 * destination, which WantsRepath compares with the last requested one. driving_ records that the
 * agent was steering, so stopping or hiding sends one zero velocity.
 */
#include "engine/pathfinding/PathAgent.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/World.h"
#include "engine/pathfinding/DestinationSetter.h"
#include "engine/pathfinding/GridGraph.h"
#include "engine/pathfinding/PathfindingSystem.h"
#include "engine/physics/PhysicsBody.h"

namespace engine {

namespace {
// Arrival is judged with a little slack, so an end-reached distance of 0
// still ends the walk once the body stands on the end point.
constexpr float kArrivalSlack = 1e-3f;
// A destination that moved less than this since the last request keeps the path.
constexpr float kRepathMove = 0.1f;
}  // namespace

PathAgent::~PathAgent() {
    if (!registered_) return;
    if (PathfindingSystem* s = PathfindingSystem::Find(gameObject().world().engine())) s->Unregister(*this);
}

void PathAgent::OnShow() {
    lastRequest_ = -1e9;  // back on: ask for a path at the next step
    searchedSinceShown_ = false;
    PathfindingSystem::Of(gameObject().world().engine()).Register(*this);
}

void PathAgent::OnHide() {
    ClearPath();
    // Must come before driving_ is cleared; with dt 0 an agent moved by its transform stays put.
    if (driving_) ApplyVelocity({}, 0);
    driving_ = false;
    velocity_ = {};
    if (PathfindingSystem* s = PathfindingSystem::Find(gameObject().world().engine())) s->Unregister(*this);
}

void PathAgent::SetDestination(Vec3 destination) {
    destination_ = destination;
    hasDestination_ = true;
}

// The current path is kept and still followed; only WantsRepath turns false.
void PathAgent::ClearDestination() { hasDestination_ = false; }

void PathAgent::SearchPath() {
    if (!registered_) return;
    if (PathfindingSystem* s = PathfindingSystem::Find(gameObject().world().engine())) s->Request(*this);
}

void PathAgent::ClearPath() {
    path_.clear();
    index_ = 0;
    hasPath_ = false;
    reachedEnd_ = false;
    pending_ = false;
}

// Standing at (0, 0) with waypoints (3, 0) and (3, 4) ahead, this gives 3 + 4 = 7.
float PathAgent::remainingDistance() const {
    if (!hasPath_ || path_.empty()) return 0;
    float d = (path_[static_cast<size_t>(index_)] - Position()).Length();
    for (size_t i = static_cast<size_t>(index_) + 1; i < path_.size(); ++i) d += (path_[i] - path_[i - 1]).Length();
    return d;
}

Vec2 PathAgent::Position() const {
    if (const PhysicsBody* body = GetComponent<PhysicsBody>(); body && body->simulated()) return body->position();
    return transform().position().xy();
}

void PathAgent::FollowTarget() {
    const DestinationSetter* setter = GetComponent<DestinationSetter>();
    if (!setter || !setter->isActiveAndEnabled()) return;
    if (Transform* target = setter->target()) SetDestination(target->position());
}

// Without a path it asks again after each interval; with one, only once the destination has moved
// more than kRepathMove. The 1e-9 absorbs rounding in the time difference, which could otherwise
// delay a request by a step.
bool PathAgent::WantsRepath(double now) const {
    if (!hasDestination_ || pending_) return false;
    if (now - lastRequest_ < static_cast<double>(repathInterval_) - 1e-9) return false;
    return !hasPath_ || (destination_.xy() - requested_).Length() > kRepathMove;
}

void PathAgent::Serve(const GridGraph* graph) {
    // Cleared before the search so that a failed one does not block later requests. Failure also
    // drops the old path, which makes Steer output zero.
    pending_ = false;
    if (!graph || !graph->scanned()) {
        path_.clear();
        hasPath_ = false;
        reachedEnd_ = false;
        return;
    }
    PathResult r = graph->FindPath(Position(), destination_.xy());
    if (r.status == PathResult::Status::Failed || r.points.empty()) {
        path_.clear();
        hasPath_ = false;
        reachedEnd_ = false;
        return;
    }
    path_ = std::move(r.points);
    index_ = 0;
    end_ = r.end;
    hasPath_ = true;
    reachedEnd_ = (end_ - Position()).Length() <= endReachedDistance_ + kArrivalSlack;
}

void PathAgent::ApplyVelocity(Vec2 velocity, float dt) {
    PhysicsBody* body = GetComponent<PhysicsBody>();
    if (body && body->simulated() && body->bodyType() != BodyType::Static) {
        body->SetVelocity(velocity);
    } else if (velocity.SqrLength() > 0 && dt > 0) {
        transform().SetPosition(transform().position() + Vec3(velocity * dt));
    }
}

void PathAgent::Steer(float dt) {
    const Vec2 pos = Position();
    if (hasPath_) reachedEnd_ = (end_ - pos).Length() <= endReachedDistance_ + kArrivalSlack;
    if (!canMove_ || isStopped_) {
        if (driving_) ApplyVelocity({}, dt);
        driving_ = false;
        velocity_ = {};
        return;
    }
    Vec2 v;
    if (hasPath_ && !reachedEnd_ && maxSpeed_ > 0 && !path_.empty() && dt > 0) {
        const float step = maxSpeed_ * dt;
        // Waypoints within one step's reach are passed over so the step is not spent on them; at
        // speed 5 and dt 0.02 that reach is 0.1. The last one is never skipped.
        const auto last = path_.size() - 1;
        while (static_cast<size_t>(index_) < last && (path_[static_cast<size_t>(index_)] - pos).Length() <= step) ++index_;
        const Vec2 d = path_[static_cast<size_t>(index_)] - pos;
        const float len = d.Length();
        if (len > 1e-6f) {
            // The last leg slows down so the step ends on the end point.
            const float speed = static_cast<size_t>(index_) == last ? std::min(maxSpeed_, len / dt) : maxSpeed_;
            // Scales d to the chosen speed: with 0.04 left on the last leg at dt 0.02, min(5, 2) =
            // 2 covers just that distance.
            v = d * (speed / len);
        }
    }
    // Runs with a zero v too, so an agent that may move but has no path holds its body still.
    ApplyVelocity(v, dt);
    velocity_ = v;
    driving_ = true;
}

}  // namespace engine
