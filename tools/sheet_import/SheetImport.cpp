/*
 * Turns the CSV text of a sheet into typed rows and puts them into an existing JSON asset. Main
 * turns arguments into Options; Run reads the asset's ids, gets the text from a file or a
 * download, and picks the row parser for the table kind. Inside parsing, a bad cell or line throws
 * ImportError, which ParseRows catches and hands back as a value. Replace then validates the
 * filled table and writes it as the last step, so a parse or validation error ends the import
 * before the asset is touched.
 */
#include "tools/sheet_import/SheetImport.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>

#include <nlohmann/json.hpp>

#include "data/AssetReading.h"
#include "data/ConfigAssets.h"
#include "engine/Log.h"
#include "engine/net/RealNetwork.h"
#include "framework/util/Utility.h"

namespace SheetImport {

namespace {

constexpr int32_t kIntMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kIntMax = std::numeric_limits<int32_t>::max();
constexpr int64_t kLongMin = std::numeric_limits<int64_t>::min();
constexpr int64_t kLongMax = std::numeric_limits<int64_t>::max();

// An empty string counts as blank too, since the search finds nothing in it. A line of bare commas
// does not: it is split into empty cells, which then fail as numbers.
bool IsBlank(std::string_view s) { return s.find_first_not_of(" \t") == std::string_view::npos; }

std::string_view TrimSpaces(std::string_view s) {
    const size_t first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const size_t last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

// Reads the cells of one data line by position, naming the column in errors.
class RowReader {
public:
    // Checking the width once here is what lets the readers index cells without a bounds check, as
    // long as the column index is below columns.size(). Both arguments are kept by reference and
    // must outlive the reader.
    RowReader(const SheetLine& line, const std::vector<const char*>& columns) : line_(line), columns_(columns) {
        if (line.cells.size() < columns.size())
            Fail("has " + std::to_string(line.cells.size()) + " cells, the sheet has " +
                 std::to_string(columns.size()) + " columns (" + ColumnList() + ")");
    }

    // The bounds decide what a column accepts: 3000000000 passes through Long but is refused by
    // Int. That check is also why the narrowing cast in Int loses nothing.
    int64_t Whole(size_t column, int64_t lo, int64_t hi) const {
        const std::string& cell = line_.cells[column];
        auto value = ParseWhole(cell, lo, hi);
        if (!value) FailAt(column, "'" + cell + "' is not a whole number in range");
        return *value;
    }
    int32_t Int(size_t column) const { return static_cast<int32_t>(Whole(column, kIntMin, kIntMax)); }
    int64_t Long(size_t column) const { return Whole(column, kLongMin, kLongMax); }
    float Decimal(size_t column) const {
        const std::string& cell = line_.cells[column];
        auto value = ParseDecimal(cell);
        if (!value) FailAt(column, "'" + cell + "' is not a number");
        return *value;
    }

private:
    [[noreturn]] void Fail(const std::string& problem) const {
        throw ImportError{"line " + std::to_string(line_.number) + " " + problem};
    }
    // The index counts from 0 and the message from 1, so index 2 of a character sheet is reported
    // as column 3 (damage).
    [[noreturn]] void FailAt(size_t column, const std::string& problem) const {
        throw ImportError{"line " + std::to_string(line_.number) + ", column " + std::to_string(column + 1) + " (" +
                          columns_[column] + "): " + problem};
    }
    std::string ColumnList() const {
        std::string list;
        for (const char* c : columns_) list += (list.empty() ? "" : ", ") + std::string(c);
        return list;
    }

    const SheetLine& line_;
    const std::vector<const char*>& columns_;
};

// The order here must match the indices used in ParseCharacterRows, and likewise for the two lists
// below and their parsers. The names serve error messages and the length sets the least number of
// cells; the sheet's header text is not compared with them.
const std::vector<const char*> kCharacterColumns{
    "level",         "maxHealth",       "damage",
    "moveSpeed",     "shootSpeed",      "percentCriticalDamage",
    "attackRange",   "baseUpgradeCost", "upgradeCostCoefficient",
    "upgradeHealthCoefficient", "upgradeDamageCoefficient", "baseDiamondUpgradeCost"};
const std::vector<const char*> kZombieColumns{
    "level",          "maxHealth",       "damage",        "attackSpeed",
    "moveSpeed",      "attackRange",     "jumpRange",     "rangeTargetAxit",
    "score",          "coinPercentage",  "factorCoin",    "timeBetweenSprintSpeed",
    "timeEffectiveSprintSpeed", "percentInscreaseSprintSpeed"};
const std::vector<const char*> kLevelColumns{"Level", "WinMoney", "CoinPerLevel", "DiamondInLevel"};

// The data lines (the first line is the header).
std::vector<SheetLine> DataLines(std::string_view csv) {
    // SplitSheet has already dropped blank lines, so the header is the first line with content,
    // even when empty lines stand above it. Throwing on a missing header or missing data means a
    // successful parse holds at least one row.
    std::vector<SheetLine> lines = SplitSheet(csv);
    if (lines.empty()) throw ImportError{"the sheet is empty"};
    lines.erase(lines.begin());
    if (lines.empty()) throw ImportError{"the sheet has a header and no data rows"};
    return lines;
}

// The shared loop of the three row parsers: build gets a reader for the line and the row's number,
// and returns a finished Row. The first ImportError ends the loop and drops the rows built so far,
// so a caller gets the full table or one error. Other exceptions pass through.
template <class Row, class Build>
std::variant<std::vector<Row>, ImportError> ParseRows(std::string_view csv, const std::vector<const char*>& columns,
                                                      Build build) {
    try {
        std::vector<Row> rows;
        for (const SheetLine& line : DataLines(csv)) {
            RowReader reader(line, columns);
            rows.push_back(build(reader, static_cast<int>(rows.size()) + 1));
        }
        return rows;
    } catch (const ImportError& e) {
        return e;
    }
}

// An empty file gives an empty string; nullopt means that the file could not be opened.
std::optional<std::string> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Writes the text to a neighbour named with .tmp added and then renames it over the target.
// Staying in the same folder keeps the rename within one file system, and a failure while writing
// returns before the old file is touched.
bool WriteFileReplacing(const std::filesystem::path& path, const std::string& text) {
    const std::filesystem::path temp = path.string() + ".tmp";
    {
        // The stream lives in its own block so that it is closed before the rename.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out << text;
        // Output is buffered, so a full disk may show only when the buffer is flushed; testing the
        // stream before that could miss it.
        out.flush();
        if (!out) return false;
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) std::filesystem::remove(temp, ec);
    return !ec;
}

// The fields of the current asset the import keeps: its spreadsheet ids
// and, for zombie tables, its kind.
struct AssetHead {
    std::string id;
    std::string gridId;
    // Read only for a zombie import; the other kinds leave the default and do not use it.
    ZombieType type = ZombieType::Normal;
};

}  // namespace

// Cuts the text at line feeds, then each line at commas. The views point into the local copy
// clean, but the cells are stored as strings of their own, so the result does not depend on it or
// on the caller's text.
std::vector<SheetLine> SplitSheet(std::string_view text) {
    std::string clean(text);
    std::erase(clean, '\r');
    std::vector<SheetLine> lines;
    size_t start = 0;
    int number = 1;
    // The comparison includes the end so that the piece after a final line feed is visited as
    // well. For "a\n", of size 2, the second pass starts at 2, finds an empty line and drops it as
    // blank; start is then 3 and the loop ends.
    while (start <= clean.size()) {
        size_t end = clean.find('\n', start);
        if (end == std::string::npos) end = clean.size();
        const std::string_view line(clean.data() + start, end - start);
        if (!IsBlank(line)) {
            SheetLine parsed;
            parsed.number = number;
            size_t cellStart = 0;
            // Each pass adds one cell, and the pass that finds no comma adds the rest of the line
            // and stops. So a line without commas gives one cell, and "5," gives two, "5" and an
            // empty one, which counts towards the row's width.
            while (true) {
                const size_t comma = line.find(',', cellStart);
                parsed.cells.emplace_back(line.substr(cellStart, comma == std::string_view::npos ? std::string_view::npos
                                                                                                  : comma - cellStart));
                if (comma == std::string_view::npos) break;
                cellStart = comma + 1;
            }
            lines.push_back(std::move(parsed));
        }
        start = end + 1;
        // Counted for blank lines as well, so the numbers in errors match what a text editor
        // shows.
        ++number;
    }
    return lines;
}

std::optional<int64_t> ParseWhole(std::string_view cell, int64_t lo, int64_t hi) {
    std::string_view s = TrimSpaces(cell);
    // from_chars accepts a minus sign but no plus, so a leading plus has to be removed first.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty() || s.front() == '+') return std::nullopt;
    int64_t value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The number must use up the whole cell: "12.5" stops at the point and "1 000" at the inner
    // space, so both are refused. Digits too large for 64 bits are reported through ec, before the
    // range check.
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    if (value < lo || value > hi) return std::nullopt;
    return value;
}

// Works like ParseWhole but also takes a fraction and an exponent: " +1.5e3 " gives 1500.
std::optional<float> ParseDecimal(std::string_view cell) {
    std::string_view s = TrimSpaces(cell);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty() || s.front() == '+') return std::nullopt;
    // Only digits, one sign, the point and an exponent: no "inf" or "nan".
    if (s.find_first_not_of("0123456789.-eE") != std::string_view::npos) return std::nullopt;
    float value = 0;
    // from_chars ignores the locale, so the decimal mark is a point on every machine. A value
    // beyond float, such as 1e50, comes back as an error in ec.
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::variant<std::vector<CharacterStatsInfo>, ImportError> ParseCharacterRows(std::string_view csv) {
    return ParseRows<CharacterStatsInfo>(csv, kCharacterColumns, [](const RowReader& r, int rowNumber) {
        CharacterStatsInfo row;
        // The name comes from the row's position, not from its level cell: a first data row whose
        // level is 5 is still named "LEVEL 1".
        row.levelName = "LEVEL " + std::to_string(rowNumber);
        row.level = r.Int(0);
        row.maxHealth = r.Long(1);
        row.damage = r.Long(2);
        row.moveSpeed = r.Decimal(3);
        row.shootSpeed = r.Decimal(4);
        row.percentCriticalDamage = r.Decimal(5);
        row.attackRange = r.Decimal(6);
        row.baseUpgradeCost = r.Long(7);
        row.upgradeCostCoefficient = r.Decimal(8);
        row.upgradeHealthCoefficient = r.Decimal(9);
        row.upgradeDamageCoefficient = r.Decimal(10);
        row.baseDiamondUpgradeCost = r.Long(11);
        return row;
    });
}

std::variant<std::vector<ZombieStatsInfo>, ImportError> ParseZombieRows(std::string_view csv, ZombieType type) {
    // The sheet has no column for the kind, so the lambda captures it and gives every row the same
    // one.
    return ParseRows<ZombieStatsInfo>(csv, kZombieColumns, [type](const RowReader& r, int rowNumber) {
        // Cell by cell, left to right, so the first bad cell is the one reported.
        ZombieStatsInfo row;
        row.levelName = "LEVEL " + std::to_string(rowNumber);
        row.level = r.Int(0);
        row.type = type;
        row.maxHealth = r.Long(1);
        row.damage = r.Long(2);
        row.attackSpeed = r.Decimal(3);
        row.moveSpeed = r.Decimal(4);
        row.attackRange = r.Decimal(5);
        row.jumpRange = r.Decimal(6);
        row.rangeTargetAxit = r.Decimal(7);
        row.score = r.Int(8);
        row.coinPercentage = r.Decimal(9);
        row.factorCoin = r.Decimal(10);
        row.timeBetweenSprintSpeed = r.Decimal(11);
        row.timeEffectiveSprintSpeed = r.Decimal(12);
        row.percentInscreaseSprintSpeed = r.Decimal(13);
        return row;
    });
}

std::variant<std::vector<LevelDataInfo>, ImportError> ParseLevelRows(std::string_view csv) {
    // The row number goes unused because these rows are given no name.
    return ParseRows<LevelDataInfo>(csv, kLevelColumns, [](const RowReader& r, int) {
        LevelDataInfo row;
        row.Level = r.Int(0);
        row.WinMoney = r.Long(1);
        row.CoinPerLevel = r.Long(2);
        row.DiamondInLevel = r.Long(3);
        return row;
    });
}

namespace {

// Returns the failing exit status so that a caller can log and leave in one statement. The message
// says the asset is unchanged, so call this only while that still holds.
int Fail(const std::string& name, const std::string& problem) {
    engine::Log::Error("Asset '" + name + "': " + problem + "; the asset is left as it was");
    return 1;
}

// The parsed rows into the table, the game's checks, then the file replaced.
template <class Table, class Row>
int Replace(const std::string& name, const std::filesystem::path& path, Table table, std::vector<Row> Table::*rows,
            std::variant<std::vector<Row>, ImportError> parsed) {
    if (const ImportError* error = std::get_if<ImportError>(&parsed)) return Fail(name, error->message);
    // The pointer to member says which vector of the table to fill, so one body serves three table
    // types. Everything outside that vector was set by Run.
    table.*rows = std::get<std::vector<Row>>(std::move(parsed));
    const std::vector<std::string> problems = ConfigAssets::Validate(table);
    // All problems are logged before giving up, so one run shows everything that must be corrected
    // in the sheet.
    for (const std::string& p : problems) engine::Log::Error("Asset '" + name + "': " + p);
    if (!problems.empty()) return Fail(name, "the imported table fails the game's checks");
    // ordered_json keeps members in the order they are added; plain nlohmann::json would sort them
    // by name and reorder the asset file.
    const nlohmann::ordered_json out = table;
    if (!WriteFileReplacing(path, out.dump(2) + "\n")) return Fail(name, "cannot write " + path.string());
    engine::Log::Info("Done");
    return 0;
}

}  // namespace

// The asset must already exist and parse, even when the rows come from a local CSV file: an import
// refills a table and does not create one.
int Run(const Options& options) {
    const std::string& name = options.assetName;
    const std::filesystem::path path = options.assetsFolder / (name + ".json");

    // The current asset gives the sheet's ids (and a zombie table's kind).
    AssetHead head;
    {
        auto text = ReadFile(path);
        if (!text) return Fail(name, "cannot read " + path.string());
        // The false turns exceptions off, so malformed text gives a discarded value to test for.
        nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
        if (json.is_discarded()) return Fail(name, "malformed JSON in " + path.string());
        try {
            head.id = AssetRead::TextOr(json, "id", "");
            head.gridId = AssetRead::TextOr(json, "gridId", "");
            if (options.kind == TableKind::ZombieStats)
                head.type = AssetRead::Enum(json, "type", ZombieType::Normal, ZombieType::AxitZombie);
        } catch (const AssetFieldError& e) {
            return Fail(name, e.what());
        }
    }

    std::string csv;
    if (options.csvFile) {
        auto text = ReadFile(*options.csvFile);
        if (!text) return Fail(name, "cannot read the sheet " + options.csvFile->string());
        // An empty CSV file gets past this point and is refused later by DataLines as an empty
        // sheet, whereas an empty download ends the import below.
        csv = std::move(*text);
    } else {
        // Only a download needs the id and the address, so a table without an id can still be
        // filled from a CSV file.
        if (head.id.empty()) return Fail(name, "id: no spreadsheet document id to download");
        if (options.baseUrl.empty()) return Fail(name, "no spreadsheet service address is set (--base-url)");
        // Must come before the download call, which is given the ids but no address.
        AFramework::Utility::SetSpreadsheetBaseUrl(options.baseUrl);
        // Declared outside the condition so that a network made here lives until the download has
        // returned. A network passed in the options is borrowed and stays the caller's.
        std::unique_ptr<engine::net::RealNetwork> own;
        engine::net::Network* network = options.network;
        if (!network) network = (own = std::make_unique<engine::net::RealNetwork>()).get();
        std::string why;
        csv = AFramework::Utility::GetGoogleSheetCSVData(*network, head.id, head.gridId, &why);
        // A failed, refused or timed-out download gives no text.
        if (csv.empty())
            return Fail(name, "the download of sheet '" + head.gridId + "' of document '" + head.id + "' failed" +
                                  (why.empty() ? std::string() : ": " + why));
    }

    // Each case starts from a new table, so a field of the old asset survives only if it is copied
    // here. To keep another one, add it to AssetHead, read it above and assign it in its case.
    switch (options.kind) {
        case TableKind::CharacterStats: {
            CharacterStatsBaseData table;
            table.id = head.id;
            table.gridId = head.gridId;
            table.assetName = name;
            return Replace(name, path, std::move(table), &CharacterStatsBaseData::characterStatsInfos,
                           ParseCharacterRows(csv));
        }
        case TableKind::ZombieStats: {
            ZombieStatsBaseData table;
            table.id = head.id;
            table.gridId = head.gridId;
            table.type = head.type;
            table.assetName = name;
            return Replace(name, path, std::move(table), &ZombieStatsBaseData::characterStatsInfos,
                           ParseZombieRows(csv, head.type));
        }
        case TableKind::LevelData: {
            ZombieLevelData table;
            table.id = head.id;
            table.gridId = head.gridId;
            return Replace(name, path, std::move(table), &ZombieLevelData::levelDataInfo, ParseLevelRows(csv));
        }
    }
    // Reached only when kind holds a value outside the three enumerators, since each case returns.
    return Fail(name, "unknown table kind");
}

// The arguments start at the table kind, without the program name. Misuse gives 2, which sets it
// apart from the 1 of an import that failed.
int Main(const std::vector<std::string>& args) {
    const char* usage =
        "usage: sheet_import <character|zombie|level> <asset name> [--csv FILE] [--assets DIR] [--base-url URL]\n"
        "  Fills a stats table or the level economy table from its spreadsheet: the CSV file given,\n"
        "  or the sheet (the asset's id and gridId) downloaded from the spreadsheet service.";
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        engine::Log::Info(usage);
        return 0;
    }
    if (args.size() < 2) {
        engine::Log::Error(usage);
        return 2;
    }
    Options options;
    if (args[0] == "character")
        options.kind = TableKind::CharacterStats;
    else if (args[0] == "zombie")
        options.kind = TableKind::ZombieStats;
    else if (args[0] == "level")
        options.kind = TableKind::LevelData;
    else {
        engine::Log::Error("unknown table kind '" + args[0] + "'\n" + usage);
        return 2;
    }
    options.assetName = args[1];
    options.assetsFolder = "assets";
    // Kept optional so that an address given as an empty string still counts as given and skips
    // the settings lookup.
    std::optional<std::string> baseUrl;
    // Options come in pairs of flag and value, and the body advances i a second time to take the
    // value. When a flag is repeated, the last value wins.
    for (size_t i = 2; i < args.size(); ++i) {
        const std::string& flag = args[i];
        if (i + 1 >= args.size()) {
            engine::Log::Error("missing value after " + flag + "\n" + usage);
            return 2;
        }
        const std::string& value = args[++i];
        if (flag == "--csv")
            options.csvFile = value;
        else if (flag == "--assets")
            options.assetsFolder = value;
        else if (flag == "--base-url")
            baseUrl = value;
        else {
            engine::Log::Error("unknown option " + flag + "\n" + usage);
            return 2;
        }
    }
    // This waits until all options are read, because --assets may come after other flags and
    // decides where the settings are found. With a CSV file no address is needed, so the settings
    // are not opened.
    if (!baseUrl && !options.csvFile) {
        // The service's address is a setting of the assets, empty when committed.
        if (auto text = ReadFile(options.assetsFolder / "BrelvoSettings.json")) {
            // A discarded value is not an object, so malformed settings act like absent ones: the
            // address stays empty, and Run refuses to download without one.
            nlohmann::json settings = nlohmann::json::parse(*text, nullptr, false);
            if (settings.is_object() && settings.contains("spreadsheetBaseUrl") &&
                settings["spreadsheetBaseUrl"].is_string())
                baseUrl = settings["spreadsheetBaseUrl"].get<std::string>();
        }
    }
    options.baseUrl = baseUrl.value_or("");
    return Run(options);
}

}  // namespace SheetImport
