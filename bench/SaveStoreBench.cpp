// The save store under load: what one progress write costs the frame, with
// the store writing on the main thread (the text, the flushed new file and
// the two renames) and in the background (the text only; the writer thread
// does the file steps and merges writes that queue up), on a large record,
// one property write per iteration as a battle's pickups make them; and what
// a start costs when a far too large file sits where the save should be.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bench/BenchFolder.h"
#include "bench/LargeProgress.h"
#include "data/GameData.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "framework/save/SaveGameManager.h"

namespace {

// state.range(0): 0 writes on the main thread, 1 in the background.
void BM_ProgressWriteFrameCost(benchmark::State& state) {
    const bool background = state.range(0) == 1;
    const auto folder = benchsupport::BenchFolder("squadgame-save-frame-bench", /*fresh=*/true);
    engine::Log::SetEcho(false);
    {
        auto eng = std::make_unique<engine::Engine>(engine::EngineOptions{folder, folder / "assets"});
        GameData* data = eng->world().CreateObject("GameData")->AddComponent<GameData>();
        benchsave::FillLargeRecord(data->Data);
        data->Save();
        SaveGameManager::I().SetBackgroundWrites(background);
        int score = 0;
        for (auto _ : state) data->SetBestScore(++score);  // the frame's cost
        SaveGameManager::I().SetBackgroundWrites(false);  // waits for the queue, outside the timing
        state.counters["bytes_per_save"] = static_cast<double>(
            std::filesystem::file_size(SaveGameManager::PathOf(SaveGameManager::MANDATORY_SAVE_NAME)));
        state.SetLabel(background ? "background" : "main thread");
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ProgressWriteFrameCost)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// A start whose save file is 1 GiB (sparse, so making it costs nothing)
// beside a good backup: the file is refused by its size and set aside, the
// backup read.
void BM_StartBesideAFarTooLargeSave(benchmark::State& state) {
    const auto folder = benchsupport::BenchFolder("squadgame-save-frame-bench", /*fresh=*/true);
    engine::Log::SetEcho(false);
    {
        auto eng = std::make_unique<engine::Engine>(engine::EngineOptions{folder, folder / "assets"});
        GameData* data = eng->world().CreateObject("GameData")->AddComponent<GameData>();
        benchsave::FillLargeRecord(data->Data);
        data->Save();
        data->SetBestScore(1);  // a backup
        const std::string main = SaveGameManager::PathOf(SaveGameManager::MANDATORY_SAVE_NAME);
        for (auto _ : state) {
            state.PauseTiming();
            std::filesystem::remove(main + ".unreadable");
            { std::ofstream(main, std::ios::binary | std::ios::trunc); }
            std::filesystem::resize_file(main, uint64_t(1) << 30);
            state.ResumeTiming();
            SaveGameManager::I().Load(true, false, false);
        }
        benchmark::DoNotOptimize(data->Data.BestScore);
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_StartBesideAFarTooLargeSave)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
