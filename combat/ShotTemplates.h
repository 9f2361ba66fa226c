#pragma once
// The pooled objects of shots and beams, as code recipes (engine/Templates.h),
// and the pool entries that use them. Every recipe is registered under
// "Prefabs/Pool/<key name>" (kPrefix + ToString(key)):
//   bullets      PistolBullet0..3, AKBullet0..3, GatlingBullet0..3,
//                ShotgunBullet0..3, TwoPistolBullet0..3, Arrow0..3,
//                LaserDroneBullet, TurretBulletNormal / Slow / Flame
//                (BulletController; the turret ones slow or burn)
//   rockets      BazookaRocketBullet0..3 (RocketController, blast radius 3)
//   shurikens    Shuriken0..3 (ShurikenController)
//   hits         every "...Hit<n>" key, LaserDroneImpact, Explosion: a
//                flash sprite and a burst of particles
//   flashes      every "...MuzzleFlash<n>" key, LaserDroneFlash and the
//                weapons' SmokePuffFlash: a sprite
//   flames       FlameThrowerBullet0..3 (FlameThrowerBulletController)
//   chains       LightningChain (ChainLightning, its component off until fired)
//   markers      LightningMissleTrigger
// and the beam lines the chains instantiate (kLightningLine, kLightningLight,
// kLaserLine). Projectiles are on the physics layer "Bullet" with a trigger
// box and a dynamic body; what they draw sits on the sorting layer
// "Character", effects and beams on "AboveWall".
// Call Register once per Engine before the pools are built; add
// `PoolEntries()` to the pool list of a scene that fires.
#include <string>
#include <string_view>
#include <vector>

#include "framework/pool/PoolingManager.h"

namespace engine {
class Templates;
}

namespace ShotTemplates {

inline constexpr std::string_view kPrefix = "Prefabs/Pool/";
inline constexpr std::string_view kLightningLine = "Prefabs/Beams/LightningLine";
inline constexpr std::string_view kLightningLight = "Prefabs/Beams/LightningLight";
inline constexpr std::string_view kLaserLine = "Prefabs/Beams/LaserLine";

// "Prefabs/Pool/<key name>".
std::string PathOf(NamePrefabPool key);

void Register(engine::Templates& templates);

// One pool per key above, a few instances made up front (pools grow).
std::vector<PoolingInfo> PoolEntries();

}  // namespace ShotTemplates
