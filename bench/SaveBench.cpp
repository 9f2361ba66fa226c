// One full progress write and one load of a large record (every character
// owned at a high level with all its skins, every item stocked and equipped,
// long offer and boss lists): every change of progress writes the file on
// the main thread, so both must stay well inside a frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "data/GameData.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "framework/save/SaveGameManager.h"

namespace {

std::filesystem::path SaveBenchFolder() {
    auto p = std::filesystem::temp_directory_path() / "squadgame-save-bench";
    std::filesystem::remove_all(p);
    std::filesystem::create_directories(p);
    return p;
}

void FillLargeRecord(GameDataSave& d) {
    d.listCharacterData.clear();
    d.ListCharacterAvailableID.clear();
    d.ListGetNewSkinCharacterData.clear();
    for (int id = 0; id < kCharacterNameTypeCount; ++id) {
        CharacterData c;
        c.id = id;
        c.level = 100;
        c.selectedSkin = 7;
        c.UnlockedSkin.clear();
        for (int skin = 0; skin < 12; ++skin) c.UnlockedSkin.push_back(skin);
        d.listCharacterData.push_back(c);
        d.ListCharacterAvailableID.push_back(id);
        d.ListGetNewSkinCharacterData.push_back({id, c.UnlockedSkin});
        d.ListCharacterTryShowed.push_back(id);
    }
    d.ListItemIngameData.clear();
    for (int type = 1; type <= 11; ++type)
        d.ListItemIngameData.push_back({static_cast<ItemIngameType>(type), 9'000'000'000LL + type});
    for (int slot = 0; slot < 3; ++slot)
        d.ListItemIngameSlotEquiped.push_back({slot, static_cast<ItemIngameType>(slot + 1)});
    for (int boss = 0; boss < kBossTypeCount; ++boss) d.ListBossDefeatInLevel.push_back({boss, 99});
    for (int i = 0; i < 6; ++i)
        d.ListPersonalItemData.push_back({i, PersonalRewardType::ITEM, i, 1'000'000, i, true, false});
    d.Coin = 9'007'199'254'740'993LL;
    d.Diamond = 123'456'789;
    d.FirstDate = d.SubDate = d.TimeSpin = d.TimeEvent = d.timeResetPersonal = "2024-03-05 10:20:30";
    d.FirstOpen = true;
    d.CurrentLevel = 99;
    d.LevelUnlocked = 100;
}

struct SaveFixture {
    SaveFixture() : folder(SaveBenchFolder()) {
        engine::Log::SetEcho(false);
        eng = std::make_unique<engine::Engine>(engine::EngineOptions{folder, folder / "assets"});
        data = eng->world().CreateObject("GameData")->AddComponent<GameData>();
        FillLargeRecord(data->Data);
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
