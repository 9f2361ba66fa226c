// Fuzz target: the spreadsheet import's parsing of a sheet into rows and the
// checks the rows pass before an asset is replaced. The first byte chooses
// the table kind; the rest is the CSV text. A table the import would write
// must be one the game's loader accepts.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json.hpp>

#include "data/ConfigAssets.h"
#include "engine/Assets.h"
#include "engine/Log.h"
#include "tools/sheet_import/SheetImport.h"

namespace {

// The table as the import writes it, read back by the game's loader.
template <class Table, class Row, class Load>
void ImportAndLoad(Table table, std::vector<Row> Table::*rows, std::variant<std::vector<Row>, SheetImport::ImportError> parsed,
                   const char* asset, Load load) {
    auto* parsedRows = std::get_if<std::vector<Row>>(&parsed);
    if (!parsedRows) return;
    table.*rows = std::move(*parsedRows);
    if (!ConfigAssets::Validate(table).empty()) return;  // the import refuses it
    const nlohmann::ordered_json written = table;
    engine::Assets assets("/nonexistent-fuzz-assets");
    assets.Put(asset, nlohmann::json::parse(written.dump()));
    if (!load(assets, asset)) {
        std::fprintf(stderr, "sheet_import: the game refuses a table the import accepts:\n%s\n", written.dump(2).c_str());
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string_view csv(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 3) {
        case 0:
            ImportAndLoad(CharacterStatsBaseData{}, &CharacterStatsBaseData::characterStatsInfos,
                          SheetImport::ParseCharacterRows(csv), "CharacterStats/Fuzz",
                          [](engine::Assets& a, const char* n) { return ConfigAssets::LoadCharacterStats(a, n) != nullptr; });
            break;
        case 1: {
            // The kind comes from the current asset; the second byte picks one.
            const auto type = static_cast<ZombieType>(size > 1 ? data[1] % kZombieTypeCount : 0);
            ZombieStatsBaseData table;
            table.type = type;
            ImportAndLoad(std::move(table), &ZombieStatsBaseData::characterStatsInfos,
                          SheetImport::ParseZombieRows(csv, type), "ZombieStats/Fuzz",
                          [](engine::Assets& a, const char* n) { return ConfigAssets::LoadZombieStats(a, n) != nullptr; });
            break;
        }
        default:
            ImportAndLoad(ZombieLevelData{}, &ZombieLevelData::levelDataInfo, SheetImport::ParseLevelRows(csv),
                          "ZombieLevelData",
                          [](engine::Assets& a, const char* n) { return ConfigAssets::LoadZombieLevelData(a, n) != nullptr; });
            break;
    }
    for (const SheetImport::SheetLine& line : SheetImport::SplitSheet(csv))
        for (const std::string& cell : line.cells) {
            SheetImport::ParseWhole(cell, INT64_MIN, INT64_MAX);
            SheetImport::ParseDecimal(cell);
        }
    return 0;
}
