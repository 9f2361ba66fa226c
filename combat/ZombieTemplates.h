#pragma once
// The zombies' pooled objects as code recipes (engine/Templates.h), and the
// pool entries that use them:
//   "Prefabs/Pool/ZombieNormal" ... "Prefabs/Pool/ZombiePosion"
//       one zombie template per pool key of the kinds (ZombieNormal,
//       ZombieSpeed, ZombieBoom, ZombieTank, ZombieJump, ZombieCoin,
//       ZombieItem, ZombiePosion); a dog zombie is served by ZombieNormal
//   "Prefabs/Pool/Dynamite"       the boom zombie's dynamite and explosion
//   "Prefabs/Pool/BloodGreen", "BloodGreen0", "BloodGreen1"  blood bursts
//   "Prefabs/Pool/CoinBlast"      the coin zombie's coin burst
//   "Prefabs/Pool/AxitFire"       a poison flask (its flying sprite is the
//                                 child "FireBallMissile")
//   "Prefabs/Pool/FlameDebuffVFX" the flame on a burning zombie
//   "Prefabs/Zombies/PartBody/Z<skin>_<part>"  flying body parts, reused
//       through one PartBodyPool per registration (not the pool manager's:
//       the parts vary by skin and have no pool keys)
//
// A zombie object: tag "Enemy" and layer "Character" on the root, which
// carries the animation wrapper, the kind's class, a capsule collider, a
// dynamic body without rotation, the path agent with its destination
// setter, on-screen bounds and the body-parts thrower; its children are
// "MainSkeleton", "Shadow", "CanvasCharacter", "CharacterAudioSource",
// "DynamicObstacle" and the melee hitbox "AttackCollider" (a trigger
// circle), plus "PosFire" for the poison thrower. Its stats table and
// skeletons come from the zombie roster (ZombieConfig) and the skeleton
// data "Zombies/<Kind>" (a normal zombie also draws "Zombies/Normal_2").
// A kind whose roster entry, stats table or skeleton is missing logs an
// error naming it and builds nothing.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "data/GameTypes.h"
#include "framework/pool/PoolingManager.h"

namespace engine {
class GameObject;
class Templates;
class World;
}  // namespace engine
class AxitFireBase;
class ZombieBase;

namespace ZombieTemplates {

inline constexpr std::string_view kDynamite = "Prefabs/Pool/Dynamite";
inline constexpr std::string_view kCoinBlast = "Prefabs/Pool/CoinBlast";
inline constexpr std::string_view kAxitFire = "Prefabs/Pool/AxitFire";
inline constexpr std::string_view kFlameDebuffVFX = "Prefabs/Pool/FlameDebuffVFX";
inline constexpr int kSkinCount = 5;

// The pool key serving `type` (a dog zombie is a normal zombie's pool);
// None for Boss or a value outside the kinds.
NamePrefabPool PoolKeyOf(ZombieType type);
// "Prefabs/Pool/<key>" of the kind's pool; empty for none.
std::string TemplatePath(ZombieType type);
// "Prefabs/Zombies/PartBody/Z<skin>_<part>".
std::string PartBodyPath(int skin, std::string_view part);
// The body parts thrown per skin.
const std::vector<std::string>& PartBodyNames();

// The acid pool's component the flasks carry, lent by the battle: added to
// every flask object the recipe builds. Without it a flask that lands is
// put away (with a warning).
using AxitFireFactory = std::function<AxitFireBase*(engine::GameObject& flask)>;
void SetAxitFireFactory(AxitFireFactory factory);

void Register(engine::Templates& templates);

// Builds one zombie of the kind of pool `key` (as the recipe does); null,
// with an error line naming the kind, when something it needs is missing.
engine::GameObject* BuildZombie(engine::World& world, NamePrefabPool key);

// The zombies' pools and their effects' pools.
std::vector<PoolingInfo> PoolEntries();

}  // namespace ZombieTemplates
