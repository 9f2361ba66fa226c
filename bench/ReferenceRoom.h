#pragma once
// A benchmark room, and the same room in plain Box2D, so the cost of the
// physics layer can be measured against the bare engine underneath (the
// benchmark builds the layer's version from the same layout).
//
// The room: a square of `size` with walls around and eight static blocks
// inside; `agents` dynamic capsule bodies (0.5 x 1, fixed rotation), each
// steered straight at one of `targets` kinematic circles that orbit the
// middle; `projectiles` dynamic trigger boxes (0.2 x 0.1) flying straight,
// wrapped to the far side when they leave the room. All of it is laid out
// from a seed, so two builds are the same.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Math.h"

namespace engine {

struct RoomSpec {
    int agents = 20;
    int targets = 10;
    int projectiles = 200;
    float size = 40;
    float agentSpeed = 3;
    float projectileSpeed = 20;
    uint32_t seed = 7;
};

struct RoomLayout {
    struct Box {
        Vec2 center, size;
    };
    std::vector<Box> statics;            // walls first, then the blocks
    std::vector<Vec2> agents;
    std::vector<int> agentTarget;         // index into targets
    std::vector<Vec2> targetCenters;      // orbit centres
    std::vector<float> targetRadius, targetSpeed, targetPhase;  // orbit (radians per second)
    std::vector<Vec2> projectiles, projectileVelocity;

    static RoomLayout Make(const RoomSpec& spec);
    // Where target i is at time t, and its velocity then.
    Vec2 TargetAt(int i, double t) const;
    Vec2 TargetVelocity(int i, double t) const;
    // A projectile outside the room goes to the far side.
    Vec2 Wrap(Vec2 p) const;
    float half = 20;
};

// The room in Box2D alone: the same bodies and steering, its own sensor
// contacts counted through Box2D's listener.
class ReferenceRoom {
public:
    explicit ReferenceRoom(const RoomSpec& spec);
    ~ReferenceRoom();
    ReferenceRoom(const ReferenceRoom&) = delete;
    ReferenceRoom& operator=(const ReferenceRoom&) = delete;

    // Steer, step, wrap: one fixed step of `dt`.
    void Step(float dt);
    uint64_t sensorBegins() const;
    uint64_t sensorEnds() const;
    const RoomLayout& layout() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
