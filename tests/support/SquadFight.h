#pragma once
// A whole real fight in the headless arena, shared by the fight benchmark
// and the long-fight test: 10 squad members with their real weapon classes
// firing at will, N real zombies of the chasing kinds plus one boss, all
// from their pools, with the game's path-finding budget. A zombie that dies
// is replaced by a fresh one from its pool along the far wall, so N stay
// alive; every death runs its whole road (blood, coins, body parts,
// achievements, the report to its room). The members' health is raised out
// of reach so the fight never ends.
//
//   squadfight::SquadFight fight(20);   // set up and 3 s into the fight
//   fight.engine->step(1.0f / 60);
//   fight.InFlight(); fight.Alive(); fight.deaths;
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <memory>
#include <vector>

#include "battle/PickupTemplates.h"
#include "battle/ZombieModeManager.h"
#include "combat/BossTemplates.h"
#include "combat/BulletBase.h"
#include "combat/DroneTemplates.h"
#include "combat/ShotTemplates.h"
#include "combat/WeaponClasses.h"
#include "combat/ZombieBase.h"
#include "combat/ZombieRoom.h"
#include "combat/ZombieTemplates.h"
#include "data/GameData.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/pathfinding/PathfindingSystem.h"
#include "framework/core/EventDispatcher.h"
#include "framework/pool/PoolingManager.h"
#include "framework/save/SaveGameManager.h"
#include "support/SquadArena.h"

namespace squadfight {

// The chasing kinds that fight in melee.
inline constexpr NamePrefabPool kKinds[] = {NamePrefabPool::ZombieNormal, NamePrefabPool::ZombieSpeed,
                                            NamePrefabPool::ZombieTank, NamePrefabPool::ZombieJump,
                                            NamePrefabPool::ZombieItem};

struct SquadFight : ZombieRoom {
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<squadarena::SquadArena> arena;
    PoolingManager* pools = nullptr;
    ZombieModeManager* battle = nullptr;
    std::vector<CharacterZombieBase*> members;
    int deaths = 0;
    int next = 0;
    // False: the zombies spawned from now on drop no coins (the squad here
    // never walks over the coins it is dropped, so they pile up).
    bool dropCoins = true;

    // `dataRoot`: a fresh folder for the engine's data.
    SquadFight(int zombies, const std::filesystem::path& dataRoot, float warmUpDt = 1.0f / 60) {
        engine::Random::Seed(7);
        engine = std::make_unique<engine::Engine>(
            engine::EngineOptions{dataRoot / "data", std::filesystem::path(SQUADGAME_SOURCE_DIR) / "assets"});
        SaveGameManager::I().mMandatory.clear();
        engine::World& world = engine->world();
        world.CreateObject("GameData")->AddComponent<GameData>()->LoadConfigAssets();

        squadarena::ArenaOptions options;
        options.size = {40, 30};
        options.registerStandInWeapons = false;
        arena = std::make_unique<squadarena::SquadArena>(*engine, options);
        auto& paths = engine::PathfindingSystem::Of(*engine);
        paths.SetTimeBudget(0.002);  // the game's budget, not the tests' unlimited one
        paths.SetRequestsPerFrame(5);

        WeaponClasses::RegisterWeaponClasses();
        auto& templates = engine->templates();
        ShotTemplates::Register(templates);
        DroneTemplates::Register(templates);
        ZombieTemplates::Register(templates);
        BossTemplates::Register(templates);
        PickupTemplates::Register(templates);
        pools = world.CreateObject("PoolingManager")->AddComponent<PoolingManager>();
        for (auto&& entries : {PickupTemplates::PoolEntries(), ShotTemplates::PoolEntries(),
                               ZombieTemplates::PoolEntries(), BossTemplates::PoolEntries()})
            pools->gameObjectPoolingInfo.insert(pools->gameObjectPoolingInfo.end(), entries.begin(), entries.end());
        pools->StartSpawnObject();

        battle = world.CreateObject("Battle")->AddComponent<ZombieModeManager>();
        battle->SetCentralPosCharacter(arena->followPoint);
        for (int i = 0; i < 10; ++i) {
            auto* member = arena->SpawnWeaponMember(static_cast<CharacterNameType>(i),
                                                    {-4.5f + static_cast<float>(i), -12}, false);
            if (!member) continue;
            battle->AddPlayerToList(member);
            members.push_back(member);
        }
        arena->Frames(2);
        battle->PlayGame();
        battle->SetShoot(true);
        // The squad holds out: a lost battle would send the zombies home.
        for (CharacterZombieBase* m : members) m->SetMaxHealth(int64_t{1} << 40);
        for (int i = 0; i < zombies; ++i) SpawnOne();
        if (engine::GameObject* boss = pools->GetObject(NamePrefabPool::Boss1, engine::Vec3{0, 10, 0}))
            if (auto* z = boss->GetComponent<ZombieBase>()) z->SpawInRoom(this, 1, false, false, 0);
        arena->Seconds(3.0, warmUpDt);  // spawns, first paths, the first volleys
        deaths = 0;
    }
    ~SquadFight() override {
        arena.reset();
        engine.reset();
        EventDispatcher::ClearAllListener();
        WeaponClasses::UnregisterWeaponClasses();
        ZombieTemplates::SetAxitFireFactory(nullptr);
        SaveGameManager::I().mMandatory.clear();
    }
    SquadFight(const SquadFight&) = delete;
    SquadFight& operator=(const SquadFight&) = delete;

    // A fresh zombie along the far wall, level 1 stats.
    void SpawnOne() {
        const NamePrefabPool key = kKinds[next % std::size(kKinds)];
        const float x = -18.0f + 36.0f * static_cast<float>(next % 37) / 36.0f;
        ++next;
        if (engine::GameObject* go = pools->GetObject(key, engine::Vec3{x, 12, 0}))
            if (auto* z = go->GetComponent<ZombieBase>()) {
                z->SpawInRoom(this, 1, false, false, 0);
                if (!dropCoins) z->info.coinPercentage = 0;
            }
    }
    void RespawZombie(ZombieBase*, int) override {
        ++deaths;
        SpawnOne();
    }
    void RemoveBossInList(ZombieBase*) override { ++deaths; }

    // The active projectiles.
    std::vector<BulletBase*> Projectiles() const {
        std::vector<BulletBase*> out;
        for (const ParrentPoolInfo& pool : pools->listParrentPool)
            for (const auto& ref : pool.listObjectPool)
                if (ref && ref->activeInHierarchy())
                    if (auto* b = ref->GetComponent<BulletBase>()) out.push_back(b);
        return out;
    }
    int InFlight() const { return static_cast<int>(Projectiles().size()); }
    // Zombies alive: not on the death road, not still rising from the pool.
    int Alive() const {
        int n = 0;
        for (const ParrentPoolInfo& pool : pools->listParrentPool)
            for (const auto& ref : pool.listObjectPool)
                if (ref && ref->activeInHierarchy())
                    if (auto* z = ref->GetComponent<ZombieBase>(); z && !z->isDead) ++n;
        return n;
    }
};

}  // namespace squadfight
