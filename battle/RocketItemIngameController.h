#pragma once
// One rocket of a rocket rain (pool key RocketIngame), placed by the battle
// state where it lands. Active drops a fireball (pool Fireball) from 20
// units above, off to one side by up to 10; when it arrives the rocket
// detonates: every zombie (no boss) and box of `dectectLayermask` within
// `radius` takes RocketItemDamePercent times the squad's total damage (taken
// when the rocket comes out of its pool), an explosion (FireballExplosion)
// shows for 2 s, and rocket and fireball go back to their pools 2 s later.
#include <cstdint>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/physics/PhysicsLayers.h"

class CharacterAudioController;

class RocketItemIngameController : public engine::Component {
public:
    static constexpr float kFallHeight = 20;
    static constexpr float kFallSpread = 10;   // x offset of the fireball's start, either side
    static constexpr float kFallSpeed = 100;   // units a second
    static constexpr float kAfterLanding = 2;  // s the fireball, explosion and rocket stay out

    engine::LayerMask dectectLayermask = 0;
    engine::Ref<CharacterAudioController> characterAudioController;
    int64_t dame = 100;
    float radius = 2;

    void OnShow() override;

    void Active();
    void SetData(int64_t damage) { dame = damage; }
    // The landing: sound, hits, explosion, back to the pool after 2 s.
    void Detonate();
};
