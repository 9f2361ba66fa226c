/*
 * Builds in code the objects that the pools hand out: the zombies, their blood, explosions,
 * flasks, flames and flying body parts. Register files one recipe per path, and PoolEntries names
 * the same paths with the number of copies wanted, so the two have to agree. A zombie recipe goes
 * from pool key to kind, then to the roster entry, stats and skeleton, and assembles the object
 * only when all of these are found. The registered zombie recipes share one roster and one pool of
 * body parts.
 */
#include "combat/ZombieTemplates.h"

#include <memory>
#include <stdexcept>

#include "combat/AxitFireBase.h"
#include "combat/CanvasCharacterController.h"
#include "combat/CharacterAnimationController.h"
#include "combat/CharacterAudioController.h"
#include "combat/DynamiteController.h"
#include "combat/JumpZombie.h"
#include "combat/PartBodyCharacterController.h"
#include "combat/PartBodyController.h"
#include "combat/PartBodyPool.h"
#include "combat/TriggerTargetPlayer.h"
#include "combat/ZombieAttackCollider.h"
#include "combat/ZombieCoinController.h"
#include "combat/ZombieController.h"
#include "combat/ZombieFireAxitController.h"
#include "data/ConfigAssets.h"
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
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/visibility/RendererBounds.h"

namespace ZombieTemplates {
namespace {

// Build, PoolKeyOf, Register and PoolEntries all read the table of these rows, so a new kind with
// its own pool needs a row there. Boss has none and must stay out, because Build uses it as its
// mark for an unknown key.
struct KindEntry {
    NamePrefabPool key;
    ZombieType type;
};

// The pools of the kinds and the kind each one's template carries.
constexpr KindEntry kKinds[] = {
    {NamePrefabPool::ZombieNormal, ZombieType::Normal},     {NamePrefabPool::ZombieSpeed, ZombieType::SpeedZombie},
    {NamePrefabPool::ZombieBoom, ZombieType::BoomZombie},   {NamePrefabPool::ZombieTank, ZombieType::TankZombie},
    {NamePrefabPool::ZombieJump, ZombieType::JumpZombie},   {NamePrefabPool::ZombieCoin, ZombieType::CoinZombie},
    {NamePrefabPool::ZombieItem, ZombieType::ItemZombie},   {NamePrefabPool::ZombiePosion, ZombieType::AxitZombie},
};

// Also divides the hitbox measures in Build, so the blow keeps its size in the world when this
// scale changes.
constexpr float kSkeletonScale = 0.6f;
constexpr float kReach = 0.9f;         // hitbox centre ahead of the feet
constexpr float kHitboxRadius = 0.6f;

// A function-local static is created on first use, so the factory can be set during start-up in
// any order. There is one for the whole process, whatever the number of engines.
AxitFireFactory& AcidFactory() {
    static AxitFireFactory factory;
    return factory;
}

std::string PoolPath(NamePrefabPool key) { return "Prefabs/Pool/" + std::string(ToString(key)); }

int LayerNamed(engine::World& world, std::string_view name, std::string_view who) {
    const int layer = engine::PhysicsWorld::Of(world.engine()).layers().NameToLayer(name);
    // Falling back to 0 keeps the result usable as a shift count; shifting by a negative number,
    // as the dynamite's mask would, is undefined.
    if (layer < 0) {
        engine::Log::Error(std::string(who) + ": no physics layer '" + std::string(name) + "'");
        return 0;
    }
    return layer;
}

// Returns the first entry of the kind, so a duplicate further down is ignored. The pointer leads
// into the roster and is good only while that lives. A roster that failed to load gives null as
// well, and Build then reports a missing entry.
const ZombieInfoConfig* RosterEntry(const ZombieConfig* roster, ZombieType type) {
    if (!roster) return nullptr;
    for (const ZombieInfoConfig& entry : roster->listZombieInfo)
        if (entry.type == type) return &entry;
    return nullptr;
}

engine::ParticleSystem* AddBurst(engine::GameObject& go, engine::Color color, int count, float speed,
                                 const char* layer, float duration = 1) {
    auto* p = go.AddComponent<engine::ParticleSystem>();
    p->duration = duration;
    p->looping = false;
    p->playOnAwake = true;
    // Particles live for 0.8 of the duration, so those of a burst at the start are gone before the
    // effect ends: a duration of 0.8 gives 0.64 s.
    p->startLifetime = duration * 0.8f;
    p->startSpeed = speed;
    p->startSize = 0.18f;
    p->startColor = color;
    // Same colour with alpha 0, so particles fade out without shifting in hue.
    p->endColor = engine::Color{color.r, color.g, color.b, 0};
    // No steady emission: the burst count alone decides how many particles appear.
    p->rateOverTime = 0;
    p->burstCount = count;
    p->SetSortingLayerName(layer);
    return p;
}

engine::GameObject* BuildBlood(engine::World& world, NamePrefabPool key, engine::Color color) {
    engine::GameObject* go = world.CreateObject(std::string(ToString(key)));
    AddBurst(*go, color, 24, 2.5f, "Decor", 0.8f);
    auto* stain = go->AddComponent<engine::SpriteRenderer>();
    // The sprite is named after the pool key, so BloodGreen0 needs an image at
    // Sprites/Effects/BloodGreen0.
    stain->SetSprite("Sprites/Effects/" + std::string(ToString(key)));
    stain->SetSize({0.9f, 0.5f});
    stain->SetColor(color);
    stain->SetSortingLayerName("Decor");
    return go;
}

engine::GameObject* BuildDynamite(engine::World& world) {
    engine::GameObject* go = world.CreateObject("Dynamite");
    auto* sprite = go->AddComponent<engine::SpriteRenderer>();
    sprite->SetSprite("Sprites/Effects/DynamiteExplosion");
    sprite->SetSize({1.6f, 1.6f});
    sprite->SetSortingLayerName("AboveWall");
    engine::ParticleSystem* particle = AddBurst(*go, engine::Color{1, 0.55f, 0.1f, 1}, 40, 5, "AboveWall", 1);
    auto* dynamite = go->AddComponent<DynamiteController>();
    dynamite->mainParticle = particle;
    // The mask has one bit per layer: layer 8, for example, gives 256. Only the squad's layer is
    // set, so the blast does not look for zombies.
    dynamite->dectectLayermask = 1u << LayerNamed(world, "CharacterMain", "Dynamite template");
    engine::GameObject* audio = world.CreateObject("CharacterAudioSource", &go->transform());
    auto* source = audio->AddComponent<engine::AudioSource>();
    auto* audioControl = audio->AddComponent<CharacterAudioController>();
    audioControl->audioSource = source;
    dynamite->characterAudioController = audioControl;
    return go;
}

engine::GameObject* BuildCoinBlast(engine::World& world) {
    engine::GameObject* go = world.CreateObject("CoinBlast");
    AddBurst(*go, engine::Color{1, 0.85f, 0.2f, 1}, 30, 4, "Item", 1);
    return go;
}

engine::GameObject* BuildAxitFire(engine::World& world) {
    engine::GameObject* go = world.CreateObject("AxitFire");
    // The flying flask is a child of its own, so the acid pool that the
    // battle adds can hide it on landing and keep the object.
    engine::GameObject* missile = world.CreateObject("FireBallMissile", &go->transform());
    auto* sprite = missile->AddComponent<engine::SpriteRenderer>();
    sprite->SetSprite("Sprites/Zombies/PoisonFlask");
    sprite->SetSize({0.4f, 0.5f});
    sprite->SetSortingLayerName("AboveWall");
    // The factory is read when a flask is built, not when the recipe is registered. With none set,
    // the flask has no acid component, and on landing LaunchFlask logs a warning and deactivates
    // it.
    if (const AxitFireFactory& factory = AcidFactory()) factory(*go);
    return go;
}

engine::GameObject* BuildFlame(engine::World& world) {
    engine::GameObject* go = world.CreateObject("FlameDebuffVFX");
    auto* p = go->AddComponent<engine::ParticleSystem>();
    p->looping = true;
    // At 20 particles a second living 0.5 s each, about 10 are visible at a time.
    p->rateOverTime = 20;
    p->startSpeed = 1;
    p->startLifetime = 0.5f;
    p->startSize = 0.25f;
    p->spreadAngle = 40;
    p->startColor = engine::Color{1, 0.5f, 0.1f, 1};
    p->endColor = engine::Color{1, 0.1f, 0, 0};
    p->SetSortingLayerName("Character");
    // Same sorting layer as the zombie's skeleton but a higher order, so the flames are drawn over
    // a body at order 0.
    p->SetSortingOrder(5);
    return go;
}

engine::GameObject* BuildPart(engine::World& world, int skin, const std::string& part) {
    engine::GameObject* go = world.CreateObject("Z" + std::to_string(skin) + "_" + part);
    auto* sprite = go->AddComponent<engine::SpriteRenderer>();
    // Parts sit in one folder per skin: skin 2 with "Arm" loads Sprites/Zombies/PartBody/Z2/Arm,
    // while the object itself is called Z2_Arm.
    sprite->SetSprite("Sprites/Zombies/PartBody/Z" + std::to_string(skin) + "/" + part);
    sprite->SetSize({0.35f, 0.35f});
    sprite->SetSortingLayerName("Character");
    auto* body = go->AddComponent<engine::PhysicsBody>();
    body->SetBodyType(engine::BodyType::Dynamic);
    // Damping slows a flung part down, so it comes to rest instead of drifting on.
    body->SetLinearDamping(1);
    go->AddComponent<PartBodyController>()->myBody = body;
    return go;
}

// Kinds without a case of their own, such as speed, tank and boom, share ZombieController and are
// told apart later by the `type` that Build assigns.
ZombieBase* AddKindClass(engine::GameObject& go, ZombieType type, engine::SkeletonSystem& skeletons) {
    switch (type) {
        case ZombieType::JumpZombie: {
            auto* z = go.AddComponent<JumpZombie>();
            z->jumpForce = 2;
            z->jumpDuration = 0.6f;
            return z;
        }
        case ZombieType::CoinZombie:
            return go.AddComponent<ZombieCoinController>();
        case ZombieType::AxitZombie:
            return go.AddComponent<ZombieFireAxitController>();
        default: {
            auto* z = go.AddComponent<ZombieController>();
            // The order matters to SetSkeletonDataPrivate, which draws index 0 or 1 from this
            // list; the other kinds leave it empty and keep the skeleton Build gave them.
            if (type == ZombieType::Normal)
                z->skeletonDataAssets = {skeletons.Data("Zombies/Normal"), skeletons.Data("Zombies/Normal_2")};
            return z;
        }
    }
}

// What the recipes share per engine: the zombie roster, read at the first build.
struct Shared {
    // Kept apart from the pointer so that a failed load, which leaves the roster null, is
    // remembered and not tried again at each build.
    bool loaded = false;
    std::shared_ptr<const ZombieConfig> roster;
    // The flying body parts of every zombie these recipes build.
    std::shared_ptr<PartBodyPool> parts = std::make_shared<PartBodyPool>();
    const ZombieConfig* Roster(engine::World& world) {
        if (!loaded) {
            roster = ConfigAssets::LoadZombieConfig(world.engine().assets());
            loaded = true;
        }
        return roster.get();
    }
};

engine::GameObject* Build(engine::World& world, NamePrefabPool key, Shared& shared) {
    // Boss stands for "no row found", since no row of the table carries it.
    ZombieType type = ZombieType::Boss;
    for (const KindEntry& k : kKinds)
        if (k.key == key) type = k.type;
    const std::string who = "Zombie template '" + std::string(ToString(key)) + "'";
    if (type == ZombieType::Boss) {
        engine::Log::Error(who + ": not a zombie kind's pool");
        return nullptr;
    }
    // The checks from here to the skeletons come before any object is created, so returning null
    // leaves nothing behind in the world.
    const ZombieInfoConfig* entry = RosterEntry(shared.Roster(world), type);
    if (!entry) {
        engine::Log::Error(who + ": no roster entry for " + std::string(ToString(type)));
        return nullptr;
    }
    // A table without rows is refused here, with the kind named in the log, rather than giving a
    // zombie that has no stats to read.
    if (!entry->zombieStatsBaseData.asset || entry->zombieStatsBaseData.asset->characterStatsInfos.empty()) {
        engine::Log::Error(who + ": stats table '" + entry->zombieStatsBaseData.name + "' of " +
                           std::string(ToString(type)) + " is missing or empty");
        return nullptr;
    }
    auto& skeletons = world.engine().Extension<engine::SkeletonSystem>();
    auto data = skeletons.Data(entry->skeletonDataAsset);
    if (!data) {
        engine::Log::Error(who + ": skeleton 'Skeletons/" + entry->skeletonDataAsset + "' is missing");
        return nullptr;
    }
    // The roster names one skeleton only, so the second one that normal zombies may draw is
    // checked separately.
    if (type == ZombieType::Normal && !skeletons.Data("Zombies/Normal_2")) {
        engine::Log::Error(who + ": skeleton 'Skeletons/Zombies/Normal_2' is missing");
        return nullptr;
    }
    const int zombieLayer = LayerNamed(world, "Character", who);

    engine::GameObject* go = world.CreateObject(std::string(ToString(key)));
    // If any step below throws, the half-built zombie is destroyed and the exception passed on, so
    // the caller never sees a partial object.
    try {
        go->SetTag("Enemy");
        go->SetLayer(zombieLayer);
        go->AddComponent<CharacterAnimationController>();

        auto* capsule = go->AddComponent<engine::CapsuleCollider>();
        capsule->SetSize({0.7f, 1.4f});
        // Half the height of 1.4, which puts the bottom of the capsule at the object's origin, the
        // feet.
        capsule->SetOffset({0, 0.7f});
        auto* body = go->AddComponent<engine::PhysicsBody>();
        body->SetBodyType(engine::BodyType::Dynamic);
        // Keeps collisions from tipping the upright body over.
        body->SetConstraints(engine::BodyConstraints::FreezeRotation);
        body->SetLinearDamping(0);
        auto* agent = go->AddComponent<engine::PathAgent>();
        agent->SetCanMove(false);
        agent->SetEndReachedDistance(0.2f);
        go->AddComponent<engine::DestinationSetter>();
        auto* bounds = go->AddComponent<engine::RendererBounds>();
        bounds->SetSize({1.2f, 2.0f});
        // Again half the height: the box of 2.0 reaches from the feet to 2.0 above them.
        bounds->SetOffset({0, 1.0f});

        engine::GameObject* main = world.CreateObject("MainSkeleton", &go->transform());
        auto* skeleton = main->AddComponent<engine::SkeletonAnimation>();
        skeleton->skeletonDataName = entry->skeletonDataAsset;
        // Z0 is only the starting skin; SetSkeletonDataPrivate in ZombieController names another
        // one from idSkin for normal zombies.
        skeleton->SetSkeletonData(data, "Z0");
        skeleton->renderer.sortingLayer = "Character";
        main->transform().SetLocalScale({kSkeletonScale, kSkeletonScale, kSkeletonScale});

        engine::GameObject* shadow = world.CreateObject("Shadow", &go->transform());
        auto* shadowSprite = shadow->AddComponent<engine::SpriteRenderer>();
        shadowSprite->SetSprite("Shadow");
        shadowSprite->SetSize({0.9f, 0.3f});
        shadowSprite->SetSortingLayerName("Decor");

        engine::GameObject* audio = world.CreateObject("CharacterAudioSource", &go->transform());
        auto* source = audio->AddComponent<engine::AudioSource>();
        audio->AddComponent<CharacterAudioController>()->audioSource = source;

        world.CreateObject("DynamicObstacle", &go->transform());

        // The hitbox turns with the skeleton: reach kReach in front, at the
        // height of the body's middle, in the skeleton's scaled space.
        engine::GameObject* hitbox = world.CreateObject("AttackCollider", &main->transform());
        hitbox->SetLayer(zombieLayer);
        auto* circle = hitbox->AddComponent<engine::CircleCollider>();
        circle->SetIsTrigger(true);
        // Dividing undoes the parent's scale: 0.6 / 0.6 gives a local radius of 1, which is 0.6
        // again in the world. In the same way the reach of 0.9 becomes a local offset of 1.5.
        circle->SetRadius(kHitboxRadius / kSkeletonScale);
        circle->SetOffset({kReach / kSkeletonScale, 0.7f / kSkeletonScale});
        circle->SetEnabled(false);  // on only while a blow strikes
        auto* attack = hitbox->AddComponent<ZombieAttackCollider>();

        auto* parts = go->AddComponent<PartBodyCharacterController>();
        parts->partBodyPool = shared.parts;
        // Each skin gets the paths of its three parts from PartBodyPath, the function Register
        // files them with, so the names cannot drift apart.
        for (int skin = 0; skin < kSkinCount; ++skin) {
            PartBodyInfo info;
            info.id = skin;
            for (const std::string& part : PartBodyNames()) info.listPartBody.push_back(PartBodyPath(skin, part));
            parts->listPartBodyInfo.push_back(std::move(info));
        }

        // Added once the body, skeleton and hitbox exist, because the lines below connect the
        // zombie to them.
        ZombieBase* zombie = AddKindClass(*go, type, skeletons);
        zombie->type = type;
        zombie->zombieStatsBaseData = entry->zombieStatsBaseData.asset;
        zombie->attackCollider = attack;
        zombie->partBodyCharacterController = parts;
        // The trigger needs the finished zombie pointer, so it joins the hitbox here and not where
        // the hitbox is made.
        hitbox->AddComponent<TriggerTargetPlayer>()->SetupZombie(zombie);
        // Only the thrower gets a launch point, ahead of and above the feet; LaunchFlask falls
        // back to the zombie's own position when it is unset.
        if (auto* thrower = dynamic_cast<ZombieFireAxitController*>(zombie)) {
            engine::GameObject* fire = world.CreateObject("PosFire", &go->transform());
            fire->transform().SetLocalPosition({0.4f, 1.5f, 0});
            thrower->posFire = fire;
        }
        CanvasCharacterController::Build(*go, false);
        // Has to stay last, when all child objects and components, the canvas included, are in
        // place to be referred to.
        zombie->SetupReference();
    } catch (...) {
        world.Destroy(go);
        throw;
    }
    return go;
}

}  // namespace

NamePrefabPool PoolKeyOf(ZombieType type) {
    // Dogs have no template of their own and come from the normal pool, whose template carries
    // type Normal; whoever needs a dog has to set the type afterwards.
    if (type == ZombieType::DogZombie) return NamePrefabPool::ZombieNormal;
    for (const KindEntry& k : kKinds)
        if (k.type == type) return k.key;
    // Reached by kinds without a row, such as Boss; TemplatePath turns it into an empty string.
    return NamePrefabPool::None;
}

std::string TemplatePath(ZombieType type) {
    const NamePrefabPool key = PoolKeyOf(type);
    return key == NamePrefabPool::None ? std::string() : PoolPath(key);
}

// The one place that forms this path: skin 2 and "Arm" give Prefabs/Zombies/PartBody/Z2_Arm.
// Register and the zombies' part lists both depend on it.
std::string PartBodyPath(int skin, std::string_view part) {
    return "Prefabs/Zombies/PartBody/Z" + std::to_string(skin) + "_" + std::string(part);
}

// Built once and returned by reference, which stays valid for the rest of the run. A name added
// here is registered for every skin and needs an image in each skin's folder.
const std::vector<std::string>& PartBodyNames() {
    static const std::vector<std::string> names{"Head", "Arm", "Leg"};
    return names;
}

// Affects flasks built from now on; those already in a pool keep what they were built with. An
// empty factory switches the acid off again.
void SetAxitFireFactory(AxitFireFactory factory) { AcidFactory() = std::move(factory); }

engine::GameObject* BuildZombie(engine::World& world, NamePrefabPool key) {
    // A fresh Shared means that each call loads the roster anew and gives the zombie a part pool
    // of its own, unlike the registered recipes.
    Shared shared;
    return Build(world, key, shared);
}

void Register(engine::Templates& templates) {
    // Each zombie recipe holds a copy of this pointer, so the roster is read once, at the first
    // build, and lives as long as any of the recipes.
    auto shared = std::make_shared<Shared>();
    for (const KindEntry& k : kKinds) {
        const NamePrefabPool key = k.key;
        templates.Register(PoolPath(key), [shared, key](engine::World& world) { return Build(world, key, *shared); });
    }
    templates.Register(std::string(kDynamite), BuildDynamite);
    templates.Register(PoolPath(NamePrefabPool::BloodGreen), [](engine::World& w) {
        return BuildBlood(w, NamePrefabPool::BloodGreen, engine::Color{0.35f, 0.75f, 0.2f, 1});
    });
    templates.Register(PoolPath(NamePrefabPool::BloodGreen0), [](engine::World& w) {
        return BuildBlood(w, NamePrefabPool::BloodGreen0, engine::Color{0.3f, 0.65f, 0.15f, 1});
    });
    templates.Register(PoolPath(NamePrefabPool::BloodGreen1), [](engine::World& w) {
        return BuildBlood(w, NamePrefabPool::BloodGreen1, engine::Color{0.4f, 0.8f, 0.3f, 1});
    });
    templates.Register(std::string(kCoinBlast), BuildCoinBlast);
    templates.Register(std::string(kAxitFire), BuildAxitFire);
    templates.Register(std::string(kFlameDebuffVFX), BuildFlame);
    // The recipes capture skin and part by value, because they run long after these loop variables
    // are gone.
    for (int skin = 0; skin < kSkinCount; ++skin)
        for (const std::string& part : PartBodyNames())
            templates.Register(PartBodyPath(skin, part),
                               [skin, part](engine::World& w) { return BuildPart(w, skin, part); });
}

std::vector<PoolingInfo> PoolEntries() {
    std::vector<PoolingInfo> entries;
    for (const KindEntry& k : kKinds) {
        // Normal zombies get 10 copies, coin zombies 2 and the other six kinds 5 each, 42 in all.
        const int count = k.key == NamePrefabPool::ZombieNormal ? 10 : k.key == NamePrefabPool::ZombieCoin ? 2 : 5;
        entries.push_back({"zombies " + std::string(ToString(k.key)), k.key, PoolPath(k.key), count});
    }
    entries.push_back({"dynamite", NamePrefabPool::Dynamite, std::string(kDynamite), 4});
    for (NamePrefabPool blood : {NamePrefabPool::BloodGreen, NamePrefabPool::BloodGreen0, NamePrefabPool::BloodGreen1})
        entries.push_back({"blood", blood, PoolPath(blood), 5});
    entries.push_back({"coin burst", NamePrefabPool::CoinBlast, std::string(kCoinBlast), 2});
    // Six flasks cover two full volleys of kThrowsPerVolley, which is 3.
    entries.push_back({"poison flasks", NamePrefabPool::AxitFire, std::string(kAxitFire), 6});
    entries.push_back({"flame on zombies", NamePrefabPool::FlameDebuffVFX, std::string(kFlameDebuffVFX), 5});
    return entries;
}

}  // namespace ZombieTemplates
