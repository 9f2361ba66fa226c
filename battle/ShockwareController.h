#pragma once
// The shockwave of the shockwave item (pool key Shockware): a trigger
// circle around the squad's follow point that hits every zombie (no boss)
// and box entering it, once per entry, with ShockwareItemDamePercent times
// the squad's total damage, taken when the object comes out of its pool.
// The battle state places it, calls Active and hands it back after 3 s.
#include <cstdint>

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class Animator;
class ParticleSystem;
}  // namespace engine

class ShockwareController : public engine::Component {
public:
    engine::Ref<engine::ParticleSystem> mainParticle;
    engine::Ref<engine::Animator> animator;  // with the state "Active"
    int64_t dame = 1000;
    bool isCritical = true;

    void OnShow() override;
    void OnContactBegin(engine::Collider& other) override;

    // The sound "ShockwareImpact", the particles (with their children) and
    // the animator's "Active" from its start.
    void Active();
    void SetDame(int64_t value) { dame = value; }
};
