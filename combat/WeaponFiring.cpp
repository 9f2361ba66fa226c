/*
 * Turns a squad member's shooting state into animation and pooled shots. StartFiring queues a
 * looping overlay, its events call the member's SpawnBulletShoot, and a weapon can answer with
 * StandardShot, which works out angle and damage before it takes smoke, flash and projectile from
 * the pools. The functions keep no state of their own: the cycle lives in the member's isShooting
 * and endAnimShooting flags, which StartFiring, StopFiring and the loop callback change between
 * them.
 */
#include "combat/WeaponFiring.h"

#include <cmath>
#include <limits>

#include "combat/BulletBase.h"
#include "combat/CharacterAnimationController.h"
#include "combat/CharacterAudioController.h"
#include "combat/CharacterZombieBase.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "framework/pool/PoolingManager.h"

namespace WeaponFiring {

namespace {

constexpr float kRadToDeg = 57.29577951308232f;

PoolingManager* Pools() { return PoolingManager::Exists() ? PoolingManager::Instance() : nullptr; }

}  // namespace

// Relies on the four skin keys standing next to each other in the enum, in skin order: skin 2
// gives the value of key0 plus 2.
NamePrefabPool KeyPlusSkin(NamePrefabPool key0, int skinID) {
    if (skinID < 0 || skinID > 3) return key0;
    return static_cast<NamePrefabPool>(static_cast<int>(key0) + skinID);
}

Roll RollDamage(const CharacterZombieBase& member) {
    Roll roll;
    roll.dame = member.RandomDame();
    roll.critical = member.IsBulletCritical();
    if (roll.critical) {
        const int64_t factor = engine::Random::Range(2, 4);
        constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
        // Compares by division before multiplying, because signed overflow is undefined. With
        // factor 3, a roll above a third of the largest value becomes that largest value.
        roll.dame = roll.dame > kMax / factor ? kMax : roll.dame * factor;
    }
    return roll;
}

float FiringAngle(const CharacterZombieBase& member, const engine::Transform& muzzle) {
    const engine::Vec3 feet = member.transform().position();
    const engine::Vec2 centre{feet.x, feet.y + 1};
    const engine::Vec2 m = muzzle.position().xy();
    // Without an aim target the aim point is the muzzle itself, so both distances are equal, the
    // difference is zero and the angle comes out as 0.
    const engine::Vec2 a = member.aimTrans ? member.aimTrans->transform().position().xy() : m;
    const bool aimInside = engine::Vec2::Distance(centre, a) < engine::Vec2::Distance(centre, m);
    // With the centre at (0, 1), the muzzle at (1, 1) and the aim at (0.5, 1), the plain line
    // would point back through the body at 180 degrees; the swapped one gives 0 and fires outward.
    const engine::Vec2 d = aimInside ? engine::Vec2{m.x - a.x, m.y - a.y} : engine::Vec2{a.x - m.x, a.y - m.y};
    return std::atan2(d.y, d.x) * kRadToDeg;
}

void QueueShootingLoop(CharacterZombieBase& member, float timeScale, bool spawnOnEvents) {
    CharacterAnimationController* anim = member.characterAnimationControl.get();
    if (!anim) return;
    CharacterZombieBase* self = &member;
    // The callbacks live on in the animation after this call, so they hold a Ref and test it on
    // each run rather than trust a raw pointer.
    engine::Ref<CharacterZombieBase> ref(self);
    auto onLoop = [ref] {
        if (CharacterZombieBase* m = ref.get(); m && !m->isShooting) m->endAnimShooting = true;
    };
    CharacterAnimationController::Callback onEvent;
    if (spawnOnEvents)
        onEvent = [ref] {
            if (CharacterZombieBase* m = ref.get()) m->SpawnBulletShoot();
        };
    else
        onEvent = [] {};
    anim->AddAnimationWithEvent(anim->shootZombieAnimationReference, true, 1, timeScale, onLoop, onEvent);
}

bool StartFiring(CharacterZombieBase& member, bool waitForLoopEnd, bool clearAllTracks) {
    if (member.isDead || member.isWin || member.isLose || !member.canShoot || member.isShooting) return false;
    // A stop followed quickly by a new start is refused here until the old loop completes and its
    // callback sets endAnimShooting.
    if (waitForLoopEnd && !member.endAnimShooting) return false;
    member.isShooting = true;
    member.endAnimShooting = false;
    if (CharacterAnimationController* anim = member.characterAnimationControl.get()) {
        if (clearAllTracks)
            anim->ClearTrack();
        else
            anim->ClearTrackAdd();
    }
    QueueShootingLoop(member, member.shootSpeed, true);
    return true;
}

// Leaves endAnimShooting alone. The loop callback from QueueShootingLoop sets it, and does so only
// once isShooting is off.
bool StopFiring(CharacterZombieBase& member) {
    if (!member.isShooting) return false;
    member.isShooting = false;
    member.zombieTransformTarget.Reset();
    member.Idle();
    return true;
}

void SpawnSmoke(engine::Vec3 at) {
    PoolingManager* pools = Pools();
    if (!pools) return;
    if (engine::GameObject* smoke = pools->GetObject(NamePrefabPool::SmokePuffFlash, at))
        pools->DisableObject(smoke, 2);
}

void SpawnMuzzleFlashOn(NamePrefabPool key, engine::Transform& muzzle, engine::Vec3 localPosition) {
    PoolingManager* pools = Pools();
    if (!pools || key == NamePrefabPool::None) return;
    engine::GameObject* flash = pools->GetObject(key);
    if (!flash) return;
    engine::Transform& t = flash->transform();
    // A reused flash may already hang under this muzzle. Its local position, scale and rotation
    // are written again either way, as they may remain from its last use.
    if (t.parent() != &muzzle) t.SetParent(&muzzle, false);
    t.SetLocalPosition(localPosition);
    t.SetLocalScale({1, 1, 1});
    t.SetLocalRotation(0);
    pools->DisableObject(flash, 1);
}

void SpawnMuzzleFlashAt(NamePrefabPool key, engine::Vec3 at, float angle) {
    PoolingManager* pools = Pools();
    if (!pools || key == NamePrefabPool::None) return;
    engine::GameObject* flash = pools->GetObject(key, at);
    if (!flash) return;
    flash->transform().SetRotation(angle);
    pools->DisableObject(flash, 1);
}

float Spread(float angle, float halfWidth) { return angle + engine::Random::Range(-halfWidth, halfWidth); }

// Rotation, hit key and damage are set before beforeLaunch runs, so that hook can still override
// them; MoveBullet comes last and launches with the final values.
engine::GameObject* FireProjectile(NamePrefabPool key, engine::Vec3 at, float angle,
                                   std::optional<NamePrefabPool> hitKey, Roll roll,
                                   const std::function<void(BulletBase&)>& beforeLaunch) {
    PoolingManager* pools = Pools();
    if (!pools || key == NamePrefabPool::None) return nullptr;
    engine::GameObject* object = pools->GetObject(key, at);
    if (!object) return nullptr;
    object->transform().SetRotation(angle);
    auto* bullet = object->GetComponent<BulletBase>();
    if (!bullet) {
        engine::Log::Error("Weapon: the pooled '" + std::string(ToString(key)) + "' carries no projectile");
        pools->DisableObject(object, 0);
        // The object is returned although it went back to its pool, so a result that is not null
        // does not prove that a projectile was launched.
        return object;
    }
    if (hitKey) bullet->SetHitVFXName(*hitKey);
    bullet->SetDame(roll.dame, roll.critical);
    if (beforeLaunch) beforeLaunch(*bullet);
    bullet->MoveBullet();
    return object;
}

void StandardShot(CharacterZombieBase& member, engine::Transform& muzzle, std::string_view sound) {
    const float angle = FiringAngle(member, muzzle);
    const Roll roll = RollDamage(member);
    // Smoke and projectile start at this world position, while the flash is parented to the muzzle
    // and moves with it.
    const engine::Vec3 at = muzzle.position();
    SpawnSmoke(at);
    SpawnMuzzleFlashOn(member.flashBulletNamePrefab, muzzle);
    FireProjectile(member.bulletNamePrefab, at, Spread(angle, member.angleInscreaseRandomBullet),
                   member.bulletHitNamePrefab, roll);
    PlayShotSound(member, sound);
}

void PlayShotSound(CharacterZombieBase& member, std::string_view sound) {
    if (member.characterAudioControl) member.characterAudioControl->ShotAudioClip(sound);
}

}  // namespace WeaponFiring
