/*
 * Ends a rocket's flight with a blast around the point where it stopped. DestroyBullet stops the
 * rocket, swaps its body for the hit effect, deals the area damage and only then returns it;
 * SetStatusBullet makes the body visible again for the next flight.
 */
#include "combat/RocketController.h"

#include "combat/CharacterZombieBase.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"

#include "combat/DecorHitTarget.h"
#include "engine/Engine.h"
#include "engine/physics/PhysicsWorld.h"

void RocketController::SetStatusBullet() {
    BulletBase::SetStatusBullet();
    if (spriteObj) spriteObj->SetActive(true);
}

void RocketController::DestroyBullet(TypeBulletTrigger kind) {
    StopBullet(kind);
    if (spriteObj) spriteObj->SetActive(false);
    SpawnHitEffect(nameHit);
    // The blast is centred on the rocket's own position, so it has to come before the rocket is
    // returned.
    Detonate();
    ReturnAfterHit();
}

void RocketController::Detonate() {
    if (characterAudioController) characterAudioController->ShotAudioClip("Explosion");
    engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(gameObject().world().engine());
    const std::vector<engine::Collider*> found =
        physics.OverlapCircleAll(transform().position().xy(), radius, detectLayermask);
    // Hits may switch colliders off or end zombies; the list is ours, and
    // every entry is tested alive before use.
    std::vector<engine::Ref<engine::Collider>> targets(found.begin(), found.end());
    // Every target gets the same dame, whatever its distance from the centre.
    for (const auto& ref : targets) {
        engine::Collider* c = ref.get();
        if (!c) continue;
        engine::GameObject& go = c->gameObject();
        if (go.CompareTag("Enemy")) {
            if (auto* zombie = go.GetComponent<ZombieBase>()) zombie->Hit(dame, isCritical);
        } else if (go.CompareTag("WoodBoxBuff") || go.CompareTag("DynamiteBox")) {
            if (auto* box = go.GetComponent<DecorHitTarget>()) box->Hit(dame);
        }
    }
}
