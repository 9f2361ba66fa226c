#pragma once
// Everything a squad member, the drone or a level turret fires: a pooled
// projectile, armed with a damage value and a critical flag, pushed off with
// one impulse along its right vector, and ended by its first qualifying
// contact. The kinds (BulletController, RocketController, ShurikenController)
// decide what the end shows and sounds like.
//
// Firing (what a weapon does, in this order):
//   auto* b = BulletBase::Fire({.bulletKey = bulletNamePrefab, .hitKey = bulletHitNamePrefab,
//                               .position = muzzle, .angle = degrees, .dame = d,
//                               .isCritical = crit, .owner = this});
// or by hand: take the object from the pool at the muzzle, turn it to the
// firing angle, `SetHitVFXName` (bullets and rockets), `SetDame`, then
// `MoveBullet` (a shuriken gets `SetDirectionRotate` in between).
//
// Hit rules (OnContactBegin; only while armed, first match wins):
//   tag "Enemy"        disarm; ZombieBase::Hit, push when `isPush`, the
//                      effect (flame debuff or slow); DestroyBullet(Body)
//   tag "WoodBoxBuff"  disarm; the box's Hit(dame); DestroyBullet(Decor)
//   tag "DynamiteBox"  disarm; the box's Hit(dame) when it has one; Decor
//   layer 6 (walls)    disarm; DestroyBullet(Wall)
// Anything else is flown through. The first match disarms, so a later
// contact of the same physics step finds it disarmed: one projectile never
// hurts two things.
//
// A projectile that hits nothing goes back to its pool when it leaves the
// level's bounds (ProjectileBounds.h; its own `flightBounds` when set) or
// after ProjectileBounds::kMaxFlightSeconds of flight, with no hit effect,
// sound or area damage. Arming again (`SetDame`) clears everything the last
// flight left: flight clock, body velocity, the last flame debuff.
//
// Main thread only; the flight clock and the delayed returns run on scaled
// time (a time scale of 0 freezes them).
#include <cstdint>
#include <memory>
#include <vector>

#include "combat/Buff.h"
#include "combat/CharacterAudioController.h"
#include "combat/ZombieBase.h"
#include "engine/CameraBounds.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/ParticleSystem.h"
#include "framework/pool/NamePrefabPool.h"

class CharacterZombieBase;

class BulletBase : public engine::Component {
public:
    enum class TypeBulletTrigger : int32_t { None = 0, Body = 1, Wall = 2, Decor = 3 };
    enum class BulletEffect : int32_t { None = 0, Slow = 1, Flame = 2 };

    // The layer whose colliders stop a projectile as walls.
    static constexpr int kWallLayer = 6;
    // How long a spent projectile stays before going back to its pool, and
    // how long its hit effect lives, seconds of scaled time.
    static constexpr float kReturnDelay = 1;
    static constexpr float kHitEffectLife = 3;

    // What a shooter hands over to set a projectile off (see `Fire`).
    struct ShotRequest {
        NamePrefabPool bulletKey = NamePrefabPool::None;
        // The hit effect's key; None keeps the template's.
        NamePrefabPool hitKey = NamePrefabPool::None;
        engine::Vec3 position;
        float angle = 0;  // degrees of the flight direction (the right vector)
        int64_t dame = 1;
        bool isCritical = false;
        CharacterZombieBase* owner = nullptr;
        // For shurikens: spin direction (towards -360 degrees when true).
        bool isRight = true;
        // Bounds of this flight; null uses the lent level bounds.
        engine::CameraBounds* flightBounds = nullptr;
    };

    BulletEffect bulletEffect = BulletEffect::None;
    engine::Ref<CharacterAudioController> characterAudioController;
    engine::Ref<engine::PhysicsBody> rb;
    engine::Ref<engine::BoxCollider> myCollider;
    std::vector<engine::Ref<engine::ParticleSystem>> listParticle;
    bool setActiveParticle = true;
    bool isPush = false;
    float speed = 50;
    int64_t dame = 1;
    bool isCritical = false;
    bool bulletTakeDame = true;
    NamePrefabPool nameHit = NamePrefabPool::PistolBulletHit0;
    float slowPercent = 0.8f;
    float slowTime = 1;
    float duration = 5;
    int32_t totalTurn = 5;
    int64_t tickDame = 100;
    std::shared_ptr<Debuff> debuff;
    // Who fired it (kept for the shooter's own bookkeeping; no hit rule reads it).
    engine::Ref<CharacterZombieBase> owner;
    // Bounds of the current flight; null uses ProjectileBounds::Current().
    engine::Ref<engine::CameraBounds> flightBounds;

    // Takes a projectile of `request.bulletKey` from the pool at the position,
    // turns it, arms and launches it. Null, with an error line naming the
    // key, when the pool has no such key or its object is no projectile;
    // nothing is fired then.
    static BulletBase* Fire(const ShotRequest& request);

    // Arms: armed, damage and flag stored, collider on, particles hidden and
    // stopped; the last flight's state is cleared.
    void SetDame(int64_t damage, bool critical);
    // Launches: SetStatusBullet, then one impulse of right x speed.
    void MoveBullet();
    void SetHitVFXName(NamePrefabPool key) { nameHit = key; }
    // Stored settings of the effects (turrets).
    void SetSlowEffectConfig(float percent, float time);
    void SetFlameEffectConfig(float seconds, int turns, int64_t damagePerTick);
    // A fresh flame debuff (kept in `debuff`); a clone of it goes to `zombie`.
    void EffectFlame(ZombieBase* zombie);

    // Seconds flown since MoveBullet; whether it is in flight (armed and launched).
    float flightTime() const { return flightTime_; }
    bool inFlight() const { return flying_; }

    void OnContactBegin(engine::Collider& other) override;
    void Tick() override;
    void OnHide() override;

    virtual void SetStatusBullet();
    virtual void DestroyBullet(TypeBulletTrigger kind);
    virtual void SetAudioForBulletTrigger(TypeBulletTrigger /*kind*/) {}

protected:
    // Kind-specific set-up of `Fire` between arming and launch.
    virtual void BeforeLaunch(const ShotRequest& /*request*/) {}
    // The base form of DestroyBullet: collider off, body stopped, particles
    // stopped (and hidden), then the hit sound.
    void StopBullet(TypeBulletTrigger kind);
    // The kind's hit effect from the pool at the projectile's position (no
    // parent), switched off after kHitEffectLife; and this projectile back
    // to its pool after kReturnDelay.
    void SpawnHitEffect(NamePrefabPool key);
    void ReturnAfterHit();

private:
    // Ends a flight that hit nothing: stopped and back to the pool at once.
    void ReturnUnspent();
    engine::Vec2 Right() const;

    float flightTime_ = 0;
    bool flying_ = false;
};
