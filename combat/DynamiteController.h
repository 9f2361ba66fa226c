#pragma once
// The dynamite a boom zombie leaves: the `Dynamite` pool's template. Taken
// from the pool at the zombie, it shows its explosion (the main particle
// effect restarts each time it is shown) and, when the zombie blew itself
// up, detonates: one hit of `dame` to every squad member within `radius`.
// The zombie hands it back to the pool when the effect has played
// (`GetDurationParticle`).
#include <cstdint>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/physics/PhysicsLayers.h"

namespace engine {
class ParticleSystem;
}
class CharacterAudioController;

class DynamiteController : public engine::Component {
public:
    int64_t dame = 10;
    float radius = 3;
    engine::LayerMask dectectLayermask = engine::kAllLayers;
    engine::Ref<engine::ParticleSystem> mainParticle;
    engine::Ref<CharacterAudioController> characterAudioController;

    void SetDame(int64_t value) { dame = value; }
    // Every collider within `radius` on `dectectLayermask`, in the order
    // found, that is tagged "Player" and carries a squad member takes
    // CharacterZombieBase::Hit(dame); then "DynamicExplosion" sounds.
    void Detonate();
    // Seconds the explosion takes (0 without an effect).
    float GetDurationParticle() const;

    void OnShow() override;
};
