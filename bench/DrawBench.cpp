// Building one frame's draw list: 1,000 world sprites (long object names, so
// a copied name would cost a heap allocation each) among 3,000 components
// that draw nothing, and the main-camera look-up the drawing and the UI
// make several times a frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Device.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/render/DrawSystem.h"
#include "engine/render/SpriteRenderer.h"

namespace {

std::filesystem::path BenchFolder() {
    auto p = std::filesystem::temp_directory_path() / "squadgame-drawbench";
    std::filesystem::create_directories(p / "assets" / "sprites");
    return p;
}

class Idle : public engine::Component {};

struct Scene {
    engine::Engine eng{{BenchFolder() / "data", BenchFolder() / "assets"}};
    engine::DrawSystem* drawing = nullptr;

    explicit Scene(int sprites) {
        engine::Log::SetEcho(false);
        eng.device().SetScreenSize(720, 1280);
        auto* cam = eng.world().CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform().SetPosition({0, 0, -10});
        cam->AddComponent<engine::Camera>()->SetOrthographicSize(8.55f);
        static const char* layers[] = {"Decor", "Wall", "Character", "Item", "AboveWall"};
        for (int i = 0; i < sprites; ++i) {
            auto* go = eng.world().CreateObject("ZombieRunnerBody(Clone)_" + std::to_string(i));
            go->transform().SetPosition({static_cast<float>(i % 40) - 20, static_cast<float>(i / 40) - 12, 0});
            auto* r = go->AddComponent<engine::SpriteRenderer>();
            r->SetSprite(i % 2 ? "zombie/body_runner" : "zombie/shadow_round");
            r->SetSortingLayerName(layers[i % 5]);
            r->SetSortingOrder(-(i / 40));
        }
        for (int i = 0; i < 3000; ++i) eng.world().CreateObject("Logic")->AddComponent<Idle>();
        drawing = &engine::DrawSystem::Of(eng);
        for (int i = 0; i < 3; ++i) eng.step(1.0f / 60);
    }
};

void BM_BuildDrawList1000Sprites(benchmark::State& state) {
    Scene scene(1000);
    for (auto _ : state) {
        scene.drawing->Build();
        benchmark::DoNotOptimize(scene.drawing->list().size());
    }
}
BENCHMARK(BM_BuildDrawList1000Sprites)->Unit(benchmark::kMicrosecond);

void BM_MainCameraAmong4000Components(benchmark::State& state) {
    Scene scene(1000);
    for (auto _ : state) benchmark::DoNotOptimize(engine::Camera::main());
}
BENCHMARK(BM_MainCameraAmong4000Components)->Unit(benchmark::kMicrosecond);

}  // namespace
