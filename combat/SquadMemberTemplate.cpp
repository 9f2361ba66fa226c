/*
 * Assembles a squad member's object tree in code and lets the weapon class registered for its kind
 * complete it. Registering the templates only stores recipes; the factory table is read when a
 * recipe runs Build, so weapon classes may be registered after the recipes but must be there
 * before the first build. Build checks its inputs, creates components and children, calls the
 * factory, then fills the weapon's references. Problems found by the early checks return null,
 * while later ones destroy the member and rethrow.
 */
#include "combat/SquadMemberTemplate.h"

#include <array>
#include <memory>

#include "combat/CanvasCharacterController.h"
#include "combat/CharacterAnimationController.h"
#include "combat/CharacterAudioController.h"
#include "combat/CharacterState.h"
#include "combat/CharacterZombieBase.h"
#include "data/ConfigAssets.h"
#include "data/GameData.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Sound.h"
#include "engine/Templates.h"
#include "engine/World.h"
#include "engine/pathfinding/DestinationSetter.h"
#include "engine/pathfinding/PathAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/visibility/RendererBounds.h"

namespace {

// The table is created on first use, so it does not depend on the order of static initialisation.
// Its slots start as empty functions, which is how a kind without a weapon class is recognised.
std::array<SquadMemberTemplate::WeaponFactory, kCharacterNameTypeCount>& Factories() {
    static std::array<SquadMemberTemplate::WeaponFactory, kCharacterNameTypeCount> factories;
    return factories;
}

// Has to pass before a kind is used as an index into the factory table, because a cast from an
// integer can hold a value outside the enum.
bool IsKnownKind(CharacterNameType type) {
    const int v = static_cast<int>(type);
    return v >= 0 && v < kCharacterNameTypeCount;
}

// Gives log lines a text even for a value outside the enum, for example "kind 42", since ToString
// is called for known kinds only.
std::string KindText(CharacterNameType type) {
    return IsKnownKind(type) ? std::string(ToString(type)) : "kind " + std::to_string(static_cast<int>(type));
}

// The layer number of a physics layer name, the default layer when the table
// lacks it (logged: the member would then miss its contacts).
int LayerNamed(engine::World& world, std::string_view name) {
    const int layer = engine::PhysicsWorld::Of(world.engine()).layers().NameToLayer(name);
    if (layer < 0) {
        engine::Log::Error("Squad member template: no physics layer '" + std::string(name) + "'");
        return 0;
    }
    return layer;
}

// The character's stats table, from the live roster when the progress owner
// holds one, else from the shipped roster.
std::shared_ptr<const CharacterStatsBaseData> StatsTableOf(engine::World& world, CharacterNameType type) {
    // The shared pointer keeps the chosen roster alive during the search, whichever of the two
    // sources it came from.
    std::shared_ptr<const CharacterConfig> roster;
    if (GameData* data = GameData::I(); data && data->charaterConfig) roster = data->charaterConfig;
    if (!roster) roster = ConfigAssets::LoadCharacterConfig(world.engine().assets());
    // The first entry of the kind ends the search and its table is returned as it stands. A null
    // table does not stop Build; the weapon then carries a null characterData.
    if (roster)
        for (const CharConfig& entry : roster->charConfig)
            if (entry.type == type) return entry.characterStatsBaseData.asset;
    engine::Log::Warning("Squad member template '" + KindText(type) + "': no roster entry with a stats table");
    return nullptr;
}

// Each skeleton gets a child object of its own, so Build can scale the living body or switch off
// the dead one without touching the member.
engine::SkeletonAnimation* AddSkeletonChild(engine::World& world, engine::GameObject& parent, const char* name,
                                            const std::string& dataName,
                                            const std::shared_ptr<const engine::SkeletonData>& data,
                                            const std::string& skin) {
    engine::GameObject* child = world.CreateObject(name, &parent.transform());
    auto* skeleton = child->AddComponent<engine::SkeletonAnimation>();
    skeleton->skeletonDataName = dataName;
    skeleton->SetSkeletonData(data, skin);
    return skeleton;
}

}  // namespace

// Recipes that are already registered pick up a new factory at their next build, because Build
// looks the slot up each time.
void SquadMemberTemplate::RegisterWeaponClass(CharacterNameType type, WeaponFactory factory) {
    if (!IsKnownKind(type)) {
        engine::Log::Error("RegisterWeaponClass: unknown character " + KindText(type));
        return;
    }
    Factories()[static_cast<size_t>(type)] = std::move(factory);
}

void SquadMemberTemplate::UnregisterWeaponClass(CharacterNameType type) {
    if (IsKnownKind(type)) Factories()[static_cast<size_t>(type)] = nullptr;
}

bool SquadMemberTemplate::HasWeaponClass(CharacterNameType type) {
    return IsKnownKind(type) && static_cast<bool>(Factories()[static_cast<size_t>(type)]);
}

std::string SquadMemberTemplate::TemplatePath(CharacterNameType type) {
    return IsKnownKind(type) ? "Prefabs/Characters/" + std::string(ToString(type)) : std::string();
}

std::string SquadMemberTemplate::SkeletonDataName(CharacterNameType type) {
    return IsKnownKind(type) ? "Characters/" + std::string(ToString(type)) : std::string();
}

// The kind is captured by value, so each recipe keeps its own after the loop has moved on. A kind
// without a weapon class is registered too; its recipe logs the error and returns null when it
// runs.
void SquadMemberTemplate::RegisterSquadMemberTemplates(engine::Templates& templates) {
    for (int i = 0; i < kCharacterNameTypeCount; ++i) {
        const auto type = static_cast<CharacterNameType>(i);
        templates.Register(TemplatePath(type), [type](engine::World& world) { return Build(world, type); });
    }
}

engine::GameObject* SquadMemberTemplate::Build(engine::World& world, CharacterNameType type) {
    const std::string kind = KindText(type);
    if (!IsKnownKind(type)) {
        engine::Log::Error("Squad member template: unknown character " + kind);
        return nullptr;
    }
    // This is a reference into the shared table, not a copy, so the slot must not be changed until
    // the factory has been called further down.
    const WeaponFactory& factory = Factories()[static_cast<size_t>(type)];
    if (!factory) {
        engine::Log::Error("Squad member template '" + kind + "': no weapon class registered");
        return nullptr;
    }
    // Everything the build needs is looked up first, so a missing piece
    // leaves nothing behind.
    auto& skeletons = world.engine().Extension<engine::SkeletonSystem>();
    const std::string bodyName = SkeletonDataName(type);
    const std::string deadName = "Characters/Dead";
    const std::string shieldName = "Characters/Shield";
    auto bodyData = skeletons.Data(bodyName);
    auto deadData = skeletons.Data(deadName);
    auto shieldData = skeletons.Data(shieldName);
    // The pairs hold addresses, so the list copies neither the names nor the data. The first
    // missing skeleton is named in the log and ends the build.
    for (const auto& [name, data] : {std::pair{&bodyName, &bodyData}, std::pair{&deadName, &deadData},
                                     std::pair{&shieldName, &shieldData}}) {
        if (!*data) {
            engine::Log::Error("Squad member template '" + kind + "': skeleton 'Skeletons/" + *name + "' is missing");
            return nullptr;
        }
    }
    const int memberLayer = LayerNamed(world, "CharacterMain");
    const int itemLayer = LayerNamed(world, "Item");

    engine::GameObject* member = world.CreateObject(kind);
    // A failure from here on throws, so the template build destroys what was made.
    try {
        member->SetTag("Player");
        member->SetLayer(memberLayer);

        auto* animation = member->AddComponent<CharacterAnimationController>();
        animation->shootZombieAnimationReference = engine::AnimationReference("shoot");
        animation->runGunAnimationReference = engine::AnimationReference(CharacterState::RunGun);
        animation->runbackLegAnimationReference = engine::AnimationReference(CharacterState::RunBackLeg);

        auto* capsule = member->AddComponent<engine::CapsuleCollider>();
        capsule->SetSize({0.7f, 1.4f});
        // The offset is half the height, so the capsule's lower end lies at the member's origin:
        // 0.7 - 1.4 / 2 = 0. The object's position is therefore the point at its feet.
        capsule->SetOffset({0, 0.7f});
        auto* body = member->AddComponent<engine::PhysicsBody>();
        body->SetBodyType(engine::BodyType::Dynamic);
        // Without this, off-centre contacts would turn the dynamic body and tip the whole figure
        // over.
        body->SetConstraints(engine::BodyConstraints::FreezeRotation);
        body->SetLinearDamping(0);

        auto* agent = member->AddComponent<engine::PathAgent>();
        // Movement starts switched off, so a freshly built member does not walk by itself.
        agent->SetCanMove(false);
        agent->SetEndReachedDistance(0.1f);
        member->AddComponent<engine::DestinationSetter>();

        // On-screen extent of the figure: the visibility callbacks of the
        // wrapper (drawing) and of the member (targets on screen only).
        auto* bounds = member->AddComponent<engine::RendererBounds>();
        bounds->SetSize({1.4f, 2.2f});
        // Again half the height: the box reaches from 0 to 2.2 above the feet, higher than the 1.4
        // of the capsule.
        bounds->SetOffset({0, 1.1f});

        auto* main = AddSkeletonChild(world, *member, "MainSkeleton", bodyName, bodyData, "B0");
        // The scale is set on the skeleton's object and not on the member, so the collider and the
        // other children are unaffected. Anything placed under the skeleton inherits it and has to
        // divide it out, as the muzzle does below.
        main->gameObject().transform().SetLocalScale({CharacterZombieBase::kFacingScale,
                                                     CharacterZombieBase::kFacingScale,
                                                     CharacterZombieBase::kFacingScale});
        auto* dead = AddSkeletonChild(world, *member, "DeadSkeleton", deadName, deadData, "default");
        dead->gameObject().SetActive(false);
        auto* shield = AddSkeletonChild(world, *member, "ShieldSkeleton", shieldName, shieldData, "default");
        // Two switches are off here: activating the object alone does not draw the shield, its
        // renderer must be enabled as well.
        shield->renderer.enabled = false;
        shield->gameObject().SetActive(false);

        engine::GameObject* shadow = world.CreateObject("Shadow", &member->transform());
        shadow->AddComponent<engine::SpriteRenderer>()->SetSprite("Shadow");

        engine::GameObject* magnet = world.CreateObject("Magnet", &member->transform());
        // The magnet needs its own object because a layer applies to a whole object and the member
        // is already on another one. As a trigger, its circle reports overlaps without pushing
        // what it touches.
        magnet->SetLayer(itemLayer);
        auto* magnetCircle = magnet->AddComponent<engine::CircleCollider>();
        magnetCircle->SetIsTrigger(true);
        magnetCircle->SetRadius(1);

        CanvasCharacterController::Build(*member, false);

        engine::GameObject* audio = world.CreateObject("CharacterAudioSource", &member->transform());
        auto* source = audio->AddComponent<engine::AudioSource>();
        audio->AddComponent<CharacterAudioController>()->audioSource = source;

        // The muzzle turns with the body: under the facing skeleton, 0.6 to
        // the front and 0.9 up in world units whichever way it faces, so a
        // member with its back to a wall never fires from inside the wall.
        engine::GameObject* muzzle = world.CreateObject("PosSpawnBullet", &main->gameObject().transform());
        constexpr float kFacing = CharacterZombieBase::kFacingScale;
        // The parent's scale multiplies local positions, so it is divided out first. With a scale
        // of 0.5, for instance, the local x would be 1.2, and 1.2 * 0.5 gives the wanted 0.6.
        muzzle->transform().SetLocalPosition({0.6f / kFacing, 0.9f / kFacing, 0});
        engine::GameObject* aim = world.CreateObject("AimTrans", &member->transform());
        // This point hangs under the member, so it needs no division and does not move when the
        // skeleton turns.
        aim->transform().SetLocalPosition({0, 1, 0});

        // The factory runs after the children are made because it may look them up: the witch's
        // builder searches for "MainSkeleton" and the "PosSpawnBullet" below it. Called earlier,
        // those lookups would find nothing.
        CharacterZombieBase* weapon = factory(*member);
        // Throwing instead of returning null leads through the handler below, which removes the
        // half-built member.
        if (!weapon) throw std::runtime_error("the weapon class of '" + kind + "' added no component");
        weapon->type = type;
        weapon->characterData = StatsTableOf(world, type);
        weapon->posSpawnBullet = muzzle;
        weapon->aimTrans = aim;
        weapon->aiPath = agent;
        weapon->aiDestinationSetter = member->GetComponent<engine::DestinationSetter>();
        // Comes last, since it wires children by name and so needs them to exist already.
        weapon->SetupReference();
    } catch (...) {
        // The children hang under the member, so destroying it is the only clean-up done here. The
        // exception then goes on to the caller.
        world.Destroy(member);
        throw;
    }
    return member;
}
