// Building one frame's draw list: 1,000 world sprites (long object names, so
// a copied name would cost a heap allocation each) among 3,000 components
// that draw nothing, the same with 100 world-space health bars, and the
// main-camera look-up the drawing and the UI make several times a frame.
#include <benchmark/benchmark.h>

#include "bench/BenchFolder.h"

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
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {

// Makes sure assets/sprites exists under the shared benchmark folder and returns that folder's
// root. It may be called repeatedly, since create_directories accepts directories that are already
// there.
std::filesystem::path BenchFolder() {
    auto p = benchsupport::BenchFolder("squadgame-drawbench");
    std::filesystem::create_directories(p / "assets" / "sprites");
    return p;
}

// Overrides nothing, so it adds to the component count without adding work of its own.
class Idle : public engine::Component {};

struct Scene {
    // Built by its initializer, so the engine already exists when the constructor body starts
    // filling the world.
    engine::Engine eng{{BenchFolder() / "data", BenchFolder() / "assets"}};
    engine::DrawSystem* drawing = nullptr;

    explicit Scene(int sprites, int healthBars = 0) {
        engine::Log::SetEcho(false);
        eng.device().SetScreenSize(720, 1280);
        auto* cam = eng.world().CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform().SetPosition({0, 0, -10});
        cam->AddComponent<engine::Camera>()->SetOrthographicSize(8.55f);
        static const char* layers[] = {"Decor", "Wall", "Character", "Item", "AboveWall"};
        for (int i = 0; i < sprites; ++i) {
            auto* go = eng.world().CreateObject("ZombieRunnerBody(Clone)_" + std::to_string(i));
            // Lays the sprites out 40 to a row. Sprite 85 is column 5 of row 2 and lands at (-15,
            // -10); 1,000 sprites fill 25 rows, from y = -12 to 12.
            go->transform().SetPosition({static_cast<float>(i % 40) - 20, static_cast<float>(i / 40) - 12, 0});
            auto* r = go->AddComponent<engine::SpriteRenderer>();
            r->SetSprite(i % 2 ? "zombie/body_runner" : "zombie/shadow_round");
            // Neighbours in creation order differ in layer and sprite, so the objects are not
            // created in drawing order. As 40 is a multiple of 5, a column keeps one layer all the
            // way up: column 7 is "Character" in each row.
            r->SetSortingLayerName(layers[i % 5]);
            // Higher rows get lower orders: row 0 has 0 and row 24 has -24.
            r->SetSortingOrder(-(i / 40));
        }
        for (int i = 0; i < healthBars; ++i) {
            // A world-space bar of a back, a trailing fill and a fill over a character.
            auto* owner = eng.world().CreateObject("Zombie(Clone)");
            // Ten bars to a row, two units apart: bar 37 has its owner at (4, -2).
            owner->transform().SetPosition({static_cast<float>(i % 10) * 2 - 10, static_cast<float>(i / 10) - 5, 0});
            auto* go = eng.world().CreateObject("CanvasCharacter", &owner->transform());
            // Kept inactive while the canvas is set up, so it becomes active with its render mode
            // and sorting layer already chosen.
            go->SetActive(false);
            auto* rt = go->AddComponent<engine::RectTransform>();
            auto* canvas = go->AddComponent<engine::Canvas>();
            canvas->SetRenderMode(engine::RenderMode::WorldSpace);
            canvas->SetSortingLayerName("Character");
            go->SetActive(true);
            rt->SetSizeDelta({2, 0.3f});
            rt->SetAnchoredPosition({0, 1});
            for (const char* part : {"back", "fake", "fill"}) {
                auto* p = engine::RectTransform::Create(eng.world(), part, &rt->transform());
                p->Stretch();
                p->gameObject().AddComponent<engine::Image>()->SetSprite("ui/bar");
            }
        }
        for (int i = 0; i < 3000; ++i) eng.world().CreateObject("Logic")->AddComponent<Idle>();
        drawing = &engine::DrawSystem::Of(eng);
        // Runs the first frames here, so that start-up work stays out of the timed loops.
        for (int i = 0; i < 3; ++i) eng.step(1.0f / 60);
    }
};

void BM_BuildDrawList1000Sprites(benchmark::State& state) {
    Scene scene(1000);
    for (auto _ : state) {
        // No frame is stepped between builds, so each iteration rebuilds the list from an
        // unchanged scene.
        scene.drawing->Build();
        benchmark::DoNotOptimize(scene.drawing->list().size());
    }
}
BENCHMARK(BM_BuildDrawList1000Sprites)->Unit(benchmark::kMicrosecond);

void BM_BuildDrawList1000SpritesAnd100HealthBars(benchmark::State& state) {
    Scene scene(1000, 100);
    for (auto _ : state) {
        scene.drawing->Build();
        benchmark::DoNotOptimize(scene.drawing->list().size());
    }
}
BENCHMARK(BM_BuildDrawList1000SpritesAnd100HealthBars)->Unit(benchmark::kMicrosecond);

// A whole frame of that scene: the loop, the layout pass, the camera and the draw list.
void BM_Frame1000SpritesAnd100HealthBars(benchmark::State& state) {
    Scene scene(1000, 100);
    for (auto _ : state) scene.eng.step(1.0f / 60);
}
BENCHMARK(BM_Frame1000SpritesAnd100HealthBars)->Unit(benchmark::kMicrosecond);

void BM_MainCameraAmong4000Components(benchmark::State& state) {
    Scene scene(1000);
    // The look-up takes no argument, so the otherwise unused scene must stay alive: it holds the
    // tagged camera among 1,000 sprite renderers and 3,000 idle components.
    for (auto _ : state) benchmark::DoNotOptimize(engine::Camera::main());
}
BENCHMARK(BM_MainCameraAmong4000Components)->Unit(benchmark::kMicrosecond);

}  // namespace
