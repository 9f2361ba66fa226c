/*
 * Builds in code the objects that weapons shoot or show: projectiles, hit effects, flashes, flames
 * and lightning. KindOf sorts pool keys by name, and Entries collects the keys that have a kind.
 * Register turns each of them into a recipe under PathOf, and PoolEntries lists the same keys and
 * paths with their starting counts, so the two agree. The line templates have fixed paths and are
 * registered separately, without pool entries.
 */
#include "combat/ShotTemplates.h"

#include "combat/CharacterZombieBase.h"
#include "engine/physics/Collider.h"

#include <optional>

#include "combat/BulletController.h"
#include "combat/ChainLightning.h"
#include "combat/CharacterAudioController.h"
#include "combat/FlameThrowerBulletController.h"
#include "combat/LightningRendererController.h"
#include "combat/RocketController.h"
#include "combat/ShurikenController.h"
#include "combat/TriggerDamageEnemyController.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Sound.h"
#include "engine/Templates.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/EdgeCollider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"

namespace ShotTemplates {
namespace {

// Chooses the builder in Register and the starting count in MakeEntry. A new kind needs a case in
// both and a rule in KindOf; without a case in Register, its recipe would stay empty.
enum class Kind { Bullet, Rocket, Shuriken, Hit, Flash, Flame, Chain, Marker };

struct Entry {
    NamePrefabPool key;
    Kind kind;
    int count;  // made up front
};

// substr stops at the end of the text, so a name shorter than the prefix just compares unequal.
bool StartsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }
// The length test must come first: for a shorter name the unsigned subtraction would wrap round
// and substr would throw.
bool EndsWith(std::string_view s, std::string_view p) { return s.size() >= p.size() && s.substr(s.size() - p.size()) == p; }
bool Contains(std::string_view s, std::string_view p) { return s.find(p) != std::string_view::npos; }

// The order of the tests matters, because effects share their family's prefix.
// "TwoPistolBulletHit0" starts with "TwoPistolBullet" and would become a bullet if the flash and
// hit tests did not run first. A key that matches no rule returns nothing and gets neither a
// template nor a pool entry.
std::optional<Kind> KindOf(NamePrefabPool key) {
    const std::string_view n = ToString(key);
    if (key == NamePrefabPool::LightningChain) return Kind::Chain;
    if (key == NamePrefabPool::LightningMissleTrigger) return Kind::Marker;
    if (Contains(n, "MuzzleFlash") || key == NamePrefabPool::LaserDroneFlash || key == NamePrefabPool::SmokePuffFlash)
        return Kind::Flash;
    // Turret effects carry "Hit" at the end, as in "TurretBulletSlowHit", so the search for
    // "BulletHit" misses them and they need their own test.
    if (Contains(n, "BulletHit") || (StartsWith(n, "TurretBullet") && EndsWith(n, "Hit")) ||
        key == NamePrefabPool::LaserDroneImpact || key == NamePrefabPool::Explosion)
        return Kind::Hit;
    if (StartsWith(n, "BazookaRocketBullet")) return Kind::Rocket;
    if (StartsWith(n, "Shuriken")) return Kind::Shuriken;
    if (StartsWith(n, "FlameThrowerBullet")) return Kind::Flame;
    // "TwoPistolBullet" needs its own place in the list, since "PistolBullet" is compared only
    // with the start of the name.
    for (std::string_view family : {"PistolBullet", "AKBullet", "GatlingBullet", "ShotgunBullet", "TwoPistolBullet"})
        if (StartsWith(n, family)) return Kind::Bullet;
    if (StartsWith(n, "Arrow") || key == NamePrefabPool::LaserDroneBullet || key == NamePrefabPool::TurretBulletNormal ||
        key == NamePrefabPool::TurretBulletSlow || key == NamePrefabPool::TurretBulletFlame)
        return Kind::Bullet;
    return std::nullopt;
}

// The hit effect that goes with a projectile key: "<Family>Bullet<n>" ->
// "<Family>BulletHit<n>", a turret bullet -> its "...Hit", the drone's shot
// -> its impact; others keep the default.
NamePrefabPool HitKeyOf(NamePrefabPool key) {
    const std::string n(ToString(key));
    if (key == NamePrefabPool::LaserDroneBullet) return NamePrefabPool::LaserDroneImpact;
    if (StartsWith(n, "TurretBullet")) {
        // If no key has that name, the search goes on with the general rule below and finally the
        // default.
        if (auto hit = NamePrefabPoolFromName(n + "Hit")) return *hit;
    }
    // The 6 is the length of "Bullet". In "TwoPistolBullet0" the word is found at 9, so the name
    // splits at 15 into "TwoPistolBullet" and "0" and gives "TwoPistolBulletHit0". A name that
    // ends in "Bullet" has no number to move and takes the default.
    if (const size_t at = n.rfind("Bullet"); at != std::string::npos && at + 6 < n.size()) {
        if (auto hit = NamePrefabPoolFromName(n.substr(0, at + 6) + "Hit" + n.substr(at + 6))) return *hit;
    }
    // Also the answer for names without "Bullet", such as "Shuriken0".
    return NamePrefabPool::PistolBulletHit0;
}

// The first match wins, so the order decides for names that contain several of these words.
// Searching the whole name gives a weapon's shot and effects one colour: LaserDroneBullet,
// LaserDroneFlash and LaserDroneImpact all take the "Laser" tint. Names without a match are pale
// yellow.
engine::Color TintOf(std::string_view n) {
    if (Contains(n, "Gatling")) return {1.0f, 0.85f, 0.3f, 1};
    if (Contains(n, "Shotgun")) return {1.0f, 0.6f, 0.2f, 1};
    if (Contains(n, "AK")) return {1.0f, 0.95f, 0.5f, 1};
    if (Contains(n, "Laser")) return {0.4f, 0.9f, 1.0f, 1};
    if (Contains(n, "Slow")) return {0.5f, 0.8f, 1.0f, 1};
    if (Contains(n, "Flame") || Contains(n, "Rocket") || Contains(n, "Explosion")) return {1.0f, 0.45f, 0.1f, 1};
    if (Contains(n, "Arrow")) return {0.85f, 0.75f, 0.55f, 1};
    return {1, 1, 0.7f, 1};
}

int Layer(engine::World& world, std::string_view name) {
    return engine::PhysicsWorld::Of(world.engine()).layers().NameToLayer(name);
}

// Turns a layer number into its bit: layer 3 gives 8. A negative number gives an empty mask,
// because shifting by a negative count is undefined in C++.
engine::LayerMask MaskOf(engine::World& world, std::string_view name) {
    const int layer = Layer(world, name);
    return layer < 0 ? 0u : (1u << layer);
}

engine::SpriteRenderer* AddSprite(engine::GameObject& go, const std::string& sprite, engine::Vec2 size,
                                  engine::Color tint, const char* layer, int order) {
    auto* r = go.AddComponent<engine::SpriteRenderer>();
    r->SetSprite(sprite);
    r->SetSize(size);
    r->SetColor(tint);
    r->SetSortingLayerName(layer);
    r->SetSortingOrder(order);
    return r;
}

// A child with a particle system, off until the projectile flies.
engine::ParticleSystem* AddTrail(engine::World& world, engine::GameObject& parent, engine::Color tint) {
    engine::GameObject* trail = world.CreateObject("Trail", &parent.transform());
    auto* ps = trail->AddComponent<engine::ParticleSystem>();
    ps->playOnAwake = false;
    ps->startLifetime = 0.15f;
    ps->startSpeed = 0.5f;
    ps->startSize = 0.08f;
    // At 40 particles a second living 0.15 s each, about 6 are visible at a time.
    ps->rateOverTime = 40;
    ps->startColor = tint;
    // The same colour with zero alpha, so the trail fades out instead of changing hue.
    ps->endColor = {tint.r, tint.g, tint.b, 0};
    ps->SetSortingLayerName("Character");
    ps->SetSortingOrder(99);
    trail->SetActive(false);
    return ps;
}

CharacterAudioController* AddAudio(engine::GameObject& go) {
    go.AddComponent<engine::AudioSource>();
    auto* audio = go.AddComponent<CharacterAudioController>();
    audio->SetAudioSource();
    return audio;
}

// What every projectile has: layer, dynamic body, trigger box, sound, trail.
template <class T>
T* BuildProjectile(engine::World& world, NamePrefabPool key, engine::Vec2 box, engine::GameObject*& root) {
    const std::string name(ToString(key));
    // Handed back through the reference parameter, so the caller can hang its sprite on the same
    // object.
    root = world.CreateObject(name);
    root->SetLayer(Layer(world, "Bullet"));
    auto* body = root->AddComponent<engine::PhysicsBody>();
    body->SetBodyType(engine::BodyType::Dynamic);
    // Keeps physics from turning the projectile; its angle changes only when code sets it.
    body->SetConstraints(engine::BodyConstraints::FreezeRotation);
    auto* box2 = root->AddComponent<engine::BoxCollider>();
    box2->SetSize(box);
    // As a trigger the box reports contacts without the physics pushing either side.
    box2->SetIsTrigger(true);
    CharacterAudioController* audio = AddAudio(*root);
    engine::ParticleSystem* trail = AddTrail(world, *root, TintOf(name));
    T* shot = root->AddComponent<T>();
    shot->rb = body;
    shot->myCollider = box2;
    shot->characterAudioController = audio;
    shot->listParticle.emplace_back(trail);
    // The effect is fixed here from the key, so a new projectile family needs a hit key that
    // HitKeyOf can find, or it shows the default one.
    shot->SetHitVFXName(HitKeyOf(key));
    return shot;
}

engine::GameObject* BuildBullet(engine::World& world, NamePrefabPool key) {
    engine::GameObject* root = nullptr;
    const std::string name(ToString(key));
    const bool arrow = StartsWith(name, "Arrow");
    // Arrows are longer and thinner than bullets, in the box here and in the sprite below. Each
    // sprite is slightly larger than its box: 0.7 by 0.14 over 0.6 by 0.12 for an arrow.
    auto* bullet = BuildProjectile<BulletController>(world, key, arrow ? engine::Vec2{0.6f, 0.12f} : engine::Vec2{0.35f, 0.15f}, root);
    // Only these two turret keys set an effect; other bullets keep the class default.
    if (key == NamePrefabPool::TurretBulletSlow) bullet->bulletEffect = BulletBase::BulletEffect::Slow;
    if (key == NamePrefabPool::TurretBulletFlame) bullet->bulletEffect = BulletBase::BulletEffect::Flame;
    bullet->isPush = StartsWith(name, "Shotgun");
    engine::GameObject* sprite = world.CreateObject("Sprite", &root->transform());
    AddSprite(*sprite, "Sprites/Bullets/" + name, arrow ? engine::Vec2{0.7f, 0.14f} : engine::Vec2{0.4f, 0.16f},
              TintOf(name), "Character", 100);
    return root;
}

engine::GameObject* BuildRocket(engine::World& world, NamePrefabPool key) {
    engine::GameObject* root = nullptr;
    const std::string name(ToString(key));
    auto* rocket = BuildProjectile<RocketController>(world, key, {0.6f, 0.25f}, root);
    rocket->speed = 30;
    rocket->isPush = true;
    // The class default is an empty mask, with which the blast query would have no layer to
    // search.
    rocket->detectLayermask = MaskOf(world, "Character");
    engine::GameObject* sprite = world.CreateObject("Rocket", &root->transform());
    AddSprite(*sprite, "Sprites/Bullets/" + name, {0.7f, 0.3f}, TintOf(name), "Character", 100);
    // The picture is a child so that the rocket can hide it at the blast while the root stays
    // active.
    rocket->spriteObj = sprite;
    return root;
}

engine::GameObject* BuildShuriken(engine::World& world, NamePrefabPool key) {
    engine::GameObject* root = nullptr;
    const std::string name(ToString(key));
    auto* shuriken = BuildProjectile<ShurikenController>(world, key, {0.4f, 0.4f}, root);
    shuriken->speed = 25;
    engine::GameObject* star = world.CreateObject("Star", &root->transform());
    // A fixed steel tint, because TintOf has no rule for this name and would make the star yellow.
    AddSprite(*star, "Sprites/Bullets/" + name, {0.45f, 0.45f}, {0.85f, 0.9f, 1.0f, 1}, "Character", 100);
    shuriken->childObject = star;
    return root;
}

engine::GameObject* BuildHit(engine::World& world, NamePrefabPool key) {
    const std::string name(ToString(key));
    // Rocket hits and the explosion use the large set of sizes and particle values below.
    const bool big = key == NamePrefabPool::Explosion || StartsWith(name, "BazookaRocket");
    engine::GameObject* root = world.CreateObject(name);
    AddSprite(*root, "Sprites/Effects/" + name, big ? engine::Vec2{1.6f, 1.6f} : engine::Vec2{0.4f, 0.4f},
              TintOf(name), "AboveWall", 10);
    auto* ps = root->AddComponent<engine::ParticleSystem>();
    ps->looping = false;
    ps->playOnAwake = true;
    ps->duration = 0.3f;
    // No steady stream: all particles, 30 or 8, come from the single burst.
    ps->rateOverTime = 0;
    ps->burstCount = big ? 30 : 8;
    ps->startLifetime = big ? 0.6f : 0.25f;
    // Speed times lifetime sets how far the sparks get: 4 times 0.6 is about 2.4 units for a large
    // hit, 2 times 0.25 about 0.5 for a small one.
    ps->startSpeed = big ? 4.0f : 2.0f;
    ps->startSize = big ? 0.25f : 0.08f;
    ps->startColor = TintOf(name);
    ps->endColor = {1, 1, 1, 0};
    ps->SetSortingLayerName("AboveWall");
    // One above the sprite's 10, so the sparks are drawn over it.
    ps->SetSortingOrder(11);
    return root;
}

engine::GameObject* BuildFlash(engine::World& world, NamePrefabPool key) {
    const std::string name(ToString(key));
    engine::GameObject* root = world.CreateObject(name);
    AddSprite(*root, "Sprites/Effects/" + name, {0.5f, 0.35f}, TintOf(name), "AboveWall", 12);
    return root;
}

engine::GameObject* BuildFlame(engine::World& world, NamePrefabPool key) {
    const std::string name(ToString(key));
    engine::GameObject* root = world.CreateObject(name);
    auto* flame = root->AddComponent<FlameThrowerBulletController>();

    engine::GameObject* fx = world.CreateObject("FlameParticle", &root->transform());
    fx->transform().SetLocalRotation(-90);  // particles fly along the up axis; the flame along right
    auto* ps = fx->AddComponent<engine::ParticleSystem>();
    ps->playOnAwake = false;
    ps->startLifetime = 0.45f;
    // 9 units a second for 0.45 s carries the particles about 4 units, which matches the length of
    // the hitbox below. Change the two together, or the flame will hurt where it is not seen.
    ps->startSpeed = 9;
    ps->startSize = 0.35f;
    ps->rateOverTime = 80;
    ps->spreadAngle = 20;
    ps->startColor = {1.0f, 0.75f, 0.2f, 1};
    ps->endColor = {0.9f, 0.2f, 0.05f, 0};
    ps->SetSortingLayerName("AboveWall");
    ps->SetSortingOrder(5);
    flame->flameThrowerParticle = ps;

    engine::GameObject* hitbox = world.CreateObject("FlameCollider", &root->transform());
    hitbox->SetLayer(Layer(world, "Bullet"));
    // The box is 4 long and centred 2 ahead, so it covers 0 to 4 units in front of the root.
    hitbox->transform().SetLocalPosition({2.0f, 0, 0});
    auto* box = hitbox->AddComponent<engine::BoxCollider>();
    box->SetSize({4.0f, 1.2f});
    box->SetIsTrigger(true);
    flame->flameTriggerDame = hitbox->AddComponent<TriggerDamageEnemyController>();
    // The damage area starts switched off, so a flame that has only been built hurts nobody; the
    // controller gets the object to switch.
    hitbox->SetActive(false);
    flame->colliderFlame = hitbox;

    // The sound sits on its own child and loops, so it can last as long as the flame does.
    engine::GameObject* sound = world.CreateObject("FlameAudio", &root->transform());
    CharacterAudioController* audio = AddAudio(*sound);
    audio->SetLoop(true);
    flame->flameAudioSource = audio;
    return root;
}

engine::GameObject* BuildChain(engine::World& world, NamePrefabPool key) {
    engine::GameObject* root = world.CreateObject(std::string(ToString(key)));
    root->SetLayer(Layer(world, "Bullet"));
    auto* edge = root->AddComponent<engine::EdgeCollider>();
    edge->SetIsTrigger(true);
    // The collider starts disabled, as does the chain itself at the end, so a beam waiting in the
    // pool touches nothing.
    edge->SetEnabled(false);
    auto* trigger = root->AddComponent<TriggerDamageEnemyController>();
    auto* chain = root->AddComponent<ChainLightning>();
    chain->edgeCollider = edge;
    chain->triggerDamageEnemyController = trigger;
    // These are template paths, not objects. Register adds both of them, and the chain depends on
    // their being there when it makes its lines.
    chain->lineRendererPrefab = std::string(kLightningLine);
    chain->lightRendererPrefab = std::string(kLightningLight);
    // Characters and walls go into separate masks, so the chain can tell them apart in its
    // queries.
    chain->characterLayerMask = MaskOf(world, "Character");
    chain->wallLayermask = MaskOf(world, "Wall");
    engine::GameObject* sound = world.CreateObject("LightningAudio", &root->transform());
    chain->characterAudioController = AddAudio(*sound);
    sound->SetActive(false);
    // Off until its owner fires: the owner enables it per firing.
    chain->SetEnabled(false);
    return root;
}

engine::GameObject* BuildMarker(engine::World& world, NamePrefabPool key) {
    const std::string name(ToString(key));
    engine::GameObject* root = world.CreateObject(name);
    AddSprite(*root, "Sprites/Effects/" + name, {0.5f, 0.5f}, {0.6f, 0.8f, 1.0f, 1}, "AboveWall", 20);
    return root;
}

engine::LineRenderer* AddLine(engine::GameObject& go, float width, engine::Color color, int order) {
    auto* line = go.AddComponent<engine::LineRenderer>();
    line->SetWidth(width);
    line->SetColor(color);
    line->SetSortingLayerName("AboveWall");
    line->SetSortingOrder(order);
    return line;
}

// A jagged or laser line with its end effect, which follows the line's last point.
engine::GameObject* BuildEndedLine(engine::World& world, const char* name, float width, engine::Color color,
                                   const char* endSprite, const char* lineSprite) {
    engine::GameObject* root = world.CreateObject(name);
    engine::LineRenderer* line = AddLine(*root, width, color, 30);
    // A null sprite leaves the line's material as it is; the lightning line uses that, while the
    // laser line passes a beam picture.
    if (lineSprite) line->sharedMaterial()->sprite = lineSprite;
    auto* follow = root->AddComponent<LightningRendererController>();
    follow->lineRender = line;
    // Both the follower and the end effect start off, so a new line shows no stray end before it
    // is put to use.
    follow->SetEnabled(false);
    engine::GameObject* end = world.CreateObject("End", &root->transform());
    // Order 31 puts the end effect above the line's 30.
    AddSprite(*end, endSprite, {0.5f, 0.5f}, color, "AboveWall", 31);
    end->SetActive(false);
    follow->endLightningBeamObject = end;
    return root;
}

// Sets how many copies are made in advance. Bullets and markers get the most, 6 each; flashes,
// flames and chains get 2. The starting value of 3 remains for a kind without a case.
Entry MakeEntry(NamePrefabPool key, Kind kind) {
    int count = 3;
    switch (kind) {
        case Kind::Bullet: count = 6; break;
        case Kind::Hit: count = 4; break;
        case Kind::Flash: count = 2; break;
        case Kind::Rocket: case Kind::Shuriken: count = 3; break;
        case Kind::Flame: case Kind::Chain: count = 2; break;
        case Kind::Marker: count = 6; break;
    }
    return {key, kind, count};
}

std::vector<Entry> Entries() {
    std::vector<Entry> out;
    // Walks the enum by number, which needs its values to run from 0 to kNamePrefabPoolCount - 1
    // without gaps.
    for (int v = 0; v < kNamePrefabPoolCount; ++v) {
        const auto key = static_cast<NamePrefabPool>(v);
        if (auto kind = KindOf(key)) out.push_back(MakeEntry(key, *kind));
    }
    return out;
}

}  // namespace

// Register and PoolEntries both form their paths here; a path built in another way could miss its
// template.
std::string PathOf(NamePrefabPool key) { return std::string(kPrefix) + std::string(ToString(key)); }

void Register(engine::Templates& templates) {
    for (const Entry& e : Entries()) {
        // The recipes run later, when the list from Entries is gone, so they capture this copy of
        // the key by value and not the entry by reference.
        const NamePrefabPool key = e.key;
        engine::Templates::Recipe recipe;
        switch (e.kind) {
            case Kind::Bullet: recipe = [key](engine::World& w) { return BuildBullet(w, key); }; break;
            case Kind::Rocket: recipe = [key](engine::World& w) { return BuildRocket(w, key); }; break;
            case Kind::Shuriken: recipe = [key](engine::World& w) { return BuildShuriken(w, key); }; break;
            case Kind::Hit: recipe = [key](engine::World& w) { return BuildHit(w, key); }; break;
            case Kind::Flash: recipe = [key](engine::World& w) { return BuildFlash(w, key); }; break;
            case Kind::Flame: recipe = [key](engine::World& w) { return BuildFlame(w, key); }; break;
            case Kind::Chain: recipe = [key](engine::World& w) { return BuildChain(w, key); }; break;
            case Kind::Marker: recipe = [key](engine::World& w) { return BuildMarker(w, key); }; break;
        }
        templates.Register(PathOf(key), std::move(recipe));
    }
    // These three have no pool key, so the loop above does not reach them and they are registered
    // by path.
    templates.Register(std::string(kLightningLine), [](engine::World& w) {
        return BuildEndedLine(w, "LightningLine", 0.06f, {0.7f, 0.85f, 1.0f, 1}, "Sprites/Effects/LightningEnd", nullptr);
    });
    templates.Register(std::string(kLightningLight), [](engine::World& w) {
        engine::GameObject* go = w.CreateObject("LightningLight");
        // Wide, mostly transparent and at order 29, so it lies as a glow behind the thin lightning
        // line at 30.
        AddLine(*go, 0.3f, {0.5f, 0.7f, 1.0f, 0.35f}, 29);
        return go;
    });
    templates.Register(std::string(kLaserLine), [](engine::World& w) {
        return BuildEndedLine(w, "LaserLine", 0.15f, {1.0f, 0.3f, 0.3f, 1}, "Sprites/Effects/LaserEnd",
                              "Sprites/Effects/LaserBeam");
    });
}

std::vector<PoolingInfo> PoolEntries() {
    std::vector<PoolingInfo> out;
    // TwoPistolBullet0, for example, gives the label "TwoPistolBullet0 shots", its PathOf path and
    // a count of 6.
    for (const Entry& e : Entries())
        out.push_back({std::string(ToString(e.key)) + " shots", e.key, PathOf(e.key), e.count});
    return out;
}

}  // namespace ShotTemplates
