// One battle frame of the squad's own work: 10 squad members from their
// templates in a walled arena with inner walls, each searching every frame
// for the nearest of 40 moving stand-in zombies it can see (circle query,
// one wall ray per candidate), walking as path-finding bots to the follow
// point under the path agents' default per-frame budget, while the battle
// state moves the follow point and the lock-on every physics step.
// Run with and without inner walls between the squad and the zombies.
//
// Frames are 1/60 s and physics steps 0.02 s. The figure is the engine's
// whole step (members' Tick and PhysicsTick, path searches, physics,
// skeletons, health bars); besides the mean it reports the median and the
// worst frame and the most path searches in one frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "battle/ZombieModeManager.h"
#include "bench/BenchFolder.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/pathfinding/PathfindingSystem.h"
#include "engine/physics/PhysicsBody.h"
#include "framework/core/EventDispatcher.h"
#include "support/SquadArena.h"

namespace {

// A stand-in zombie's walk: a slow circle of its own, so the nearest target
// of each member changes now and then.
class Circler : public engine::Component {
public:
    float radius = 2, speed = 0.6f, phase = 0;
    void PhysicsTick() override {
        if (!body) body = GetComponent<engine::PhysicsBody>();
        const double t = engine::Engine::Current().clock().fixedTime();
        const float a = phase + static_cast<float>(t) * speed;
        body->SetVelocity(engine::Vec2{-std::sin(a), std::cos(a)} * (radius * speed));
    }
    engine::PhysicsBody* body = nullptr;
};

struct SquadFrame {
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<squadarena::SquadArena> arena;
    ZombieModeManager* battle = nullptr;

    explicit SquadFrame(bool innerWalls) {
        engine::Log::SetEnabled(false);
        engine::Random::Seed(99);
        const auto root = benchsupport::BenchFolder("squadgame-bench-squad", true);
        engine = std::make_unique<engine::Engine>(
            engine::EngineOptions{root / "data", std::filesystem::path(SQUADGAME_SOURCE_DIR) / "assets"});
        squadarena::ArenaOptions options;
        options.size = {40, 30};
        arena = std::make_unique<squadarena::SquadArena>(*engine, options);
        // The agents' own budget, not the tests' unlimited one.
        auto& paths = engine::PathfindingSystem::Of(*engine);
        paths.SetTimeBudget(0.002);
        paths.SetRequestsPerFrame(5);
        if (innerWalls) {
            // Walls across the sight lines: most members see most zombies
            // only past them, the worst case for the sight rays.
            for (float x : {-8.0f, 8.0f}) arena->AddWall({x, 4}, {1, 10});
            arena->AddWall({0, -6}, {12, 1});
        }

        battle = engine->world().CreateObject("Battle")->AddComponent<ZombieModeManager>();
        battle->SetCentralPosCharacter(arena->followPoint);
        for (int i = 0; i < 10; ++i) {
            const auto kind = static_cast<CharacterNameType>(i);
            auto* member = arena->SpawnMember(kind, {-15.0f + 3.0f * static_cast<float>(i), -10}, false);
            battle->AddPlayerToList(member);
        }
        for (int i = 0; i < 40; ++i) {
            const float x = -18.0f + 36.0f * static_cast<float>(i % 10) / 9.0f;
            const float y = -2.0f + 4.0f * static_cast<float>(i / 10);
            auto* zombie = arena->SpawnZombie({x, y}, true);
            auto* body = zombie->gameObject().AddComponent<engine::PhysicsBody>();
            body->SetBodyType(engine::BodyType::Kinematic);
            auto* walk = zombie->gameObject().AddComponent<Circler>();
            walk->phase = static_cast<float>(i);
        }
        arena->Frames(2);
        battle->PlayGame();
        for (int i = 0; i < 120; ++i) arena->Frames(1);  // first paths, first targets
    }
    void Regroup(float x) {
        battle->SetStartPosCentral(x, -10);
        for (const auto& m : battle->listPlayerAlive)
            if (m) m->SetBot(false);
    }
    ~SquadFrame() {
        arena.reset();
        engine.reset();
        EventDispatcher::ClearAllListener();
    }
};

void BM_SquadFrame(benchmark::State& state) {
    SquadFrame frame(state.range(0) != 0);
    auto& paths = engine::PathfindingSystem::Of(*frame.engine);
    std::vector<double> frames;
    frames.reserve(1 << 16);
    uint64_t searches = paths.searches(), maxSearches = 0;
    int frameIndex = 0;
    for (auto _ : state) {
        // Once a second the squad is sent on to the other side, as when the
        // player lets go of the joystick there: every member turns bot
        // again and asks for a path in the same frame.
        if (++frameIndex % 60 == 0) frame.Regroup((frameIndex / 60) % 2 == 0 ? -6.0f : 6.0f);
        const auto t0 = std::chrono::steady_clock::now();
        frame.engine->step(1.0f / 60);
        const auto t1 = std::chrono::steady_clock::now();
        frames.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        maxSearches = std::max(maxSearches, paths.searches() - searches);
        searches = paths.searches();
    }
    std::sort(frames.begin(), frames.end());
    if (!frames.empty()) {
        state.counters["median_us"] = frames[frames.size() / 2];
        state.counters["worst_us"] = frames.back();
    }
    state.counters["searches_max"] = static_cast<double>(maxSearches);
    int targeting = 0;
    for (const auto& m : frame.battle->listPlayerAlive)
        if (m && m->HaveZombieTarget()) ++targeting;
    state.counters["members_with_target"] = targeting;
}
// Argument 1: inner walls between the squad and the zombies; 0: open room.
BENCHMARK(BM_SquadFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

}  // namespace
