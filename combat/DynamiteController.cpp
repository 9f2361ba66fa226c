/*
 * Shows and deals a blast as two separate steps. Being shown only restarts the particle effect;
 * damage comes when Detonate is called, which queries a circle around the object's current
 * position, so the object must already be placed.
 */
#include "combat/DynamiteController.h"

#include "combat/CharacterAudioController.h"
#include "combat/CharacterZombieBase.h"
#include "engine/Engine.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/ParticleSystem.h"

void DynamiteController::OnShow() {
    if (engine::ParticleSystem* particle = mainParticle.get()) {
        // Stopped first so that a reused object plays its effect from the start.
        particle->Stop(true, true);
        particle->Play(true);
    }
}

void DynamiteController::Detonate() {
    engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(gameObject().world().engine());
    const engine::Vec2 at = transform().position().xy();
    for (engine::Collider* collider : physics.OverlapCircleAll(at, radius, dectectLayermask)) {
        engine::GameObject& target = collider->gameObject();
        if (!target.CompareTag("Player")) continue;
        if (auto* member = target.GetComponent<CharacterZombieBase>()) member->Hit(dame, nullptr);
    }
    // Sounds once per blast, even when nobody was hit.
    if (characterAudioController) characterAudioController->ShotAudioClip("DynamicExplosion");
}

float DynamiteController::GetDurationParticle() const { return mainParticle ? mainParticle->duration : 0; }
