// One frame of the loop with 1,000 busy components, and one post to ten
// listeners: the engine's own share of a 16 ms frame.
#include <benchmark/benchmark.h>

#include "bench/BenchFolder.h"

#include <filesystem>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "framework/core/EventDispatcher.h"

namespace {

using benchsupport::BenchFolder;

// Gives each frame an update, a late update, a running tween and a waiting sequence to serve for
// each instance.
class Busy : public engine::Component {
public:
    float acc = 0;
    int events = 0;
    void OnFirstFrame() override {
        StartSequence("Pulse", Pulse());
        engine::Engine::Current()
            .tweens()
            .Move(transform(), {10, 5, 0}, 2.0f)
            ->SetLoops(-1, engine::LoopType::Yoyo);
    }
    void Tick() override { acc += engine::Engine::Current().clock().deltaTime(); }
    // The decay keeps acc bounded however many frames run. With 1/60 s added a frame, the Tick
    // share levels off near 16.65, where the 0.1% loss equals the gain.
    void LateTick() override { acc *= 0.999f; }
    void OnEvent(engine::Component*, const std::any&) { ++events; }

private:
    // Endless by design: the co_await hands control back on each pass, and without it the first
    // resume would never return.
    engine::Sequence Pulse() {
        for (;;) {
            co_await engine::Wait::Seconds(0.25);
            acc += 1;
        }
    }
};

void BM_Frame1000Components(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::Engine eng({BenchFolder() / "data", BenchFolder() / "assets"});
    for (int i = 0; i < 1000; ++i) eng.world().CreateObject("Busy")->AddComponent<Busy>();
    // Lets OnFirstFrame start the sequences and tweens before timing begins.
    for (int i = 0; i < 5; ++i) eng.step(1.0f / 60);
    for (auto _ : state) eng.step(1.0f / 60);
}
BENCHMARK(BM_Frame1000Components)->Unit(benchmark::kMicrosecond);

void BM_PostEventTenListeners(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::Engine eng({BenchFolder() / "data", BenchFolder() / "assets"});
    // Listeners are registered through static calls, not through this engine, so any left from
    // earlier would be posted to as well.
    EventDispatcher::ClearAllListener();
    std::vector<Busy*> listeners;
    for (int i = 0; i < 10; ++i) {
        auto* b = eng.world().CreateObject("L")->AddComponent<Busy>();
        EventDispatcher::RegisterListener(EventID::UpdateData, EventCallback(b, &Busy::OnEvent));
        listeners.push_back(b);
    }
    for (auto _ : state) EventDispatcher::PostEvent(EventID::UpdateData, nullptr);
    benchmark::DoNotOptimize(listeners[0]->events);
    // Drops the callbacks while the components they point to still exist; eng is destroyed on
    // return.
    EventDispatcher::ClearAllListener();
}
BENCHMARK(BM_PostEventTenListeners)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
