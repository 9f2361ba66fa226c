#pragma once
// The spreadsheet import of the stats tables and the level economy table:
// an editor tool, never game code.
//
// The sheet comes as CSV text, from a file or downloaded from the online
// spreadsheet's export (the table's own `id` and `gridId`, the service's base
// address from the settings). Every "\r" is removed, the text splits into
// lines at each line feed and each line into cells at each comma (no
// quoting, no trimming); the first line is the header; blank lines are
// skipped. Each data line becomes one row, the columns by position:
//
//   character stats  level, maxHealth, damage, moveSpeed, shootSpeed,
//                    percentCriticalDamage, attackRange, baseUpgradeCost,
//                    upgradeCostCoefficient, upgradeHealthCoefficient,
//                    upgradeDamageCoefficient, baseDiamondUpgradeCost
//   zombie stats     level, maxHealth, damage, attackSpeed, moveSpeed,
//                    attackRange, jumpRange, rangeTargetAxit, score,
//                    coinPercentage, factorCoin, timeBetweenSprintSpeed,
//                    timeEffectiveSprintSpeed, percentInscreaseSprintSpeed
//   level economy    Level, WinMoney, CoinPerLevel, DiamondInLevel
//
// (health before damage in both stats sheets). Cells past the last column
// are ignored. Numbers are read in the invariant form: an optional sign,
// digits, "." as the decimal point; whole-number columns take no decimals;
// spaces around a number are allowed. Row n is named "LEVEL n"; zombie rows
// take the table's kind.
//
// The rows go into a temporary table. The asset file is replaced only when
// the whole import succeeded: the download gave text, every line parsed,
// and the new table passes the same checks as the game's loader. Otherwise
// an error names the asset, the line and the column, and the file is left
// exactly as it was.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "data/CharacterStatsBaseData.h"
#include "data/ZombieLevelData.h"
#include "data/ZombieStatsBaseData.h"

namespace engine::net {
class Network;
}

namespace SheetImport {

enum class TableKind { CharacterStats, ZombieStats, LevelData };

// A line of the sheet with its 1-based line number in the text.
struct SheetLine {
    int number = 0;
    std::vector<std::string> cells;
};

// The lines of the text: "\r" removed, blank lines left out.
std::vector<SheetLine> SplitSheet(std::string_view text);

// Invariant number forms (see the file comment); nullopt when the cell is
// not such a number or lies outside the range.
std::optional<int64_t> ParseWhole(std::string_view cell, int64_t lo, int64_t hi);
std::optional<float> ParseDecimal(std::string_view cell);

struct ImportError {
    std::string message;  // "line 4, column 3 (damage): 'x' is not a whole number"
};

// The data rows of a sheet (its first line is the header).
std::variant<std::vector<CharacterStatsInfo>, ImportError> ParseCharacterRows(std::string_view csv);
std::variant<std::vector<ZombieStatsInfo>, ImportError> ParseZombieRows(std::string_view csv, ZombieType type);
std::variant<std::vector<LevelDataInfo>, ImportError> ParseLevelRows(std::string_view csv);

struct Options {
    TableKind kind = TableKind::CharacterStats;
    std::string assetName;                  // "CharacterStats/Pistol"
    std::filesystem::path assetsFolder;     // holds <assetName>.json
    std::optional<std::filesystem::path> csvFile;  // read this instead of downloading
    std::string baseUrl;                    // the spreadsheet service, for downloads
    // The network downloads go through; none: a real one made for the call.
    engine::net::Network* network = nullptr;
};

// One import. Writes "Done" to the log and gives 0 on success; on failure
// writes the error lines and gives 1, the asset untouched. Blocks for the
// whole download (the download has its own time limits).
int Run(const Options& options);

// The command line: sheet_import <character|zombie|level> <asset name>
//   [--csv FILE] [--assets DIR] [--base-url URL]. The base address defaults
// to the member "spreadsheetBaseUrl" of the assets' BrelvoSettings, when it
// has one. Gives the exit status.
int Main(const std::vector<std::string>& args);

}  // namespace SheetImport
