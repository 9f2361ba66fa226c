/*
 * Builds the level's pickups in code and offers them as templates and pools. A recipe calls
 * BuildParts for the root, trigger and shadow, adds the sprites, then has Wire attach the pickup's
 * component and hand it those parts. Keys, Register and PoolEntries read the one table in Entries,
 * so a row added there reaches all three.
 */
#include "battle/PickupTemplates.h"

#include <functional>

#include "battle/AxitFireController.h"
#include "battle/BigCoinIngameController.h"
#include "battle/BlackHoleIngameController.h"
#include "battle/BuffHealthItemController.h"
#include "battle/BuffSpeedItemController.h"
#include "battle/CoinIngameController.h"
#include "battle/FreezeAreaIngameController.h"
#include "battle/HealIngameController.h"
#include "battle/RocketRainIngameController.h"
#include "battle/ShieldIngameController.h"
#include "battle/ShockwareIngameController.h"
#include "battle/SmallCoinIngameController.h"
#include "battle/PooledTemplateTable.h"
#include "combat/ZombieTemplates.h"
#include "engine/GameObject.h"
#include "engine/Templates.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"

namespace PickupTemplates {
namespace {

// TemplatePath, Register and PoolEntries must share this prefix; otherwise the pools would name
// paths under which no recipe is registered.
constexpr const char* kFolder = "Prefabs/Pool/Pickups/";

// All parts of a pickup share one sorting layer, so `order` alone stacks them: ring -2, shadow -1,
// pickup 0, value text 2.
engine::SpriteRenderer* AddSprite(engine::GameObject& go, const char* sprite, engine::Vec2 size, int order) {
    auto* renderer = go.AddComponent<engine::SpriteRenderer>();
    renderer->SetSprite(sprite);
    renderer->SetSize(size);
    renderer->SetSortingLayerName(ItemIngameControllerBase::kLayerInLevel);
    renderer->SetSortingOrder(order);
    return renderer;
}

// The parts every pickup has: the trigger on the layer "Item", the shadow
// and, when asked, the value text (hidden until collection).
struct Parts {
    engine::GameObject* root = nullptr;
    engine::BoxCollider* collider = nullptr;
    engine::GameObject* shadow = nullptr;
    // Stays null for pickups built without text; Wire tests for that.
    engine::WorldText* text = nullptr;
};

Parts BuildParts(engine::World& world, NamePrefabPool key, float size, bool withText) {
    Parts p;
    p.root = world.CreateObject(std::string(EnumName(key)));
    const int itemLayer = engine::PhysicsWorld::Of(world.engine()).layers().NameToLayer("Item");
    // A negative index is not applied; the root then keeps the layer it was created with.
    if (itemLayer >= 0) p.root->SetLayer(itemLayer);
    p.collider = p.root->AddComponent<engine::BoxCollider>();
    p.collider->SetIsTrigger(true);
    p.collider->SetSize({size, size});
    p.shadow = world.CreateObject("Shadow", &p.root->transform());
    // The shadow is centred on the lower edge of the box: at size 0.4 it sits at y -0.2 and is 0.4
    // wide and 0.14 high.
    p.shadow->transform().SetLocalPosition({0, -size * 0.5f, 0});
    AddSprite(*p.shadow, "Shadow", {size, size * 0.35f}, -1);
    if (withText) {
        engine::GameObject* textObj = world.CreateObject("ValueText", &p.root->transform());
        // The text floats 0.3 above the upper edge of the box, at y 0.5 for size 0.4 and y 0.7 for
        // size 0.8.
        textObj->transform().SetLocalPosition({0, size * 0.5f + 0.3f, 0});
        p.text = textObj->AddComponent<engine::WorldText>();
        p.text->characterSize = 0.4f;
        p.text->SetColor({1, 0.9f, 0.2f, 1});
        p.text->SetSortingLayerName(ItemIngameControllerBase::kLayerInLevel);
        p.text->SetSortingOrder(2);
        textObj->SetActive(false);
    }
    return p;
}

// Adds the component to the root and gives it the parts it works on. The text is tested at run
// time, so T must have a valueText member even for kinds built without one.
template <class T>
T* Wire(const Parts& p) {
    T* pickup = p.root->AddComponent<T>();
    pickup->myCollider = p.collider;
    pickup->shadowFakeObj = p.shadow;
    if (p.text) pickup->valueText = p.text;
    return pickup;
}

// Serves both coin keys. The key only names the root object; the item type is Coin for either, so
// the type does not tell a boss's coin from a common one.
engine::GameObject* BuildCoin(engine::World& world, NamePrefabPool key) {
    Parts p = BuildParts(world, key, 0.4f, true);
    engine::SpriteRenderer* sprite = AddSprite(*p.root, "Sprites/Items/Coin", {0.4f, 0.4f}, 0);
    auto* coin = Wire<CoinIngameController>(p);
    coin->itemIngameType = ItemIngameType::Coin;
    coin->spriteRender = sprite;
    return p.root;
}

// The ring is twice as wide as the coin, 1 unit for a coin of 0.5, and lies under its shadow. It
// is a child object of its own so that it can be switched off while the coin stays visible; T must
// have displayRangeObj to receive it.
template <class T>
engine::GameObject* BuildRingCoin(engine::World& world, NamePrefabPool key, ItemIngameType type, float size) {
    Parts p = BuildParts(world, key, size, true);
    engine::GameObject* ring = world.CreateObject("DisplayRange", &p.root->transform());
    AddSprite(*ring, "Sprites/Items/CoinRange", {size * 2, size * 2}, -2);
    engine::SpriteRenderer* sprite = AddSprite(*p.root, "Sprites/Items/Coin", {size, size}, 0);
    auto* coin = Wire<T>(p);
    coin->itemIngameType = type;
    coin->spriteRender = sprite;
    coin->displayRangeObj = ring;
    return p.root;
}

// The sprite is not handed to the component, so T needs no spriteRender member, unlike the kinds
// made by BuildItem.
template <class T>
engine::GameObject* BuildBuff(engine::World& world, NamePrefabPool key, ItemIngameType type, const char* sprite) {
    Parts p = BuildParts(world, key, 0.6f, false);
    AddSprite(*p.root, sprite, {0.6f, 0.6f}, 0);
    Wire<T>(p)->itemIngameType = type;
    return p.root;
}

// Differs from BuildBuff in two ways: the value text is built, and the component gets the
// renderer.
template <class T>
engine::GameObject* BuildItem(engine::World& world, NamePrefabPool key, ItemIngameType type, const char* sprite) {
    Parts p = BuildParts(world, key, 0.6f, true);
    engine::SpriteRenderer* renderer = AddSprite(*p.root, sprite, {0.6f, 0.6f}, 0);
    auto* item = Wire<T>(p);
    item->itemIngameType = type;
    item->spriteRender = renderer;
    return p.root;
}

using Entry = PooledTemplateRow;

// Each row names its key twice: the first picks the path and the pool, the one inside the recipe
// names the built object. Keep them equal when copying a row. The row order is also the order of
// Keys and PoolEntries.
const std::vector<Entry>& Entries() {
    using K = NamePrefabPool;
    using T = ItemIngameType;
    static const std::vector<Entry> entries = {
        {K::CoinIngame, 10, [](engine::World& w) { return BuildCoin(w, K::CoinIngame); }},
        {K::BossCoinIngame, 10, [](engine::World& w) { return BuildCoin(w, K::BossCoinIngame); }},
        {K::SmallCoin, 10,
         [](engine::World& w) { return BuildRingCoin<SmallCoinIngameController>(w, K::SmallCoin, T::SmallCoin, 0.5f); }},
        {K::BigCoin, 1,
         [](engine::World& w) { return BuildRingCoin<BigCoinIngameController>(w, K::BigCoin, T::BigCoin, 0.8f); }},
        {K::BuffHealthItem, 4,
         [](engine::World& w) {
             return BuildBuff<BuffHealthItemController>(w, K::BuffHealthItem, T::BuffHeal, "Sprites/Items/BuffHeal");
         }},
        {K::BuffSpeedItem, 4,
         [](engine::World& w) {
             return BuildBuff<BuffSpeedItemController>(w, K::BuffSpeedItem, T::BuffSpeed, "Sprites/Items/BuffSpeed");
         }},
        {K::HealIngame, 2,
         [](engine::World& w) { return BuildItem<HealIngameController>(w, K::HealIngame, T::Heal, "Sprites/Items/Heal"); }},
        {K::ShockwareIngame, 2,
         [](engine::World& w) {
             return BuildItem<ShockwareIngameController>(w, K::ShockwareIngame, T::Shockware, "Sprites/Items/Shockware");
         }},
        {K::RocketRainIngame, 2,
         [](engine::World& w) {
             return BuildItem<RocketRainIngameController>(w, K::RocketRainIngame, T::RocketRain,
                                                          "Sprites/Items/RocketRain");
         }},
        {K::ShieldIngame, 2,
         [](engine::World& w) {
             return BuildItem<ShieldIngameController>(w, K::ShieldIngame, T::Shield, "Sprites/Items/Shield");
         }},
        {K::BlackHoleIngame, 2,
         [](engine::World& w) {
             return BuildItem<BlackHoleIngameController>(w, K::BlackHoleIngame, T::BlackHole, "Sprites/Items/BlackHole");
         }},
        {K::FreezeAreaIngame, 2,
         [](engine::World& w) {
             return BuildItem<FreezeAreaIngameController>(w, K::FreezeAreaIngame, T::FreezeArea,
                                                          "Sprites/Items/FreezeArea");
         }},
    };
    return entries;
}

}  // namespace

std::string TemplatePath(NamePrefabPool key) { return PooledTemplateTable::PathOf(kFolder, key); }

const std::vector<NamePrefabPool>& Keys() {
    // Built on the first call and kept, so the returned reference stays valid between calls.
    static const std::vector<NamePrefabPool> keys = PooledTemplateTable::KeysOf(Entries());
    return keys;
}

void Register(engine::Templates& templates) {
    // Only stores the recipes under their paths; PoolEntries must be added to the scene separately
    // for pools to exist.
    PooledTemplateTable::RegisterAll(templates, kFolder, Entries());
    // The acid zombie's flasks land as the level's acid pools.
    ZombieTemplates::SetAxitFireFactory(AxitFireController::Build);
}

// A new list on each call, which the caller may extend. The first row gives the name "CoinIngame
// pickups", the path "Prefabs/Pool/Pickups/CoinIngame" and a count of 10.
std::vector<PoolingInfo> PoolEntries() { return PooledTemplateTable::PoolsOf(kFolder, "pickups", Entries()); }

}  // namespace PickupTemplates
