/*
 * Builds the home battlefield's pooled objects in code and describes the pools that hold them. One
 * table pairs each pool key with a count and a build function. Register hands the build functions
 * to the template registry, and PoolEntries turns the same rows into pool descriptions. Both
 * derive the path from the key through TemplatePath, so a pool finds its recipe only if Register
 * ran first.
 */
#include "battle/HomeBattlefieldTemplates.h"

#include <functional>

#include "battle/PhaseManager.h"
#include "battle/SlotSpawnCharacterController.h"
#include "engine/GameObject.h"
#include "engine/Templates.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace HomeBattlefieldTemplates {
namespace {

constexpr const char* kFolder = "Prefabs/Pool/Home/";

// The press area covers the slot's mark and the figure standing below it,
// and stays inside the grid's 2.5 x 2 spacing so neighbours never overlap.
constexpr engine::Vec2 kPressSize{2.2f, 2.0f};
// With the 2.0 height this spans local y from 0.35 down to -1.65, which takes in the figure's root
// at -kSlotBelow. Change size and offset together with the grid spacing.
constexpr engine::Vec2 kPressOffset{0, -0.65f};

engine::SpriteRenderer* AddSprite(engine::GameObject& go, const char* sprite, engine::Vec2 size, const char* layer,
                                  int order) {
    auto* renderer = go.AddComponent<engine::SpriteRenderer>();
    renderer->SetSprite(sprite);
    renderer->SetSize(size);
    renderer->SetSortingLayerName(layer);
    renderer->SetSortingOrder(order);
    return renderer;
}

// Children are placed relative to the root, so moving the slot moves its mark, figure and plus
// sign together. The slot controller is added last, when the three parts it points to exist.
engine::GameObject* BuildSlot(engine::World& world) {
    engine::GameObject* root = world.CreateObject(std::string(ToString(NamePrefabPool::SlotSpawnCharacter)));
    auto* collider = root->AddComponent<engine::BoxCollider>();
    // A trigger: the squad and the zombies walk through it.
    collider->SetIsTrigger(true);
    collider->SetSize(kPressSize);
    collider->SetOffset(kPressOffset);

    engine::GameObject* mark = world.CreateObject("GroundMark", &root->transform());
    mark->transform().SetLocalPosition({0, -PhaseManager::kSlotBelow, 0});
    AddSprite(*mark, "Sprites/Home/SlotGround", {1.6f, 0.6f}, "Decor", 0);

    engine::GameObject* figure = world.CreateObject("MainSkeleton", &root->transform());
    figure->transform().SetLocalPosition({0, -PhaseManager::kSlotBelow, 0});
    auto* skeleton = figure->AddComponent<engine::SkeletonAnimation>();
    skeleton->renderer.sortingLayer = "Character";
    // Drawn under the parked heroes around it.
    skeleton->renderer.sortingOrder = -1;
    // Hidden, but still wired to the slot below through its skeleton component.
    figure->SetActive(false);

    engine::GameObject* plus = world.CreateObject("PlusIcon", &root->transform());
    plus->transform().SetLocalPosition({0, -0.2f, 0});
    AddSprite(*plus, "Sprites/Home/PlusIcon", {0.8f, 0.8f}, "AboveWall", 5);
    plus->SetActive(false);

    auto* slot = root->AddComponent<SlotSpawnCharacterController>();
    slot->myCollider = collider;
    slot->mainSkeleton = skeleton;
    slot->plusIconObj = plus;
    return root;
}

engine::GameObject* BuildStarExplosion(engine::World& world) {
    engine::GameObject* go = world.CreateObject(std::string(ToString(NamePrefabPool::StarExplosionVFX)));
    auto* burst = go->AddComponent<engine::ParticleSystem>();
    burst->duration = 1.2f;
    burst->looping = false;
    burst->playOnAwake = true;  // shown by the pool: the burst plays
    burst->startLifetime = 1;
    burst->startSpeed = 3.5f;
    burst->startSize = 0.3f;
    burst->startColor = engine::Color{1, 0.92f, 0.3f, 1};
    burst->endColor = engine::Color{1, 1, 1, 0};
    burst->gravity = 2;
    // No steady emission: all the stars come from the burst of 24. Each lives 1 s, within the 1.2
    // s duration, and fades out through the zero alpha of endColor.
    burst->rateOverTime = 0;
    burst->burstCount = 24;
    burst->sprite = "Sprites/Effects/Star";
    burst->SetSortingLayerName("AboveWall");
    return go;
}

struct Entry {
    NamePrefabPool key;
    int count;
    std::function<engine::GameObject*(engine::World&)> build;
};

// Built on the first call and then shared, so registration and pool setup read the same rows. A
// new pooled object needs one row here and its build function.
const std::vector<Entry>& Entries() {
    static const std::vector<Entry> entries = {
        {NamePrefabPool::SlotSpawnCharacter, 10, BuildSlot},
        {NamePrefabPool::StarExplosionVFX, 2, BuildStarExplosion},
    };
    return entries;
}

}  // namespace

std::string TemplatePath(NamePrefabPool key) { return kFolder + std::string(ToString(key)); }

void Register(engine::Templates& templates) {
    for (const Entry& e : Entries()) templates.Register(TemplatePath(e.key), e.build);
}

std::vector<PoolingInfo> PoolEntries() {
    std::vector<PoolingInfo> out;
    // The fields are filled by position: a label such as "home StarExplosionVFX", the key, the
    // template path and the count. Reordering PoolingInfo would break this line.
    for (const Entry& e : Entries())
        out.push_back({"home " + std::string(ToString(e.key)), e.key, TemplatePath(e.key), e.count});
    return out;
}

}  // namespace HomeBattlefieldTemplates
