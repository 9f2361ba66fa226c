/*
 * Takes a pooled projectile through one flight, from arming to its return. Fire runs the start in
 * order: SetDame resets and arms, then MoveBullet pushes off and starts the clock that Tick
 * advances. OnContactBegin ends the flight through the virtual DestroyBullet, or Tick ends it
 * through ReturnUnspent. Two flags tie these together: bulletTakeDame lets a contact count, and
 * flying_ lets the clock run. SetDame has to come before MoveBullet, because it clears the
 * velocity and the flight state.
 */
#include "combat/BulletBase.h"

#include "combat/CharacterZombieBase.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"

#include <string>

#include "combat/DecorHitTarget.h"
#include "combat/ProjectileBounds.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "framework/pool/PoolingManager.h"

namespace {

float FrameTime(const engine::Component& c) { return c.gameObject().world().engine().clock().deltaTime(); }

// Particle systems sit on child objects; one on the projectile's own object
// is only played and stopped, never hidden (that would hide the projectile).
void ShowParticleObject(const engine::Component& owner, engine::ParticleSystem& ps, bool show) {
    if (&ps.gameObject() == &owner.gameObject()) return;
    ps.gameObject().SetActive(show);
}

}  // namespace

// The steps depend on each other: the rotation must be set before MoveBullet, which pushes along
// the right vector, and BeforeLaunch follows SetDame so that a kind's set-up works on an already
// reset projectile.
BulletBase* BulletBase::Fire(const ShotRequest& request) {
    const std::string keyName(ToString(request.bulletKey));
    PoolingManager* pools = PoolingManager::Instance();
    if (!pools) {
        engine::Log::Error("BulletBase: no pooling manager; shot of " + keyName + " not fired");
        return nullptr;
    }
    if (request.bulletKey == NamePrefabPool::None || !pools->FindPool(request.bulletKey)) {
        engine::Log::Error("BulletBase: no pool for key '" + keyName + "'; nothing fired");
        return nullptr;
    }
    engine::GameObject* go = pools->GetObject(request.bulletKey, request.position);
    if (!go) {
        engine::Log::Error("BulletBase: pool '" + keyName + "' gave no object; nothing fired");
        return nullptr;
    }
    auto* bullet = go->GetComponent<BulletBase>();
    if (!bullet) {
        engine::Log::Error("BulletBase: object of pool '" + keyName + "' carries no projectile; nothing fired");
        // The object has already been taken from the pool, so it is switched off rather than left
        // standing in the level.
        go->SetActive(false);
        return nullptr;
    }
    go->transform().SetRotation(request.angle);
    if (request.hitKey != NamePrefabPool::None) bullet->SetHitVFXName(request.hitKey);
    bullet->SetDame(request.dame, request.isCritical);
    bullet->owner = request.owner;
    bullet->flightBounds = request.flightBounds;
    bullet->BeforeLaunch(request);
    bullet->MoveBullet();
    return bullet;
}

void BulletBase::SetDame(int64_t damage, bool critical) {
    bulletTakeDame = true;
    dame = damage < 0 ? 0 : damage;
    isCritical = critical;
    // A pooled projectile starts every flight afresh.
    flightTime_ = 0;
    flying_ = false;
    debuff.reset();
    // MoveBullet adds an impulse, so speed left from the last flight would otherwise be added to
    // the new one.
    if (rb) rb->SetVelocity({});
    if (myCollider) myCollider->SetEnabled(true);
    for (auto& ref : listParticle) {
        engine::ParticleSystem* ps = ref.get();
        if (!ps) continue;
        if (setActiveParticle) ShowParticleObject(*this, *ps, false);
        ps->Stop(true);
    }
}

void BulletBase::MoveBullet() {
    SetStatusBullet();
    flightTime_ = 0;
    // Launched without being armed, the projectile still gets its push but does not count as in
    // flight, so Tick neither times it nor checks its bounds.
    flying_ = bulletTakeDame;
    if (rb) rb->AddImpulse(Right() * speed);
}

void BulletBase::SetStatusBullet() {
    for (auto& ref : listParticle) {
        engine::ParticleSystem* ps = ref.get();
        if (!ps) continue;
        if (setActiveParticle) ShowParticleObject(*this, *ps, true);
        ps->Play(true);
    }
}

// SetDame leaves the effect settings alone, so a pooled projectile keeps them from flight to
// flight until they are set again.
void BulletBase::SetSlowEffectConfig(float percent, float time) {
    slowPercent = percent;
    slowTime = time;
}

void BulletBase::SetFlameEffectConfig(float seconds, int turns, int64_t damagePerTick) {
    duration = seconds;
    totalTurn = turns;
    tickDame = damagePerTick;
}

void BulletBase::EffectFlame(ZombieBase* zombie) {
    // Built at the hit from the settings stored at that moment. This object stays behind as a
    // template and the zombie gets the clone, so the clone's ticking does not change it.
    debuff = std::make_shared<FlameDebuff>(duration, totalTurn, tickDame);
    std::shared_ptr<Debuff> clone = debuff->Clone();
    if (zombie) clone->Apply(nullptr, zombie);
}

void BulletBase::OnContactBegin(engine::Collider& other) {
    if (!bulletTakeDame) return;
    engine::GameObject& go = other.gameObject();
    if (go.CompareTag("Enemy")) {
        // Disarming comes before Hit, so a contact raised while the hit is being handled is
        // ignored. An object tagged as an enemy but without a ZombieBase still ends the flight as
        // a body hit.
        bulletTakeDame = false;
        if (auto* zombie = go.GetComponent<ZombieBase>()) {
            zombie->Hit(dame, isCritical);
            if (isPush) zombie->PushHit(Right());
            switch (bulletEffect) {
                case BulletEffect::Flame: EffectFlame(zombie); break;
                case BulletEffect::Slow: zombie->Slowdown(slowPercent); break;
                case BulletEffect::None: break;
            }
        }
        DestroyBullet(TypeBulletTrigger::Body);
    } else if (go.CompareTag("WoodBoxBuff") || go.CompareTag("DynamiteBox")) {
        bulletTakeDame = false;
        if (auto* box = go.GetComponent<DecorHitTarget>()) box->Hit(dame);
        DestroyBullet(TypeBulletTrigger::Decor);
    } else if (go.layer() == kWallLayer) {
        bulletTakeDame = false;
        DestroyBullet(TypeBulletTrigger::Wall);
    }
}

void BulletBase::DestroyBullet(TypeBulletTrigger kind) { StopBullet(kind); }

void BulletBase::StopBullet(TypeBulletTrigger kind) {
    // Keeps Tick from cutting short the delayed return of a projectile that has already hit.
    flying_ = false;
    if (myCollider) myCollider->SetEnabled(false);
    if (rb) rb->SetVelocity({});
    for (auto& ref : listParticle) {
        engine::ParticleSystem* ps = ref.get();
        if (!ps) continue;
        ps->Stop(true);
        if (setActiveParticle) ShowParticleObject(*this, *ps, false);
    }
    SetAudioForBulletTrigger(kind);
}

void BulletBase::SpawnHitEffect(NamePrefabPool key) {
    PoolingManager* pools = PoolingManager::Instance();
    if (!pools || key == NamePrefabPool::None) return;
    if (engine::GameObject* hit = pools->GetObject(key, transform().position())) pools->DisableObject(hit, kHitEffectLife);
}

void BulletBase::ReturnAfterHit() {
    if (PoolingManager* pools = PoolingManager::Instance()) {
        pools->DisableObject(&gameObject(), kReturnDelay);
    } else {
        // Without a pooling manager nothing can run the delayed return, so the projectile is
        // switched off at once.
        gameObject().SetActive(false);
    }
}

void BulletBase::Tick() {
    if (!flying_) return;
    flightTime_ += FrameTime(*this);
    const engine::CameraBounds* bounds = flightBounds ? flightBounds.get() : ProjectileBounds::Current();
    if (flightTime_ >= ProjectileBounds::kMaxFlightSeconds || ProjectileBounds::Outside(bounds, transform().position().xy()))
        ReturnUnspent();
}

void BulletBase::ReturnUnspent() {
    bulletTakeDame = false;
    // StopBullet is called directly because an override of DestroyBullet, such as
    // BulletController's, would add a hit effect and a delayed return.
    StopBullet(TypeBulletTrigger::None);
    gameObject().SetActive(false);
}

void BulletBase::OnHide() {
    // Switched off mid-flight (a pool clearing, a scene change): nothing of
    // this flight carries over.
    flying_ = false;
    bulletTakeDame = false;
}

engine::Vec2 BulletBase::Right() const { return transform().right().xy(); }
