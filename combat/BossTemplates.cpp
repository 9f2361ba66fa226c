/*
 * Builds the twelve bosses and the green death burst in code, and lists the pools that hold them.
 * Register ties each template path to its builder and PoolEntries names the same paths, both
 * through TemplatePath, so the two lists agree. Build looks up stats and skeleton, then creates
 * the object with its components and children, fills in the boss class's fields and ends with
 * SetupReference. The enum's value, 0 to 11, is the index behind the paths, the pool keys and the
 * loops.
 */
#include "combat/BossTemplates.h"

#include <memory>
#include <stdexcept>

#include "combat/Boss10ZombieController.h"
#include "combat/Boss12ZombieController.h"
#include "combat/BossHitGreenEffect.h"
#include "combat/BossZombieController.h"
#include "combat/CanvasCharacterController.h"
#include "combat/CharacterAnimationController.h"
#include "combat/CharacterAudioController.h"
#include "combat/ZombieAttackCollider.h"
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
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/visibility/RendererBounds.h"

namespace BossTemplates {
namespace {

// Bounds the range check, both loops and the key table. They cast freely between a BossType and an
// index, which holds only while the values run from 0 without gaps.
constexpr int kBossCount = 12;

bool IsKnown(BossType type) {
    const int v = static_cast<int>(type);
    return v >= 0 && v < kBossCount;
}

// An unknown type gets a text as well, so Build can name the bad value in its error line: 12
// becomes "boss type 12".
std::string TypeText(BossType type) {
    return IsKnown(type) ? std::string(ToString(type)) : "boss type " + std::to_string(static_cast<int>(type));
}

int LayerNamed(engine::World& world, std::string_view name) {
    const int layer = engine::PhysicsWorld::Of(world.engine()).layers().NameToLayer(name);
    if (layer < 0) {
        engine::Log::Error("Boss template: no physics layer '" + std::string(name) + "'");
        // A missing layer does not stop the build: the boss is still made, on layer 0, with the
        // error line as the only sign.
        return 0;
    }
    return layer;
}

// The boss's stats table from its roster entry: the progress owner's roster
// when there is one, else the shipped roster.
std::shared_ptr<const ZombieStatsBaseData> StatsTableOf(engine::World& world, BossType type) {
    std::shared_ptr<const BossConfig> roster;
    if (GameData* data = GameData::I(); data && data->bossConfig) roster = data->bossConfig;
    if (!roster) roster = ConfigAssets::LoadBossConfig(world.engine().assets());
    // Just the roster chosen above is searched: a boss missing from the progress owner's roster is
    // not looked for in the shipped one. The first entry of the type decides, even when its table
    // is null, and Build treats that like no entry at all.
    if (roster)
        for (const BossInfoConfig& entry : roster->listBossInfo)
            if (entry.type == type) return entry.zombieStatsBaseData.asset;
    return nullptr;
}

// A melee hitbox on the skeleton's object, so it turns with the boss's
// facing: a trigger circle reaching `at` ahead (in the skeleton's space),
// off until a blow strikes (ZombieAttackCollider::Strike).
ZombieAttackCollider* AddHitbox(engine::World& world, engine::GameObject& skeleton, const char* name, int layer,
                                engine::Vec2 at, float radius) {
    engine::GameObject* go = world.CreateObject(name, &skeleton.transform());
    go->SetLayer(layer);
    auto* circle = go->AddComponent<engine::CircleCollider>();
    circle->SetIsTrigger(true);
    // Dividing by the skeleton's scale cancels what the parent's transform multiplies in, so the
    // callers can give plain body-sized numbers. At a scale of 2, a radius of 1.3 would be stored
    // as 0.65 and come out as 1.3 again; at 1 the division changes nothing.
    circle->SetRadius(radius / kSkeletonScale);
    circle->SetOffset({at.x / kSkeletonScale, at.y / kSkeletonScale});
    circle->SetEnabled(false);
    return go->AddComponent<ZombieAttackCollider>();
}

// The class the template carries, its type set before the object's OnCreate.
ZombieBase* AddBossClass(engine::GameObject& boss, BossType type) {
    // The type is written through the concrete pointer in each case, since the generic class
    // declares bossType itself and the caller only gets a ZombieBase. A type without a case of its
    // own gets the generic class.
    switch (type) {
        case BossType::Boss_10: {
            auto* c = boss.AddComponent<Boss10ZombieController>();
            c->bossType = type;
            return c;
        }
        case BossType::Boss_12: {
            auto* c = boss.AddComponent<Boss12ZombieController>();
            c->bossType = type;
            return c;
        }
        default: {
            auto* c = boss.AddComponent<BossZombieController>();
            c->bossType = type;
            return c;
        }
    }
}

}  // namespace

std::string TemplatePath(BossType type) {
    // Paths count from 1 and values from 0: Boss_10 has the value 9 and gives
    // "Prefabs/Pool/Boss10".
    return IsKnown(type) ? "Prefabs/Pool/Boss" + std::to_string(static_cast<int>(type) + 1) : std::string();
}

NamePrefabPool PoolKey(BossType type) {
    if (!IsKnown(type)) return NamePrefabPool::None;
    // Listed by BossType value instead of computed, so the pool enum's own numbering does not
    // matter. The order does, and a key left out at the end would compile and silently become the
    // enum's zero value.
    static constexpr NamePrefabPool kKeys[kBossCount] = {
        NamePrefabPool::Boss1, NamePrefabPool::Boss2,  NamePrefabPool::Boss3,  NamePrefabPool::Boss4,
        NamePrefabPool::Boss5, NamePrefabPool::Boss6,  NamePrefabPool::Boss7,  NamePrefabPool::Boss8,
        NamePrefabPool::Boss9, NamePrefabPool::Boss10, NamePrefabPool::Boss11, NamePrefabPool::Boss12,
    };
    return kKeys[static_cast<int>(type)];
}

std::string SkeletonDataName(BossType type) {
    return IsKnown(type) ? "Bosses/" + std::string(ToString(type)) : std::string();
}

void Register(engine::Templates& templates) {
    for (int i = 0; i < kBossCount; ++i) {
        const auto type = static_cast<BossType>(i);
        // The type is captured by value: the loop's variables are gone by the time a recipe runs,
        // and each recipe has to keep its own boss.
        templates.Register(TemplatePath(type), [type](engine::World& world) { return Build(world, type); });
    }
    templates.Register(std::string(kHitGreen), BuildHitGreen);
}

engine::GameObject* Build(engine::World& world, BossType type) {
    const std::string kind = TypeText(type);
    if (!IsKnown(type)) {
        engine::Log::Error("Boss template: unknown " + kind);
        return nullptr;
    }
    // Everything the build needs is looked up first, so a missing piece
    // leaves nothing behind.
    std::shared_ptr<const ZombieStatsBaseData> stats = StatsTableOf(world, type);
    // A table without rows is refused just like a missing one, while there is still nothing to
    // clean up.
    if (!stats || stats->characterStatsInfos.empty()) {
        engine::Log::Error("Boss template '" + kind + "': no stats table in the boss roster");
        return nullptr;
    }
    const std::string skeletonName = SkeletonDataName(type);
    auto skeletonData = world.engine().Extension<engine::SkeletonSystem>().Data(skeletonName);
    if (!skeletonData) {
        engine::Log::Error("Boss template '" + kind + "': skeleton 'Skeletons/" + skeletonName + "' is missing");
        return nullptr;
    }
    const int enemyLayer = LayerNamed(world, "Character");

    engine::GameObject* boss = world.CreateObject(kind);
    try {
        boss->SetTag("Enemy");
        boss->SetLayer(enemyLayer);

        boss->AddComponent<CharacterAnimationController>();

        auto* capsule = boss->AddComponent<engine::CapsuleCollider>();
        capsule->SetSize({1.4f, 2.6f});
        // Half the height as offset puts the capsule's lower end on the object's origin (1.3 - 2.6
        // / 2 = 0), so the boss's position is where it stands. The on-screen bounds below follow
        // the same rule with 1.6 and 3.2; change size and offset together.
        capsule->SetOffset({0, 1.3f});
        auto* body = boss->AddComponent<engine::PhysicsBody>();
        body->SetBodyType(engine::BodyType::Dynamic);
        // Without this, contacts with other bodies could turn the upright capsule, and the
        // skeleton with it.
        body->SetConstraints(engine::BodyConstraints::FreezeRotation);
        body->SetMass(1);
        // The charge's impulse dies away over about its range; the path
        // agent sets the velocity itself while it moves the boss.
        body->SetLinearDamping(4);

        auto* agent = boss->AddComponent<engine::PathAgent>();
        // The agent starts switched off, so a freshly built boss stays put until something lets it
        // move.
        agent->SetCanMove(false);
        agent->SetEndReachedDistance(0.1f);
        boss->AddComponent<engine::DestinationSetter>();

        auto* bounds = boss->AddComponent<engine::RendererBounds>();
        bounds->SetSize({2.4f, 3.2f});
        bounds->SetOffset({0, 1.6f});

        engine::GameObject* main = world.CreateObject("MainSkeleton", &boss->transform());
        auto* skeleton = main->AddComponent<engine::SkeletonAnimation>();
        skeleton->skeletonDataName = skeletonName;
        skeleton->SetSkeletonData(skeletonData, "default");
        skeleton->renderer.sortingLayer = "Character";
        // The hitboxes are children of this object, so this has to be the same constant that
        // AddHitbox divides by.
        main->transform().SetLocalScale({kSkeletonScale, kSkeletonScale, kSkeletonScale});

        engine::GameObject* shadow = world.CreateObject("Shadow", &boss->transform());
        auto* shadowSprite = shadow->AddComponent<engine::SpriteRenderer>();
        shadowSprite->SetSprite("Shadow");
        shadowSprite->SetSize({2.2f, 0.6f});
        shadowSprite->SetSortingLayerName("Decor");

        engine::GameObject* audio = world.CreateObject("CharacterAudioSource", &boss->transform());
        auto* source = audio->AddComponent<engine::AudioSource>();
        audio->AddComponent<CharacterAudioController>()->audioSource = source;

        // An empty child on purpose: it counts by its name alone, which SetupReference looks for.
        world.CreateObject("DynamicObstacle", &boss->transform());

        // The main blow reaches a member standing at the attack range (2.5
        // in every boss table) in front; the generic class's second one
        // covers the space just above and ahead of the boss.
        ZombieAttackCollider* hitbox = AddHitbox(world, *main, "AttackCollider", enemyLayer, {1.5f, 1.2f}, 1.3f);

        ZombieBase* zombie = AddBossClass(*boss, type);
        zombie->type = ZombieType::Boss;
        zombie->zombieStatsBaseData = stats;
        // At its own height this circle spans 1.5 - 1.3 = 0.2 to 1.5 + 1.3 = 2.8 ahead, so a
        // target at 2.5 is inside with 0.3 to spare. Shrinking the radius or raising the attack
        // range uses up that margin.
        zombie->attackCollider = hitbox;
        zombie->aiPath = agent;
        zombie->aiDestinationSetter = boss->GetComponent<engine::DestinationSetter>();
        // The cast asks which class AddBossClass added. A class derived from the generic one would
        // pass as well and get the second hitbox too.
        if (auto* generic = dynamic_cast<BossZombieController*>(zombie))
            generic->bossCollider2 = AddHitbox(world, *main, "AttackCollider2", enemyLayer, {0.8f, 2.2f}, 1.0f);

        CanvasCharacterController::Build(*boss, true);
        // Kept last, because it wires children by name: each of them, the health bar's canvas from
        // the line above included, has to exist by now.
        zombie->SetupReference();
    } catch (...) {
        // The children and hitboxes all hang below the boss's transform, so removing the root
        // clears up a half-built boss. The exception still reaches the caller.
        world.Destroy(boss);
        throw;
    }
    return boss;
}

engine::GameObject* BuildHitGreen(engine::World& world) {
    engine::GameObject* go = world.CreateObject("BossHitGreen");
    auto* particles = go->AddComponent<engine::ParticleSystem>();
    particles->SetSortingLayerName("AboveWall");
    // A looping system would keep playing, and BossHitGreenEffect, which waits for the end, would
    // not hand the object back to its pool.
    particles->looping = false;
    particles->playOnAwake = false;  // the effect starts it each time it is shown
    particles->duration = 0.3f;
    // No steady stream: the burst is 40 particles and nothing more. Their lifetime of 1.4 seconds
    // outlasts the duration of 0.3, so the lifetime decides how long the object stays out of its
    // pool.
    particles->rateOverTime = 0;
    particles->burstCount = 40;
    particles->startLifetime = 1.4f;
    particles->startSpeed = 4;
    particles->startSize = 0.3f;
    particles->gravity = 3;
    particles->startColor = {0.35f, 0.9f, 0.2f, 1};
    // The alpha runs down to 0, so the particles fade away instead of vanishing at full colour.
    particles->endColor = {0.2f, 0.6f, 0.1f, 0};
    go->AddComponent<BossHitGreenEffect>()->particles = particles;
    return go;
}

std::vector<PoolingInfo> PoolEntries() {
    std::vector<PoolingInfo> entries;
    for (int i = 0; i < kBossCount; ++i) {
        const auto type = static_cast<BossType>(i);
        // The path must be one that Register has bound, and the key must belong to the same boss.
        // For i = 0 this gives "boss 1", Boss1 and "Prefabs/Pool/Boss1".
        entries.push_back({"boss " + std::to_string(i + 1), PoolKey(type), TemplatePath(type), 1});
    }
    entries.push_back({"boss green hit", NamePrefabPool::BossHitGreen, std::string(kHitGreen), 1});
    return entries;
}

}  // namespace BossTemplates
