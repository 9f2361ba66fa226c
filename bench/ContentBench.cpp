// Delayed calls and data templates: a frame with 1,000 owners' repeating
// calls, cancelling and scheduling one owner's calls among many pending,
// and instantiating a 60-object level from data against the same
// level from a code recipe.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Assets.h"
#include "engine/Component.h"
#include "engine/DelayedCalls.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Templates.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/SpriteRenderer.h"

namespace {

// Creates the folder when missing and keeps whatever an earlier run left in it.
std::filesystem::path Folder() {
    auto p = std::filesystem::temp_directory_path() / "squadgame-bench-content";
    std::filesystem::create_directories(p);
    return p;
}

// Does nothing by itself: it only owns the scheduled calls, whose lambdas count into runs.
class Owner : public engine::Component {
public:
    int runs = 0;
};

void BM_FrameWith1000RepeatingCalls(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::Engine eng({Folder() / "data", Folder() / "assets"});
    // The first delays run from 0 to 0.09 s, giving ten groups of 100 owners that share the 0.1 s
    // period but not the moment they fall due.
    for (int i = 0; i < 1000; ++i) {
        auto* o = eng.world().CreateObject("Owner")->AddComponent<Owner>();
        // Periods spread so that about a tenth are due each frame.
        engine::InvokeRepeating(*o, "Tick", 0.01 * (i % 10), 0.1, [o] { ++o->runs; });
    }
    for (auto _ : state) eng.step(1.0f / 60);
}
BENCHMARK(BM_FrameWith1000RepeatingCalls)->Unit(benchmark::kMicrosecond);

// A zombie's death and reuse: its calls cancelled, two scheduled again,
// among 500 other owners' pending calls.
void BM_CancelAndScheduleAmongPendingCalls(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::Engine eng({Folder() / "data", Folder() / "assets"});
    // A delay of 1e6 s keeps these calls pending, and this engine is never stepped, so the crowd
    // stays at 500 throughout.
    for (int i = 0; i < 500; ++i)
        engine::Invoke(*eng.world().CreateObject("Other")->AddComponent<Owner>(), "Far", 1e6, [] {});
    auto* o = eng.world().CreateObject("Zombie")->AddComponent<Owner>();
    // Each pass cancels the two calls the previous pass left, so the pending count returns to 502
    // every time. Without the cancel it would grow by two a pass and the timing would drift with
    // the iteration count.
    for (auto _ : state) {
        engine::CancelInvoke(*o);
        engine::Invoke(*o, "DelayFollowPlayer", 0.2, [o] { ++o->runs; });
        engine::Invoke(*o, "ClearAllDebuff", 0.5, [o] { ++o->runs; });
    }
}
BENCHMARK(BM_CancelAndScheduleAmongPendingCalls)->Unit(benchmark::kMicrosecond);

// Used by both level builders and by the check on the result. Each wall has two children, so 20
// walls make 60 objects plus the root.
constexpr int kWalls = 20;

// Must describe the same tree as LevelByCode, or the two timings no longer compare like with like;
// change them together.
nlohmann::json LevelData() {
    nlohmann::json walls = nlohmann::json::array();
    // The JSON library reads a braced list as an object when every element is a pair starting with
    // a string, and as an array otherwise. The extra braces around a component therefore matter:
    // they make "components" an array of one object.
    for (int i = 0; i < kWalls; ++i)
        walls.push_back({{"name", "Wall" + std::to_string(i)},
                         {"layer", 6},
                         {"position", {i, 0}},
                         {"components", {{{"type", "BoxCollider"}, {"fields", {{"size", {1, 4}}}}}}},
                         {"children", {{{"name", "Decor"},
                                        {"components",
                                         {{{"type", "SpriteRenderer"},
                                           {"fields", {{"sprite", "Brick"}, {"sortingLayer", "Wall"}}}}}}},
                                       {{"name", "Shadow"}}}}});
    return {{"name", "Level"}, {"children", walls}};
}

// The counterpart of LevelData, with the same names, layer, positions and component settings.
engine::GameObject* LevelByCode(engine::World& w) {
    engine::GameObject* root = w.CreateObject("Level");
    for (int i = 0; i < kWalls; ++i) {
        engine::GameObject* wall = w.CreateObject("Wall" + std::to_string(i), &root->transform());
        wall->SetLayer(6);
        wall->transform().SetLocalPosition({static_cast<float>(i), 0, 0});
        wall->AddComponent<engine::BoxCollider>()->SetSize({1, 4});
        auto* decor = w.CreateObject("Decor", &wall->transform())->AddComponent<engine::SpriteRenderer>();
        decor->SetSprite("Brick");
        decor->SetSortingLayerName("Wall");
        w.CreateObject("Shadow", &wall->transform());
    }
    return root;
}

void InstantiateLevel(benchmark::State& state, bool fromData) {
    engine::Log::SetEcho(false);
    engine::Engine eng({Folder() / "data", Folder() / "assets"});
    // Only one source is set up per engine, and both are reached through the same Instantiate
    // call. The data is stored under "Templates/" plus the template's name, while the recipe is
    // registered under the bare name.
    if (fromData)
        eng.assets().Put("Templates/Levels/Bench", LevelData());
    else
        eng.templates().Register("Levels/Bench", LevelByCode);
    for (auto _ : state) {
        engine::GameObject* level = eng.templates().Instantiate("Levels/Bench");
        // Stops a failed or partial build from being timed as a fast one. The null test must come
        // first, and the loop has to be left by hand after SkipWithError.
        if (!level || level->transform().children().size() != kWalls) {
            state.SkipWithError("the level was not built");
            break;
        }
        // Destroying is completed by the step, so the measured time covers teardown as well as
        // building. Without it, levels would pile up in the world from pass to pass.
        eng.world().Destroy(level);
        eng.step(0);  // tears it down
    }
}
void BM_InstantiateLevelFromData(benchmark::State& state) { InstantiateLevel(state, true); }
void BM_InstantiateLevelFromCode(benchmark::State& state) { InstantiateLevel(state, false); }
BENCHMARK(BM_InstantiateLevelFromData)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InstantiateLevelFromCode)->Unit(benchmark::kMicrosecond);

}  // namespace
