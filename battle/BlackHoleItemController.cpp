/*
 * Supplies the black hole's part of the item area: entering gives a zombie its own pull point,
 * staying applies the force towards it, and leaving ends the pull. Force and open time are read
 * once, at creation.
 */
#include "battle/BlackHoleItemController.h"

#include <vector>

#include "combat/ZombieBase.h"
#include "data/ItemIngameStatsConfig.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"

void BlackHoleItemController::OnCreate() {
    ItemAreaControllerBase::OnCreate();
    magnetForce = ItemIngameStatsConfig::BlackHoleItemMagnetForce;
    timeActiveBlackHole = ItemIngameStatsConfig::BlackHoleItemTimeActive;
}

void BlackHoleItemController::ZombieEnter(ZombieBase& zombie) {
    const engine::Vec2 centre = transform().position().xy();
    // Each zombie gets a random point: with the centre at (3, 2) and a draw of (0.6, -0.8), it is
    // pulled to (3.3, 1.6).
    zombie.SetSuckIn(true, centre + engine::Random::InsideUnitCircle() * kPullPointSpread);
}

void BlackHoleItemController::ZombieStay(ZombieBase& zombie) { zombie.SuckInForce(magnetForce); }

void BlackHoleItemController::ZombieLeave(ZombieBase& zombie) {
    // A zombie whose pull has already ended is left alone; otherwise its own point is passed back
    // unchanged.
    if (zombie.isSuckIn) zombie.SetSuckIn(false, zombie.posSuckIn);
}

void BlackHoleItemController::ForceEnemy() {
    if (!isMagnet) return;
    engine::Engine& eng = gameObject().world().engine();
    const engine::Vec2 centre = transform().position().xy();
    const float dt = static_cast<float>(eng.clock().deltaTime());
    for (engine::Collider* c : engine::PhysicsWorld::Of(eng).OverlapCircleAll(centre, radius, detectLayerMask)) {
        engine::PhysicsBody* body = c->attachedBody();
        // A collider with no body has no velocity to change.
        if (!body) continue;
        const engine::Vec2 offset = c->transform().position().xy() - centre;
        body->SetVelocity(body->velocity() + offset * magnetForce * dt);
    }
}
