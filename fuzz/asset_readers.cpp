// Fuzz target: an asset file as the game reads it, through the asset cache
// and the reader of one configuration asset. The first byte chooses the
// asset; the rest is the file's content, written to a scratch assets folder.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "data/ConfigAssets.h"
#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/skeleton/SkeletonData.h"

namespace {

// Set once in LLVMFuzzerInitialize, then used by every run and by the exit handler.
std::filesystem::path gFolder;

// The asset name is also the file's path under gFolder, without ".json", so it must be the name
// that the reader function loads.
struct Reader {
    const char* asset;
    void (*read)(engine::Assets&);
};

// The order matters to saved inputs: the first byte modulo the count picks the entry, so with nine
// entries a byte of 10 picks index 1, "CharacterStats/Fuzz". An entry in a new subfolder also
// needs that folder created in LLVMFuzzerInitialize.
const Reader kReaders[] = {
    {"CharacterConfig", [](engine::Assets& a) { ConfigAssets::LoadCharacterConfig(a); }},
    {"CharacterStats/Fuzz", [](engine::Assets& a) { ConfigAssets::LoadCharacterStats(a, "CharacterStats/Fuzz"); }},
    {"ZombieStats/Fuzz", [](engine::Assets& a) { ConfigAssets::LoadZombieStats(a, "ZombieStats/Fuzz"); }},
    {"BossConfig", [](engine::Assets& a) { ConfigAssets::LoadBossConfig(a); }},
    {"ZombieConfig", [](engine::Assets& a) { ConfigAssets::LoadZombieConfig(a); }},
    {"ZombieLevelData", [](engine::Assets& a) { ConfigAssets::LoadZombieLevelData(a); }},
    {"ItemResourceData", [](engine::Assets& a) { ConfigAssets::LoadItemResourceData(a); }},
    {"PhysicsLayers",
     [](engine::Assets& a) {
         // Content that gives no JSON stops here, since FromJson takes a reference to a loaded
         // value.
         if (engine::JsonAsset json = a.LoadJson("PhysicsLayers")) engine::PhysicsLayers::FromJson(*json);
     }},
    {"Skeletons/Fuzz", [](engine::Assets& a) { engine::SkeletonData::Load(a, "Fuzz"); }},
};
constexpr size_t kReaderCount = sizeof kReaders / sizeof kReaders[0];

void RemoveFolder() {
    // With an error code, a failed removal does not throw out of the exit handler.
    std::error_code ec;
    std::filesystem::remove_all(gFolder, ec);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEcho(false);
    // The process id keeps fuzzers running in parallel from overwriting each other's files.
    gFolder = std::filesystem::temp_directory_path() / ("asset_readers_fuzz_" + std::to_string(::getpid()));
    // Opening an output file does not create its parent folders, so they must exist before the
    // first run.
    std::filesystem::create_directories(gFolder / "CharacterStats");
    std::filesystem::create_directories(gFolder / "ZombieStats");
    std::filesystem::create_directories(gFolder / "Skeletons");
    std::atexit(RemoveFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const Reader& reader = kReaders[data[0] % kReaderCount];
    const std::filesystem::path file = gFolder / (std::string(reader.asset) + ".json");
    {
        // The inner scope closes the stream, which flushes the content before the reader opens the
        // file. An input of one byte gives an empty file.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    }
    engine::Assets assets(gFolder);  // a fresh cache: the file is read every time
    reader.read(assets);
    std::filesystem::remove(file);
    return 0;
}
