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
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/BenchFolder.h"
#include "engine/DelayedCalls.h"
#include "engine/Log.h"
#include "engine/SequenceScheduler.h"
#include "engine/Tween.h"
#include "engine/physics/PhysicsWorld.h"
#include "framework/core/EventDispatcher.h"
#include "framework/pool/PoolingManager.h"
#include "support/SquadFight.h"

namespace {

// Log lines only with FIGHT_LOG set; the fight is the shared one.
int Quiet(int zombies) {
    engine::Log::SetEnabled(getenv("FIGHT_LOG") != nullptr);
    return zombies;
}

struct Fight : squadfight::SquadFight {
    explicit Fight(int zombies)
        : SquadFight(Quiet(zombies), benchsupport::BenchFolder("squadgame-bench-fight", true)) {}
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

// What a long fight could pile up: objects, timed sequences, tweens,
// delayed calls, physics bodies, bus listeners and pooled instances.
struct Census {
    size_t objects, sequences, tweens, calls, bodies, listeners, pooled;
};
Census Count(Fight& fight) {
    engine::Engine& e = *fight.engine;
    size_t listeners = 0;
    for (int id = 0; id < kEventIDCount; ++id)
        listeners += static_cast<size_t>(EventDispatcher::ListenerCount(static_cast<EventID>(id)));
    size_t pooled = 0;
    for (const ParrentPoolInfo& pool : fight.pools->listParrentPool) pooled += pool.listObjectPool.size();
    return {e.world().ObjectCount(), e.sequences().Size(), static_cast<size_t>(e.tweens().CountActive()),
            engine::DelayedCalls::Of(e).size(), engine::PhysicsWorld::Of(e).bodyCount(), listeners, pooled};
}

// The long fight: 20 zombies for `range(0)` simulated seconds in one run;
// `range(1)` 0 drops no coins. The medians of the first and of the last
// minute show whether a frame grows dearer as the fight goes on; with
// FIGHT_TRACE set a census is printed every 50 s. The squad never walks, so
// every coin dropped stays in the level: with coins the frame grows with
// them, without it stays flat.
void BM_BattleFightLong(benchmark::State& state) {
    const int seconds = static_cast<int>(state.range(0));
    for (auto _ : state) {
        Fight fight(20);
        fight.dropCoins = state.range(1) != 0;
        const bool trace = getenv("FIGHT_TRACE") != nullptr;
        const int frames = seconds * 60;
        std::vector<double> first, last;
        for (int f = 0; f < frames; ++f) {
            const auto t0 = std::chrono::steady_clock::now();
            fight.engine->step(1.0f / 60);
            const double us =
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
            if (f < 3600) first.push_back(us);
            if (f >= frames - 3600) last.push_back(us);
            if (trace && f % 3000 == 0) {
                const Census c = Count(fight);
                std::fprintf(stderr,
                             "t=%4ds objects=%zu sequences=%zu tweens=%zu calls=%zu bodies=%zu listeners=%zu "
                             "pooled=%zu\n",
                             f / 60, c.objects, c.sequences, c.tweens, c.calls, c.bodies, c.listeners, c.pooled);
            }
        }
        std::sort(first.begin(), first.end());
        std::sort(last.begin(), last.end());
        state.counters["first_min_median_us"] = first[first.size() / 2];
        state.counters["last_min_median_us"] = last[last.size() / 2];
        const Census c = Count(fight);
        state.counters["objects_end"] = static_cast<double>(c.objects);
        state.counters["sequences_end"] = static_cast<double>(c.sequences);
        state.counters["pooled_end"] = static_cast<double>(c.pooled);
        state.counters["deaths"] = fight.deaths;
    }
}
BENCHMARK(BM_BattleFightLong)
    ->Args({180, 1})
    ->Args({500, 1})
    ->Args({500, 0})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
