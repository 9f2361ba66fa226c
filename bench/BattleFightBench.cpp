// The worst-case battle frame of real fighting: 10 squad members with their
// real weapon classes firing at will (rockets, pellets, shurikens, the
// flame, the witch's chain lightning), N real zombies of the ordinary kinds
// chasing them over the arena's path graph plus one boss, all from their
// pools. A zombie that dies is replaced by a fresh one from its pool at the
// far side of the room, so N stay alive; every death runs its whole road
// (blood, coins, body parts, achievements, the report to its room). The
// members' health is raised out of reach so the fight never ends.
//
// Frames are 1/60 s and physics steps 0.02 s. The figure is the engine's
// whole step. Besides the mean it reports the median and the worst frame,
// the projectiles in flight and the zombies alive at the end (a zombie on
// its 7 s death road, or taken from its pool and still rising, is not
// counted), and the deaths
// per second of simulated time. Argument: N = 20, 50, 100, 200, to show how
// the cost grows with the crowd.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "battle/PickupTemplates.h"
#include "battle/ZombieModeManager.h"
#include "bench/BenchFolder.h"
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
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/pathfinding/PathfindingSystem.h"
#include "framework/core/EventDispatcher.h"
#include "framework/pool/PoolingManager.h"
#include "framework/save/SaveGameManager.h"
#include "support/SquadArena.h"

namespace {

// The chasing kinds that fight in melee.
constexpr NamePrefabPool kKinds[] = {NamePrefabPool::ZombieNormal, NamePrefabPool::ZombieSpeed,
                                     NamePrefabPool::ZombieTank, NamePrefabPool::ZombieJump,
                                     NamePrefabPool::ZombieItem};

struct Fight : ZombieRoom {
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<squadarena::SquadArena> arena;
    PoolingManager* pools = nullptr;
    ZombieModeManager* battle = nullptr;
    std::vector<CharacterZombieBase*> members;
    int deaths = 0;
    int next = 0;

    explicit Fight(int zombies) {
        engine::Log::SetEnabled(getenv("FIGHT_LOG") != nullptr);
        engine::Random::Seed(7);
        const auto root = benchsupport::BenchFolder("squadgame-bench-fight", true);
        engine = std::make_unique<engine::Engine>(
            engine::EngineOptions{root / "data", std::filesystem::path(SQUADGAME_SOURCE_DIR) / "assets"});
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
        for (int i = 0; i < 180; ++i) arena->Frames(1);  // spawns, first paths, the first volleys
        deaths = 0;
    }
    ~Fight() override {
        arena.reset();
        engine.reset();
        EventDispatcher::ClearAllListener();
        WeaponClasses::UnregisterWeaponClasses();
        SaveGameManager::I().mMandatory.clear();
    }

    // A fresh zombie along the far wall, level 1 stats.
    void SpawnOne() {
        const NamePrefabPool key = kKinds[next % std::size(kKinds)];
        const float x = -18.0f + 36.0f * static_cast<float>(next % 37) / 36.0f;
        ++next;
        if (engine::GameObject* go = pools->GetObject(key, engine::Vec3{x, 12, 0}))
            if (auto* z = go->GetComponent<ZombieBase>()) z->SpawInRoom(this, 1, false, false, 0);
    }
    void RespawZombie(ZombieBase*, int) override {
        ++deaths;
        SpawnOne();
    }
    void RemoveBossInList(ZombieBase*) override { ++deaths; }

    int InFlight() const {
        int n = 0;
        for (const ParrentPoolInfo& pool : pools->listParrentPool)
            for (const auto& ref : pool.listObjectPool)
                if (ref && ref->activeInHierarchy() && ref->GetComponent<BulletBase>()) ++n;
        return n;
    }
    int Alive() const {
        int n = 0;
        for (const ParrentPoolInfo& pool : pools->listParrentPool)
            for (const auto& ref : pool.listObjectPool)
                if (ref && ref->activeInHierarchy())
                    if (auto* z = ref->GetComponent<ZombieBase>(); z && !z->isDead) ++n;
        return n;
    }
};

void BM_BattleFight(benchmark::State& state) {
    Fight fight(static_cast<int>(state.range(0)));
    std::vector<double> frames;
    frames.reserve(1 << 16);
    int maxInFlight = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        fight.engine->step(1.0f / 60);
        const auto t1 = std::chrono::steady_clock::now();
        frames.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        if (frames.size() % 30 == 0) maxInFlight = std::max(maxInFlight, fight.InFlight());
    }
    std::sort(frames.begin(), frames.end());
    if (!frames.empty()) {
        state.counters["median_us"] = frames[frames.size() / 2];
        state.counters["worst_us"] = frames.back();
        state.counters["deaths_per_s"] = fight.deaths / (static_cast<double>(frames.size()) / 60.0);
    }
    state.counters["in_flight_max"] = maxInFlight;
    state.counters["alive_end"] = fight.Alive();
}
BENCHMARK(BM_BattleFight)->Arg(20)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

}  // namespace
