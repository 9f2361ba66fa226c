/*
 * Takes one acid flask through flight, burst and drying up. OnShow resets the object for a throw,
 * Boom swaps the flask for the burst and the pool and starts a named timer, and that timer's
 * DelayHide closes the pool and sends the object back. OnShow and Boom both cancel the timer by
 * its name first, so a wait left from an earlier landing can't close a newer pool.
 */
#include "battle/AxitFireController.h"

#include "battle/DebuffHeathItemController.h"
#include "engine/DelayedCalls.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "framework/pool/PoolingManager.h"

namespace {

constexpr const char* kDelayHide = "DelayHide";

// One flag picks between two effects: looping gives 8 particles a second that live 0.6 s, so about
// 5 are alive at once; otherwise the rate is 0 and only the `burst` count appears.
engine::ParticleSystem* AddAcidParticles(engine::GameObject& go, bool looping, int burst) {
    auto* p = go.AddComponent<engine::ParticleSystem>();
    p->looping = looping;
    p->playOnAwake = false;
    p->duration = looping ? 1.0f : 0.6f;
    p->rateOverTime = looping ? 8.0f : 0.0f;
    p->burstCount = burst;
    p->startLifetime = 0.6f;
    p->startSpeed = looping ? 0.4f : 3.0f;
    p->startSize = 0.15f;
    p->startColor = engine::Color{0.45f, 0.9f, 0.2f, 1};
    p->endColor = engine::Color{0.45f, 0.9f, 0.2f, 0};
    p->SetSortingLayerName("Decor");
    return p;
}

}  // namespace

void AxitFireController::OnShow() {
    engine::CancelInvoke(*this, kDelayHide);
    if (fireBallMissile) fireBallMissile->SetActive(true);
    if (exploxion) exploxion->SetActive(false);
    if (axit) axit->SetActive(false);
    if (axitParticle) axitParticle->Stop(true, true);
}

void AxitFireController::Boom(int64_t dame) {
    // Set before the pool is switched on, so it doesn't open with the previous throw's damage.
    if (debuffHeathItemController) debuffHeathItemController->tickHealth = dame;
    if (fireBallMissile) fireBallMissile->SetActive(false);
    if (exploxion) exploxion->SetActive(true);
    if (axit) axit->SetActive(true);
    if (axitParticle) axitParticle->Play();
    engine::CancelInvoke(*this, kDelayHide);
    engine::Invoke(*this, kDelayHide, delayHide, [this] { DelayHide(); });
}

void AxitFireController::DelayHide() {
    if (axit) axit->SetActive(false);
    if (axitParticle) axitParticle->Stop();
    if (PoolingManager::Exists()) {
        PoolingManager::Instance()->DisableObject(&gameObject(), kReturnDelay);
        return;
    }
    // Without a pooling manager the object just switches itself off after the same delay.
    engine::Invoke(*this, "ReturnToPool", kReturnDelay, [this] { gameObject().SetActive(false); });
}

AxitFireBase* AxitFireController::Build(engine::GameObject& flask) {
    engine::World& world = flask.world();
    engine::GameObject* burst = world.CreateObject("Exploxion", &flask.transform());
    // No reference to the burst's particles is kept, so they must start when the object is
    // switched on; the pool's bubbles wait for Boom to play them.
    AddAcidParticles(*burst, false, 24)->playOnAwake = true;

    engine::GameObject* pool = world.CreateObject("Axit", &flask.transform());
    const int itemLayer = engine::PhysicsWorld::Of(world.engine()).layers().NameToLayer("Item");
    if (itemLayer >= 0) pool->SetLayer(itemLayer);
    auto* sprite = pool->AddComponent<engine::SpriteRenderer>();
    sprite->SetSprite("Sprites/Zombies/AcidPool");
    sprite->SetSize({2 * kPoolRadius, kPoolRadius});
    sprite->SetColor(engine::Color{0.45f, 0.9f, 0.2f, 0.8f});
    sprite->SetSortingLayerName("Decor");
    auto* trigger = pool->AddComponent<engine::CircleCollider>();
    trigger->SetIsTrigger(true);
    trigger->SetRadius(kPoolRadius);
    engine::ParticleSystem* bubbles = AddAcidParticles(*pool, true, 0);

    auto* acid = flask.AddComponent<AxitFireController>();
    if (engine::Transform* missile = flask.transform().Find("FireBallMissile"))
        acid->fireBallMissile = &missile->gameObject();
    acid->exploxion = burst;
    acid->axit = pool;
    acid->axitParticle = bubbles;
    acid->debuffHeathItemController = pool->AddComponent<DebuffHeathItemController>();
    burst->SetActive(false);
    pool->SetActive(false);
    return acid;
}
