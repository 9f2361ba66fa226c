#pragma once
// The effect objects of the in-level items as pooled objects: their code
// recipes (engine/Templates.h) and the pool entries that use them, under
// "Prefabs/Pool/Items/" followed by the key's name:
//   RocketIngame        a rocket of the rocket rain (hits the layer "Character")
//   Fireball            the fireball falling on it; FireballExplosion its burst
//   Shockware           the shockwave, a trigger circle of 6 units on "Bullet"
//   BlackHole           the black hole, a trigger circle on "Bullet" (off until
//                       it lands); BlackHoleBall, BlackHoleExplosion
//   FreezeAreaItem      the freeze area, the same; FreezeAreaBall, FreezeAreaExplosion
//   BuffHealthOnceVFX   the flash over a member healed by the heal item
// Call Register once per Engine before the pools are built; add
// `PoolEntries()` to the pool list of the play scene.
#include <string>
#include <vector>

#include "framework/pool/NamePrefabPool.h"
#include "framework/pool/PoolingManager.h"

namespace engine {
class Templates;
}

namespace ItemEffectTemplates {

inline constexpr float kShockwaveRadius = 6;

std::string TemplatePath(NamePrefabPool key);
const std::vector<NamePrefabPool>& Keys();

void Register(engine::Templates& templates);

// One pool per key: twenty rockets and fireballs (a whole rain), one of each
// area, two shockwaves, four of the rest (pools grow when more are in use).
std::vector<PoolingInfo> PoolEntries();

}  // namespace ItemEffectTemplates
