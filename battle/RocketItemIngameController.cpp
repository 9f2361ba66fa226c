/*
 * Lets a fireball fall on the rocket's spot and deals area damage when it lands. Active takes the
 * fireball from its pool and moves it; the end of that move calls Detonate, which hits the targets
 * and sends the rocket back to its pool. OnShow sets the damage each time, so a value given
 * through SetData must come after it.
 */
#include "battle/RocketItemIngameController.h"

#include <vector>

#include "battle/ItemEffectHit.h"
#include "combat/CharacterAudioController.h"
#include "data/ItemIngameStatsConfig.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "framework/pool/PoolingManager.h"

void RocketItemIngameController::OnShow() {
    dame = ItemEffectHit::SquadDamage(ItemIngameStatsConfig::RocketItemDamePercent);
}

void RocketItemIngameController::Active() {
    const engine::Vec3 at = transform().position();
    engine::GameObject* fireball = nullptr;
    if (PoolingManager::Exists()) {
        const engine::Vec3 from{at.x + engine::Random::Range(-kFallSpread, kFallSpread), at.y + kFallHeight, 0};
        fireball = PoolingManager::Instance()->GetObject(NamePrefabPool::Fireball, from);
    }
    if (!fireball) {
        // Without a fireball to fall the rocket still lands.
        Detonate();
        return;
    }
    // The move may outlast the rocket or the fireball, so the callback holds references that it
    // tests instead of bare pointers.
    engine::Ref<RocketItemIngameController> self(this);
    engine::Ref<engine::GameObject> ball(fireball);
    // The third argument is a speed, not a duration: a straight fall of 20 units at 100 a second
    // takes 0.2 s.
    engine::DoMove(fireball->transform(), {at.x, at.y, at.z}, kFallSpeed)
        ->SetSpeedBased()
        ->SetEase(engine::Ease::InOutQuart)
        ->OnComplete([self, ball] {
            if (ball && PoolingManager::Exists()) PoolingManager::Instance()->DisableObject(ball.get(), kAfterLanding);
            // A rocket switched off during the fall does not go off; its fireball is still
            // returned by the line above.
            if (self && self->gameObject().activeInHierarchy()) self->Detonate();
        });
}

void RocketItemIngameController::Detonate() {
    if (CharacterAudioController* audio = characterAudioController.get()) audio->ShotAudioClip("RocketRainExplosion");
    engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(gameObject().world().engine());
    const engine::Vec3 at = transform().position();
    const std::vector<engine::Collider*> found = physics.OverlapCircleAll(at.xy(), radius, dectectLayermask);
    // A hit may end a zombie or switch colliders off: every entry is tested
    // alive before use.
    const std::vector<engine::Ref<engine::Collider>> targets(found.begin(), found.end());
    for (const auto& ref : targets)
        if (engine::Collider* c = ref.get()) ItemEffectHit::HitTarget(c->gameObject(), dame, false);
    if (!PoolingManager::Exists()) return;
    PoolingManager* pools = PoolingManager::Instance();
    if (engine::GameObject* explosion = pools->GetObject(NamePrefabPool::FireballExplosion, at))
        pools->DisableObject(explosion, kAfterLanding);
    pools->DisableObject(&gameObject(), kAfterLanding);
}
