#pragma once
// The code recipe of a squad member's object template, one per weapon kind:
// "Prefabs/Characters/<Kind>" (the roster's `objCharater`).
//
// The member object carries the animation wrapper, the body (a capsule
// collider and a dynamic physics body without rotation), the path agent and
// its destination setter, on-screen bounds for the visibility callbacks,
// layer "CharacterMain" and tag "Player", and the kind's weapon class; its
// children are those CharacterZombieBase::SetupReference wires by name
// ("MainSkeleton", "DeadSkeleton", "ShieldSkeleton", "Shadow", "Magnet",
// "CanvasCharacter", "CharacterAudioSource") plus the muzzle
// ("PosSpawnBullet") and the aim point ("AimTrans"). The character's stats
// table comes from its roster entry (the progress owner's roster when it
// exists, else the shipped one).
//
// The weapon classes live above the member's base, so they reach the recipe
// through a registry: `RegisterWeaponClass` gives, per kind, the function
// that adds the concrete component to the object. A kind without a weapon
// class, or without its skeleton data, logs an error naming it and builds
// nothing.
#include <functional>
#include <string>

#include "data/GameTypes.h"

namespace engine {
class GameObject;
class Templates;
class World;
}  // namespace engine
class CharacterZombieBase;

class SquadMemberTemplate {
public:
    // Adds the kind's concrete weapon component to `member` and returns it.
    using WeaponFactory = std::function<CharacterZombieBase*(engine::GameObject& member)>;

    // Replaces the weapon class of `type` (an empty factory removes it).
    static void RegisterWeaponClass(CharacterNameType type, WeaponFactory factory);
    static void UnregisterWeaponClass(CharacterNameType type);
    static bool HasWeaponClass(CharacterNameType type);

    // "Prefabs/Characters/<Kind>"; empty for a value outside the ten kinds.
    static std::string TemplatePath(CharacterNameType type);
    // Skeleton data of the living body: "Characters/<Kind>".
    static std::string SkeletonDataName(CharacterNameType type);

    // Registers the ten templates' recipes.
    static void RegisterSquadMemberTemplates(engine::Templates& templates);

    // Builds one member object (as the recipe does); null, with an error line
    // naming the kind, when the kind is unknown, has no weapon class or lacks
    // a skeleton. Nothing is left in the world then.
    static engine::GameObject* Build(engine::World& world, CharacterNameType type);
};
