#pragma once
// The flame emitter that the flamethrower member keeps on its muzzle: its
// particles, the object of its trigger collider, its looping sound and its
// contact damage. EnableFlame shows and starts it all (and the stay cycle),
// DisableFlame stops it all. A zombie in the flame is hurt on entry and in
// every open window of the stay cycle; the flame debuff comes with the hits
// only when the member's weapon adds it.
#include <cstdint>

#include "combat/CharacterAudioController.h"
#include "combat/TriggerDamageEnemyController.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/render/ParticleSystem.h"

class CharacterZombieBase;

class FlameThrowerBulletController : public engine::Component {
public:
    engine::Ref<engine::ParticleSystem> flameThrowerParticle;
    engine::Ref<engine::GameObject> colliderFlame;
    engine::Ref<CharacterAudioController> flameAudioSource;
    engine::Ref<TriggerDamageEnemyController> flameTriggerDame;

    // Forwards the three values to the flame's trigger.
    void SetDame(int64_t damage, bool critical, CharacterZombieBase* member);
    void EnableFlame();
    void DisableFlame();

    void OnFirstFrame() override;
};
