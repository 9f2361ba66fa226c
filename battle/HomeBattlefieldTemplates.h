#pragma once
// The pooled objects of the home battlefield, as code recipes
// (engine/Templates.h) and the pool entries that use them:
//   "Prefabs/Pool/Home/SlotSpawnCharacter"  a hero slot: a trigger box on
//       the root that takes the player's press, a ground mark, the figure
//       "MainSkeleton" where the hero would stand (1.35 below the slot,
//       hidden, no skeleton data until the slot names its hero) and the
//       plus sign "PlusIcon" over it (hidden); the root carries the
//       SlotSpawnCharacterController wired to the three.
//   "Prefabs/Pool/Home/StarExplosionVFX"    a short burst of stars, played
//       each time it is shown (a new hero arriving, a skin changing).
// Call Register once per Engine before the pools are built; add
// `PoolEntries()` to the pool list of the play scene.
#include <string>
#include <vector>

#include "framework/pool/NamePrefabPool.h"
#include "framework/pool/PoolingManager.h"

namespace engine {
class Templates;
}

namespace HomeBattlefieldTemplates {

// "Prefabs/Pool/Home/" followed by the key's name.
std::string TemplatePath(NamePrefabPool key);

void Register(engine::Templates& templates);

// Ten slots (one grid) and two star bursts made up front.
std::vector<PoolingInfo> PoolEntries();

}  // namespace HomeBattlefieldTemplates
