/*
 * Assembles the in-level item effects in code: sprite, particles and, where needed, trigger, sound
 * and controller. Small helpers add one part each, and the build functions combine them into plain
 * visuals, rockets, shockwaves and ground areas. A single table ties each pool key to a count and
 * a build function; Keys, Register and PoolEntries all read it, so keys, recipes and pools stay in
 * step.
 */
#include "battle/ItemEffectTemplates.h"

#include <functional>
#include <string_view>

#include "battle/BlackHoleItemController.h"
#include "battle/FreezeAreaItemController.h"
#include "battle/RocketItemIngameController.h"
#include "battle/ShockwareController.h"
#include "battle/PooledTemplateTable.h"
#include "combat/CharacterAudioController.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Sound.h"
#include "engine/Templates.h"
#include "engine/World.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"

namespace ItemEffectTemplates {
namespace {

constexpr const char* kFolder = "Prefabs/Pool/Items/";
constexpr const char* kSortingLayer = "AboveWall";

// Returns a negative number for an unknown name after logging it, so callers must check before
// using the result.
int Layer(engine::World& world, std::string_view name) {
    const int layer = engine::PhysicsWorld::Of(world.engine()).layers().NameToLayer(name);
    if (layer < 0) engine::Log::Error("ItemEffectTemplates: no physics layer '" + std::string(name) + "'");
    return layer;
}

engine::LayerMask MaskOf(engine::World& world, std::string_view name) {
    const int layer = Layer(world, name);
    // Layer 8 gives the mask 256. A missing layer gives 0, an empty mask, because shifting by a
    // negative number is undefined.
    return layer < 0 ? 0u : (1u << layer);
}

void AddSprite(engine::GameObject& go, const std::string& sprite, float size, int order) {
    auto* r = go.AddComponent<engine::SpriteRenderer>();
    r->SetSprite(sprite);
    r->SetSize({size, size});
    r->SetSortingLayerName(kSortingLayer);
    r->SetSortingOrder(order);
}

// Two modes. A looping effect emits 30 particles a second, about 18 alive at once with the 0.6 s
// lifetime, and waits for its owner to start it. A one-shot effect starts by itself and emits just
// its burst.
engine::ParticleSystem* AddParticles(engine::GameObject& go, engine::Color color, bool looping, int burst) {
    auto* ps = go.AddComponent<engine::ParticleSystem>();
    ps->looping = looping;
    ps->playOnAwake = !looping;
    ps->duration = looping ? 1.0f : 0.4f;
    ps->rateOverTime = looping ? 30.0f : 0.0f;
    ps->burstCount = burst;
    ps->startLifetime = 0.6f;
    ps->startSpeed = 3;
    ps->startSize = 0.2f;
    ps->startColor = color;
    ps->endColor = {color.r, color.g, color.b, 0};
    ps->SetSortingLayerName(kSortingLayer);
    ps->SetSortingOrder(20);
    return ps;
}

// The source is added first, so it is already on the object when SetAudioSource is called.
CharacterAudioController* AddAudio(engine::GameObject& go) {
    go.AddComponent<engine::AudioSource>();
    auto* audio = go.AddComponent<CharacterAudioController>();
    audio->SetAudioSource();
    return audio;
}

engine::CircleCollider* AddTrigger(engine::World& world, engine::GameObject& go, float radius) {
    const int layer = Layer(world, "Bullet");
    // Without the layer the object keeps the one it has; the trigger is still built.
    if (layer >= 0) go.SetLayer(layer);
    auto* c = go.AddComponent<engine::CircleCollider>();
    c->SetIsTrigger(true);
    c->SetRadius(radius);
    return c;
}

// A sprite with a one-shot burst: fireballs, balls, explosions, the heal flash.
engine::GameObject* BuildVisual(engine::World& world, NamePrefabPool key, float size, engine::Color color) {
    // The key's name serves as both object name and sprite file, so Fireball shows
    // "Sprites/Effects/Fireball". Renaming a key means renaming its sprite.
    const std::string name(EnumName(key));
    engine::GameObject* root = world.CreateObject(name);
    AddSprite(*root, "Sprites/Effects/" + name, size, 10);
    AddParticles(*root, color, false, 16);
    return root;
}

engine::GameObject* BuildRocket(engine::World& world) {
    engine::GameObject* root = world.CreateObject("RocketIngame");
    AddSprite(*root, "Sprites/Effects/RocketIngame", 0.6f, 5);
    auto* rocket = root->AddComponent<RocketItemIngameController>();
    rocket->dectectLayermask = MaskOf(world, "Character");
    rocket->characterAudioController = AddAudio(*root);
    return root;
}

engine::GameObject* BuildShockwave(engine::World& world) {
    engine::GameObject* root = world.CreateObject("Shockware");
    AddTrigger(world, *root, kShockwaveRadius);
    // The sprite size is a diameter: radius 6 gives a picture 12 units wide, matching the trigger.
    AddSprite(*root, "Sprites/Effects/Shockware", kShockwaveRadius * 2, 5);
    auto* wave = root->AddComponent<ShockwareController>();
    wave->mainParticle = AddParticles(*root, {0.7f, 0.9f, 1, 1}, false, 60);
    // Undoes the automatic start that AddParticles gives one-shot effects; the wave's particles
    // wait for an explicit play.
    wave->mainParticle->playOnAwake = false;
    return root;
}

// The two areas keep their effect in differently named fields, so the caller passes a pointer to
// the member to fill. T must also have the fields of ItemAreaControllerBase.
template <class T>
engine::GameObject* BuildArea(engine::World& world, NamePrefabPool key, engine::Color color,
                              engine::Ref<engine::ParticleSystem> T::*effect) {
    const std::string name(EnumName(key));
    engine::GameObject* root = world.CreateObject(name);
    // The same 3 units as the default radius of ItemAreaControllerBase, which sets the collider
    // again on its first frame. The 6 unit sprite is the matching diameter, so change all three
    // together.
    engine::CircleCollider* trigger = AddTrigger(world, *root, 3);
    trigger->SetEnabled(false);
    AddSprite(*root, "Sprites/Effects/" + name, 6, 1);
    engine::ParticleSystem* fx = AddParticles(*root, color, true, 0);
    CharacterAudioController* audio = AddAudio(*root);
    // The fields are set before the component's creation step runs, which
    // closes the area: build the component on a switched-off object.
    root->SetActive(false);
    auto* area = root->AddComponent<T>();
    area->detectLayerMask = MaskOf(world, "Character");
    area->myCollider = trigger;
    area->characterAudioController = audio;
    area->*effect = fx;
    // Must come after the wiring above: the creation step now finds the collider and the effect
    // and closes both.
    root->SetActive(true);
    return root;
}

using Entry = PooledTemplateRow;

// Each row holds the key, the number of objects made up front and the recipe. Lambdas supply the
// size and color that the shared builders need, since a recipe receives just the world.
const std::vector<Entry>& Entries() {
    using K = NamePrefabPool;
    static const std::vector<Entry> entries = {
        {K::RocketIngame, 20, BuildRocket},
        {K::Fireball, 20, [](engine::World& w) { return BuildVisual(w, K::Fireball, 0.8f, {1, 0.5f, 0.1f, 1}); }},
        {K::FireballExplosion, 4,
         [](engine::World& w) { return BuildVisual(w, K::FireballExplosion, 2.5f, {1, 0.4f, 0.1f, 1}); }},
        {K::Shockware, 2, BuildShockwave},
        {K::BlackHole, 1,
         [](engine::World& w) {
             return BuildArea<BlackHoleItemController>(w, K::BlackHole, {0.4f, 0.1f, 0.6f, 1},
                                                       &BlackHoleItemController::blackHoleVFX);
         }},
        {K::BlackHoleBall, 1, [](engine::World& w) { return BuildVisual(w, K::BlackHoleBall, 0.6f, {0.4f, 0.1f, 0.6f, 1}); }},
        {K::BlackHoleExplosion, 1,
         [](engine::World& w) { return BuildVisual(w, K::BlackHoleExplosion, 3, {0.5f, 0.2f, 0.8f, 1}); }},
        {K::FreezeAreaItem, 1,
         [](engine::World& w) {
             return BuildArea<FreezeAreaItemController>(w, K::FreezeAreaItem, {0.6f, 0.9f, 1, 1},
                                                        &FreezeAreaItemController::iceVFX);
         }},
        {K::FreezeAreaBall, 1, [](engine::World& w) { return BuildVisual(w, K::FreezeAreaBall, 0.6f, {0.6f, 0.9f, 1, 1}); }},
        {K::FreezeAreaExplosion, 1,
         [](engine::World& w) { return BuildVisual(w, K::FreezeAreaExplosion, 3, {0.7f, 0.95f, 1, 1}); }},
        {K::BuffHealthOnceVFX, 4,
         [](engine::World& w) { return BuildVisual(w, K::BuffHealthOnceVFX, 1.2f, {0.3f, 1, 0.4f, 1}); }},
    };
    return entries;
}

}  // namespace

std::string TemplatePath(NamePrefabPool key) { return PooledTemplateTable::PathOf(kFolder, key); }

const std::vector<NamePrefabPool>& Keys() {
    static const std::vector<NamePrefabPool> keys = PooledTemplateTable::KeysOf(Entries());
    return keys;
}

void Register(engine::Templates& templates) {
    PooledTemplateTable::RegisterAll(templates, kFolder, Entries());
}

// Uses the same folder and rows as Register, so every pool's path has a registered recipe once
// Register has run.
std::vector<PoolingInfo> PoolEntries() { return PooledTemplateTable::PoolsOf(kFolder, "item effects", Entries()); }

}  // namespace ItemEffectTemplates
