#pragma once
// The firing steps the projectile weapon classes share: the shooting loop on
// skeleton track 1, the firing angle, the damage roll with its critical
// multiplier, the smoke puff, the muzzle flash and the pooled projectile.
//
// Every step that takes a pooled object tolerates a missing pool (no
// manager, or a key without a pool): the pool logs it and the shot goes on
// without that object.
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "engine/Math.h"
#include "framework/pool/NamePrefabPool.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
class BulletBase;
class CharacterZombieBase;

namespace WeaponFiring {

// One shot's damage and critical flag.
struct Roll {
    int64_t dame = 0;
    bool critical = false;
};

// `key0` (a key ending in 0) moved on by `skinID` when the skin is 0 to 3;
// `key0` itself for any other skin.
NamePrefabPool KeyPlusSkin(NamePrefabPool key0, int skinID);

// The member's damage roll; a critical one is multiplied by 2 or 3 (even
// odds). Saturates instead of overflowing.
Roll RollDamage(const CharacterZombieBase& member);

// Degrees of the line from the muzzle to the aim point; when the aim point
// lies nearer to the body centre (1 above the member's feet) than the muzzle
// does, of the line from the aim point through the muzzle, outward.
float FiringAngle(const CharacterZombieBase& member, const engine::Transform& muzzle);

// Queues the looping shooting overlay on track 1 at `timeScale`: each loop
// that completes while the member no longer shoots marks the animation
// ended; with `spawnOnEvents`, every shooting event calls SpawnBulletShoot.
void QueueShootingLoop(CharacterZombieBase& member, float timeScale, bool spawnOnEvents);

// The start of the common firing cycle (steps 1 to 4), for the classes that
// fire projectiles. `waitForLoopEnd` refuses to start while the previous
// loop has not completed since its stop; `clearAllTracks` resets the whole
// skeleton instead of its overlays. Returns whether the loop started.
bool StartFiring(CharacterZombieBase& member, bool waitForLoopEnd, bool clearAllTracks);

// The common stop: only while shooting; isShooting off, target cleared,
// `Idle`. Returns whether the member was shooting.
bool StopFiring(CharacterZombieBase& member);

// A smoke puff at `at`, switched off after 2 s.
void SpawnSmoke(engine::Vec3 at);
// The flash of `key` as a child of `muzzle` at `localPosition`, unscaled and
// unrotated, switched off after 1 s.
void SpawnMuzzleFlashOn(NamePrefabPool key, engine::Transform& muzzle, engine::Vec3 localPosition = {});
// The flash of `key` at `at`, turned to `angle`, no parent, off after 1 s.
void SpawnMuzzleFlashAt(NamePrefabPool key, engine::Vec3 at, float angle);

// A spread angle: `angle` plus a uniform value in [-halfWidth, +halfWidth].
float Spread(float angle, float halfWidth);

// Takes a projectile of `key` at `at` turned to `angle`; sets its hit key
// when given, arms it with `roll`, runs `beforeLaunch` (may be empty) and
// launches it. Returns the projectile's object (null without one; an object
// without a projectile component is handed back to its pool with an error).
engine::GameObject* FireProjectile(NamePrefabPool key, engine::Vec3 at, float angle,
                                   std::optional<NamePrefabPool> hitKey, Roll roll,
                                   const std::function<void(BulletBase&)>& beforeLaunch = {});

// The AK's shot, which most projectile classes share: firing angle from
// `muzzle`, one damage roll, smoke, the member's muzzle flash on `muzzle`, a
// projectile of the member's key with its spread and hit key, and `sound`
// on the member's own source.
void StandardShot(CharacterZombieBase& member, engine::Transform& muzzle, std::string_view sound);

// `sound` on the member's own source (nothing without one).
void PlayShotSound(CharacterZombieBase& member, std::string_view sound);

}  // namespace WeaponFiring
