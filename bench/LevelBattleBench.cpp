// A whole headless battle of a mid-game level, played by the built-in
// driver on the real play scene with every hero owned and upgraded: the
// game as `./run --headless --autoplay` runs it. Reported as simulated seconds per wall second ("sim_per_wall";
// the target is at least 30x real time) and the battle's simulated length.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "AutoplayDriver.h"
#include "BenchFolder.h"
#include "GameScenes.h"
#include "battle/ZombieModeManager.h"
#include "data/GameConfiguration.h"
#include "data/GameData.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "framework/flow/SceneLoadManager.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr double kMaxBattleSeconds = 600;
constexpr int kHeroLevel = 20;

bool Playing() { return ZombieModeManager::Exists() && ZombieModeManager::Instance()->isPlayGame; }
bool Over() {
    return ZombieModeManager::Exists() && (ZombieModeManager::Instance()->isWin || ZombieModeManager::Instance()->isLose);
}

void RunFor(engine::Engine& engine, double seconds, bool (*until)()) {
    const auto frames = static_cast<long>(seconds / kDt);
    for (long i = 0; i < frames && !until(); ++i) engine.step(kDt);
}

void BM_AutoplayLevelBattle(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    engine::Log::SetEnabled(std::getenv("BENCH_LOG") != nullptr);
    double simulated = 0;
    double wall = 0;
    int won = 0;
    for (auto _ : state) {
        const auto folder = benchsupport::BenchFolder("squadgame-bench-level", true);
        engine::Engine engine({folder / "data", std::string(SQUADGAME_SOURCE_DIR) + "/assets"});
        RegisterGameScenes(engine);
        engine.scenes().LoadScene("Spl");
        // Through the splash to the home content, then a squad of every
        // hero at the level under test.
        RunFor(engine, 30, [] { return GameData::I() && SceneLoadManager::Exists() && !SceneLoadManager::Instance()->isLoading && ZombieModeManager::Exists(); });
        GameData* data = GameData::I();
        if (!data) {
            state.SkipWithError("no progress owner");
            return;
        }
        for (int id : GameConfiguration::listIDCharacter) {
            data->SetCharacterAvailable(id);
            data->UnlockCharacter(id);
            // Upgraded as a player reaching this level would have them.
            CharacterData upgraded;
            upgraded.id = id;
            upgraded.level = kHeroLevel;
            data->SetCharacterData(upgraded);
        }
        data->SetLevelUnlocked(level - 1);
        data->SetCurrentLevel(level - 1);
        AutoplayDriver driver(engine);
        SceneLoadManager::Instance()->LoadSceneHome();
        RunFor(engine, 30, [] { return Playing(); });
        const double start = engine.clock().time();
        const auto wallStart = std::chrono::steady_clock::now();
        RunFor(engine, kMaxBattleSeconds, Over);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        simulated += engine.clock().time() - start;
        won += ZombieModeManager::Exists() && ZombieModeManager::Instance()->isWin;
    }
    engine::Log::SetEnabled(true);
    state.counters["sim_per_wall"] = wall > 0 ? simulated / wall : 0;
    state.counters["battle_s"] = simulated / static_cast<double>(state.iterations());
    state.counters["won"] = won;
}

}  // namespace

BENCHMARK(BM_AutoplayLevelBattle)->Arg(50)->Unit(benchmark::kSecond)->Iterations(1);
