#pragma once
// The bosses' pooled objects as code recipes (engine/Templates.h), and the
// pool entries that use them:
//   "Prefabs/Pool/Boss1" .. "Prefabs/Pool/Boss12"  the twelve bosses, pool
//        keys Boss1 .. Boss12 (Boss_N is pool Boss<N>); Boss_10 carries the
//        charging class, Boss_12 the winged one, the rest the generic class
//   "Prefabs/Pool/BossHitGreen"  the winged boss's green death burst
//
// A boss object is a zombie body: tag "Enemy" on layer "Character", the
// animation wrapper, a capsule body collider, a dynamic body without
// rotation, the path agent and its destination setter, on-screen bounds,
// and the children ZombieBase::SetupReference wires by name ("MainSkeleton"
// with the skeleton "Bosses/Boss_N", "Shadow", "CanvasCharacter" marked as
// a boss's bar, "CharacterAudioSource", "DynamicObstacle"), plus its melee
// hitbox "AttackCollider" (and "AttackCollider2" for the generic class).
// Its stats table is the boss roster's entry for its BossType: the progress
// owner's roster when it exists, else the shipped one.
//
// A boss type outside the twelve, without a roster entry or stats table, or
// without its skeleton logs an error naming it and builds nothing.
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

namespace BossTemplates {

inline constexpr std::string_view kHitGreen = "Prefabs/Pool/BossHitGreen";
// Boss objects carry their skeleton at this scale (its sign is the facing).
inline constexpr float kSkeletonScale = 1.0f;

// "Prefabs/Pool/Boss<N>" for Boss_N; empty outside the twelve.
std::string TemplatePath(BossType type);
// The pool key Boss<N> for Boss_N; None outside the twelve.
NamePrefabPool PoolKey(BossType type);
// "Bosses/Boss_N"; empty outside the twelve.
std::string SkeletonDataName(BossType type);

void Register(engine::Templates& templates);

// One boss object, as its recipe builds it; null (with an error line) when
// the type, its stats or its skeleton is missing. Nothing is left behind then.
engine::GameObject* Build(engine::World& world, BossType type);
engine::GameObject* BuildHitGreen(engine::World& world);

// One pool per boss (one made up front: a room shows one boss at a time)
// and the burst's pool.
std::vector<PoolingInfo> PoolEntries();

}  // namespace BossTemplates
