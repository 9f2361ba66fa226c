// One full progress write and one load of a large record (every character
// owned at a high level with all its skins, every item stocked and equipped,
// long offer and boss lists): every change of progress writes the file on
// the main thread, so both must stay well inside a frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "bench/BenchFolder.h"
#include "bench/LargeProgress.h"
#include "data/GameData.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "framework/save/SaveGameManager.h"

namespace {

struct SaveFixture {
    SaveFixture() : folder(benchsupport::BenchFolder("squadgame-save-bench", /*fresh=*/true)) {
        engine::Log::SetEcho(false);
        eng = std::make_unique<engine::Engine>(engine::EngineOptions{folder, folder / "assets"});
        data = eng->world().CreateObject("GameData")->AddComponent<GameData>();
        benchsave::FillLargeRecord(data->Data);
        data->Save();
    }
    ~SaveFixture() {
        eng.reset();
        std::filesystem::remove_all(folder);
    }
    std::filesystem::path folder;
    std::unique_ptr<engine::Engine> eng;
    GameData* data = nullptr;
};

void BM_SaveLargeProgress(benchmark::State& state) {
    SaveFixture f;
    int64_t coin = 0;
    for (auto _ : state) f.data->SetBestScore(static_cast<int>(++coin));  // one property write = one full save
    state.counters["bytes_per_save"] = static_cast<double>(
        std::filesystem::file_size(SaveGameManager::PathOf(SaveGameManager::MANDATORY_SAVE_NAME)));
}
BENCHMARK(BM_SaveLargeProgress)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_LoadLargeProgress(benchmark::State& state) {
    SaveFixture f;
    for (auto _ : state) {
        f.data->LoadData();  // reads the file and replaces the record whole
        benchmark::DoNotOptimize(f.data->Data.listCharacterData.size());
    }
    state.counters["record_bytes"] = static_cast<double>(f.data->Data.ToText().size());
}
BENCHMARK(BM_LoadLargeProgress)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
