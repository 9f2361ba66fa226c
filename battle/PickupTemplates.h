#pragma once
// The pickups of a level as pooled objects: their code recipes
// (engine/Templates.h) and the pool entries that use them. Every pickup is
// a trigger box on the physics layer "Item" with a shadow under it, drawn
// on the sorting layer "Character" while it lies in the level:
//   "Prefabs/Pool/Pickups/CoinIngame"        coin, 0.4 units, value text
//   "Prefabs/Pool/Pickups/BossCoinIngame"    the same coin (a boss's drop)
//   "Prefabs/Pool/Pickups/SmallCoin"         coin 0.5 units in a ring, value text
//   "Prefabs/Pool/Pickups/BigCoin"           coin 0.8 units in a ring, value text
//   "Prefabs/Pool/Pickups/BuffHealthItem"    health pickup (sprite, no text)
//   "Prefabs/Pool/Pickups/BuffSpeedItem"     speed pickup (sprite, no text)
//   "Prefabs/Pool/Pickups/<Kind>Ingame"      the six item pickups, 0.6 units,
//                                            value text, `itemIngameType` set
// Register also lends the acid zombie's flasks their acid pool
// (AxitFireController, through ZombieTemplates::SetAxitFireFactory).
// Call Register once per Engine before the pools are built; add
// `PoolEntries()` to the pool list of the play scene. The world coins of
// the reward fly-in (the reward effects' own pool list) also use the key
// CoinIngame: a scene lists one of the two, the first entry of a key wins.
#include <string>
#include <vector>

#include "framework/pool/NamePrefabPool.h"
#include "framework/pool/PoolingManager.h"

namespace engine {
class Templates;
}

namespace PickupTemplates {

// "Prefabs/Pool/Pickups/" followed by the key's name.
std::string TemplatePath(NamePrefabPool key);
// The twelve pool keys of the eleven kinds (CoinIngame and BossCoinIngame
// share the coin).
const std::vector<NamePrefabPool>& Keys();

void Register(engine::Templates& templates);

// One pool per key: ten coins, boss coins and small coins made up front,
// one big coin, four of each buff pickup, two of each item pickup (pools
// grow when more are in use).
std::vector<PoolingInfo> PoolEntries();

}  // namespace PickupTemplates
