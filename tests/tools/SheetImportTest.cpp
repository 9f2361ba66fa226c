// The spreadsheet import: how a sheet splits and its numbers read, which
// columns fill which fields, and that the asset is replaced only by a whole
// successful import - a bad line, a failed download or a table that fails
// the game's checks leave the file byte for byte as it was.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/ConfigAssets.h"
#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/net/SimulatedNetwork.h"
#include "framework/util/Utility.h"
#include "support/EngineFixture.h"
#include "tools/sheet_import/SheetImport.h"

namespace {

namespace fs = std::filesystem;
using engine::LogLevel;

// Names the twelve columns in the order CharacterSheet writes them. The importer reads by position
// and other tests pass just "h" as a header, so these names are for the reader. The closing
// newline lets rows be appended directly.
const char* kCharacterHeader =
    "level,maxHealth,damage,moveSpeed,shootSpeed,crit,range,cost,costCoef,hpCoef,dmgCoef,diamond\n";

// Line numbers start at 1 and count blank lines too, so an error can point at the line a person
// sees in the sheet. Cells keep their spaces, and each trailing comma yields one more empty cell:
// " 1 , x,," has three commas and so four cells. A line of spaces alone counts as blank, a
// carriage return before the newline is dropped, and the last line needs no newline.
TEST(SheetSplit, LinesAndCellsAsTheyStand) {
    const auto lines = SheetImport::SplitSheet("a,b\r\n\r\n 1 , x,,\n   \nlast");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].number, 1);
    EXPECT_EQ(lines[0].cells, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(lines[1].number, 3);  // the blank line 2 is skipped
    EXPECT_EQ(lines[1].cells, (std::vector<std::string>{" 1 ", " x", "", ""}));
    EXPECT_EQ(lines[2].number, 5);
    EXPECT_EQ(lines[2].cells, std::vector<std::string>{"last"});
}

TEST(SheetNumbers, InvariantForms) {
    struct Whole {
        const char* cell;
        std::optional<int64_t> value;
    };
    // Only optional outer spaces, one sign and digits are accepted, so "1e3" is refused although
    // its value is whole. The limits are inclusive: 2147483647 passes, and one more gives no value
    // instead of a clamped or wrapped one.
    const std::vector<Whole> wholes = {
        {"12", 12},         {" 12 ", 12},   {"+5", 5},        {"-3", -3},        {"1.5", std::nullopt},
        {"1e3", std::nullopt}, {"", std::nullopt}, {"abc", std::nullopt}, {"12a", std::nullopt},
        {"2147483647", 2147483647}, {"2147483648", std::nullopt}, {"++1", std::nullopt}, {"- 1", std::nullopt},
    };
    for (const Whole& w : wholes) {
        SCOPED_TRACE(w.cell);
        EXPECT_EQ(SheetImport::ParseWhole(w.cell, INT32_MIN, INT32_MAX), w.value);
    }
    struct Decimal {
        const char* cell;
        std::optional<float> value;
    };
    // Decimals do take an exponent, unlike whole numbers. "1e40" is well formed but beyond the
    // largest float (about 3.4e38), so it gives no value, just as the words "inf" and "nan" do.
    // The accepted values are exact in a float, which makes plain equality fit here.
    const std::vector<Decimal> decimals = {
        {"1.5", 1.5f}, {" -0.25", -0.25f}, {"3", 3.0f},  {"1e2", 100.0f},       {".5", 0.5f},
        {"+2.5", 2.5f}, {"inf", std::nullopt}, {"nan", std::nullopt}, {"1.5.2", std::nullopt}, {"", std::nullopt},
        {"1e40", std::nullopt},
    };
    for (const Decimal& d : decimals) {
        SCOPED_TRACE(d.cell);
        EXPECT_EQ(SheetImport::ParseDecimal(d.cell), d.value);
    }
}

TEST(SheetRows, CharacterColumnsByPosition) {
    // The first row has a thirteenth cell, which is past the last column and must be ignored. The
    // blank lines must not produce rows.
    const std::string csv = std::string(kCharacterHeader) +
                            "7,120,10,5.5,1.25,5,7,100,1.08,1.07,1.09,5,ignored\n"
                            "\n"
                            "2,130,11,5,1,5,7,100,1.08,1.07,1.09,5\n\n";
    auto parsed = SheetImport::ParseCharacterRows(csv);
    // The parser returns either the rows or an ImportError. This has to stop the test on an error,
    // since std::get throws when the other alternative is held.
    ASSERT_TRUE(std::holds_alternative<std::vector<CharacterStatsInfo>>(parsed));
    const auto& rows = std::get<0>(parsed);
    ASSERT_EQ(rows.size(), 2u);
    // Row 1 is "LEVEL 1" whatever its level cell says.
    EXPECT_EQ(rows[0].levelName, "LEVEL 1");
    // The cell's 7 is stored as it stands. Parsing does not check the order of levels; a wrong
    // order is refused later in the import, as AFailedImportLeavesTheAssetAsItWas shows.
    EXPECT_EQ(rows[0].level, 7);
    EXPECT_EQ(rows[0].maxHealth, 120);  // health comes before damage in the sheet
    EXPECT_EQ(rows[0].damage, 10);
    EXPECT_FLOAT_EQ(rows[0].moveSpeed, 5.5f);
    EXPECT_FLOAT_EQ(rows[0].shootSpeed, 1.25f);
    EXPECT_EQ(rows[0].baseUpgradeCost, 100);
    EXPECT_FLOAT_EQ(rows[0].upgradeCostCoefficient, 1.08f);
    EXPECT_FLOAT_EQ(rows[0].upgradeHealthCoefficient, 1.07f);
    EXPECT_FLOAT_EQ(rows[0].upgradeDamageCoefficient, 1.09f);
    EXPECT_EQ(rows[0].baseDiamondUpgradeCost, 5);
    EXPECT_EQ(rows[1].levelName, "LEVEL 2");
}

TEST(SheetRows, ZombieColumnsPutHealthBeforeDamage) {
    // Neighbouring cells differ from each other, so two swapped columns cannot go unnoticed. The
    // zombie type has no cell; it comes from the argument to ParseZombieRows.
    const std::string csv =
        "h\n3,500,40,0.8,2.5,1.5,4.5,9.5,25,30,1,2,3,4\n";
    auto parsed = SheetImport::ParseZombieRows(csv, ZombieType::TankZombie);
    ASSERT_TRUE(std::holds_alternative<std::vector<ZombieStatsInfo>>(parsed));
    const ZombieStatsInfo& row = std::get<0>(parsed).at(0);
    EXPECT_EQ(row.levelName, "LEVEL 1");
    EXPECT_EQ(row.level, 3);
    EXPECT_EQ(row.type, ZombieType::TankZombie);
    EXPECT_EQ(row.maxHealth, 500);
    EXPECT_EQ(row.damage, 40);
    EXPECT_FLOAT_EQ(row.attackSpeed, 0.8f);
    EXPECT_FLOAT_EQ(row.moveSpeed, 2.5f);
    EXPECT_FLOAT_EQ(row.attackRange, 1.5f);
    EXPECT_FLOAT_EQ(row.jumpRange, 4.5f);
    EXPECT_FLOAT_EQ(row.rangeTargetAxit, 9.5f);
    EXPECT_EQ(row.score, 25);
    EXPECT_FLOAT_EQ(row.coinPercentage, 30);
    EXPECT_FLOAT_EQ(row.factorCoin, 1);
    EXPECT_FLOAT_EQ(row.timeBetweenSprintSpeed, 2);
    EXPECT_FLOAT_EQ(row.timeEffectiveSprintSpeed, 3);
    EXPECT_FLOAT_EQ(row.percentInscreaseSprintSpeed, 4);
}

TEST(SheetRows, ACommaInADecimalShiftsTheLaterColumns) {
    // "5,5" written for 5.5 becomes two cells: every later column moves one
    // place right, so a coefficient lands in the whole-number diamond column.
    const std::string csv = std::string(kCharacterHeader) + "1,120,10,5,5,1.25,5,7,100,1.08,1.07,1.09,5\n";
    auto parsed = SheetImport::ParseCharacterRows(csv);
    ASSERT_TRUE(std::holds_alternative<SheetImport::ImportError>(parsed));
    // The split cell makes thirteen cells, and extra cells are no error, so the line passes the
    // count. Column 6 then reads 1.25, column 8 reads 7 and column 9 reads 100, all acceptable
    // there. Column 12 is the first to clash, which is why the message names a column far from the
    // actual mistake.
    EXPECT_EQ(std::get<SheetImport::ImportError>(parsed).message,
              "line 2, column 12 (baseDiamondUpgradeCost): '1.09' is not a whole number in range");
}

TEST(SheetRows, ErrorsNameTheLineAndTheColumn) {
    struct Case {
        const char* what;
        std::string csv;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"empty", "", "the sheet is empty"},
        {"header only", "Level,WinMoney,CoinPerLevel,DiamondInLevel\n\n",
         "the sheet has a header and no data rows"},
        {"decimal in a whole column", "h\n1,100,10,1\n2,1.5,10,1\n",
         "line 3, column 2 (WinMoney): '1.5' is not a whole number in range"},
        {"text", "h\n1,100,ten,1\n", "line 2, column 3 (CoinPerLevel): 'ten' is not a whole number in range"},
        {"short line", "h\n\n1,100,10\n", "line 3 has 3 cells, the sheet has 4 columns (Level, WinMoney"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto parsed = SheetImport::ParseLevelRows(c.csv);
        ASSERT_TRUE(std::holds_alternative<SheetImport::ImportError>(parsed));
        // A substring search, because the short-line message goes on to list the remaining column
        // names after the part given here.
        EXPECT_NE(std::get<SheetImport::ImportError>(parsed).message.find(c.message), std::string::npos)
            << std::get<SheetImport::ImportError>(parsed).message;
    }
    auto parsed = SheetImport::ParseCharacterRows(std::string(kCharacterHeader) + "1,120,10,fast,1,5,7,100,1,1,1,5\n");
    ASSERT_TRUE(std::holds_alternative<SheetImport::ImportError>(parsed));
    // A decimal column has its own wording, "is not a number", without the "whole" and "in range"
    // of the whole-number columns.
    EXPECT_EQ(std::get<SheetImport::ImportError>(parsed).message,
              "line 2, column 4 (moveSpeed): 'fast' is not a number");
}

// ---- Whole imports into an assets folder -----------------------------------------

class SheetImportRunTest : public ::testing::Test {
protected:
    // Each test works on copies of the real assets in a temporary folder, so an import can
    // overwrite them freely. The subfolders are made first because copy_file does not create
    // missing folders.
    void SetUp() override {
        folder_ = testsupport::MakeTempFolder("import");
        fs::create_directories(folder_ / "CharacterStats");
        fs::create_directories(folder_ / "ZombieStats");
        fs::copy_file(testsupport::SourceAssets() / "CharacterStats" / "Pistol.json",
                      folder_ / "CharacterStats" / "Pistol.json");
        fs::copy_file(testsupport::SourceAssets() / "ZombieStats" / "TankZombie.json",
                      folder_ / "ZombieStats" / "TankZombie.json");
        fs::copy_file(testsupport::SourceAssets() / "ZombieLevelData.json", folder_ / "ZombieLevelData.json");
    }
    void TearDown() override {
        // The error_code overload keeps a failed clean-up from throwing out of the teardown.
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    // Binary mode avoids line-ending translation, so a comparison of two results really is byte
    // for byte. A file that cannot be opened reads as an empty string.
    std::string Bytes(const std::string& name) {
        std::ifstream in(folder_ / (name + ".json"), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    fs::path Sheet(const std::string& text) {
        const fs::path path = folder_ / "sheet.csv";
        // The unnamed stream closes at the end of this statement, so the text is on disk before
        // the path is returned. The path is the same on each call within a test, so a new sheet
        // replaces the previous one.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        return path;
    }
    // Fills in only what both kinds of import share. The caller still has to choose a source: a
    // csvFile, or a baseUrl with a network. The name is relative to the assets folder and has no
    // ".json".
    SheetImport::Options Options(SheetImport::TableKind kind, std::string name) {
        SheetImport::Options o;
        o.kind = kind;
        o.assetName = std::move(name);
        o.assetsFolder = folder_;
        return o;
    }
    // The sheet a designer would export from the table as it stands.
    static std::string CharacterSheet(const CharacterStatsBaseData& table) {
        std::ostringstream csv;
        csv << kCharacterHeader;
        // The order of the fields has to match kCharacterHeader, as the importer goes by position.
        // levelName is left out because it is rebuilt from the row's place. The stream prints
        // floats with six significant digits, so the round trip relies on the table holding no
        // longer ones.
        for (const CharacterStatsInfo& r : table.characterStatsInfos)
            csv << r.level << ',' << r.maxHealth << ',' << r.damage << ',' << r.moveSpeed << ',' << r.shootSpeed
                << ',' << r.percentCriticalDamage << ',' << r.attackRange << ',' << r.baseUpgradeCost << ','
                << r.upgradeCostCoefficient << ',' << r.upgradeHealthCoefficient << ','
                << r.upgradeDamageCoefficient << ',' << r.baseDiamondUpgradeCost << "\r\n";
        return csv.str();
    }

    // Holds the copied assets and also the sheet.csv that Sheet writes.
    fs::path folder_;
};

TEST_F(SheetImportRunTest, ASheetOfTheTableReimportsToTheSameAsset) {
    engine::Assets shipped(testsupport::SourceAssets());
    auto table = ConfigAssets::LoadCharacterStats(shipped, "CharacterStats/Pistol");
    ASSERT_TRUE(table);
    auto options = Options(SheetImport::TableKind::CharacterStats, "CharacterStats/Pistol");
    options.csvFile = Sheet(CharacterSheet(*table));
    engine::LogCapture log;
    ASSERT_EQ(SheetImport::Run(options), 0);
    EXPECT_TRUE(log.Has(LogLevel::Info, "Done"));
    // Compares parsed documents, not bytes, so indentation and the order of keys may differ while
    // every value has to match.
    EXPECT_EQ(nlohmann::json::parse(Bytes("CharacterStats/Pistol")),
              nlohmann::json::parse(std::ifstream(testsupport::SourceAssets() / "CharacterStats" / "Pistol.json")));
}

TEST_F(SheetImportRunTest, ANewSheetReplacesTheRowsAndKeepsTheIds) {
    // A sheet has no cells for the two ids, so after the import they can only have come from the
    // asset that was there before. They are set to known values first, to make losing them
    // visible.
    nlohmann::json head = nlohmann::json::parse(Bytes("ZombieStats/TankZombie"));
    head["id"] = "doc-1";
    head["gridId"] = "77";
    std::ofstream(folder_ / "ZombieStats" / "TankZombie.json", std::ios::trunc) << head.dump(2);

    auto options = Options(SheetImport::TableKind::ZombieStats, "ZombieStats/TankZombie");
    options.csvFile = Sheet("header\n1,90,20,0.8,1.4,1.3,4,9,25,50,1,0,0,0\n2,95,21,0.8,1.4,1.3,4,9,25,50,1,0,0,0\n");
    ASSERT_EQ(SheetImport::Run(options), 0);

    engine::Assets assets(folder_);
    auto table = ConfigAssets::LoadZombieStats(assets, "ZombieStats/TankZombie");
    ASSERT_TRUE(table);
    EXPECT_EQ(table->id, "doc-1");
    EXPECT_EQ(table->gridId, "77");
    EXPECT_EQ(table->type, ZombieType::TankZombie);
    // Stops the test when the row count is wrong, since the checks below index the second row.
    ASSERT_EQ(table->LevelMax(), 2);
    EXPECT_EQ(table->characterStatsInfos[1].maxHealth, 95);
    EXPECT_EQ(table->characterStatsInfos[1].type, ZombieType::TankZombie);
}

TEST_F(SheetImportRunTest, AFailedImportLeavesTheAssetAsItWas) {
    struct Case {
        const char* what;
        SheetImport::TableKind kind;
        const char* asset;
        std::string sheet;
        const char* message;
    };
    // The first two cases fail while the sheet is parsed. The last two parse well and are refused
    // by the game's own checks on the finished table: a health of 80 under the minimum of 100, and
    // a second row whose level is 1 where 2 is due.
    const std::vector<Case> cases = {
        {"a bad cell after good rows", SheetImport::TableKind::LevelData, "ZombieLevelData",
         "h\n1,100,10,1\n2,110,10,1\n3,1.5,10,1\n", "line 4, column 2 (WinMoney)"},
        {"a header alone", SheetImport::TableKind::LevelData, "ZombieLevelData", "Level,WinMoney\n",
         "no data rows"},
        {"rows the game would refuse", SheetImport::TableKind::CharacterStats, "CharacterStats/Pistol",
         std::string(kCharacterHeader) + "1,80,10,5,1,5,7,100,1.08,1.07,1.08,5\n",
         "characterStatsInfos[0].maxHealth: 80 is below 100"},
        {"levels out of order", SheetImport::TableKind::CharacterStats, "CharacterStats/Pistol",
         std::string(kCharacterHeader) + "1,120,10,5,1,5,7,100,1.08,1.07,1.08,5\n1,130,11,5,1,5,7,100,1.08,1.07,1.08,5\n",
         "characterStatsInfos[1].level: expected 2, found 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Read again for each case, because the cases share one folder and name different assets.
        const std::string before = Bytes(c.asset);
        auto options = Options(c.kind, c.asset);
        options.csvFile = Sheet(c.sheet);
        engine::LogCapture log;
        EXPECT_EQ(SheetImport::Run(options), 1);
        EXPECT_EQ(Bytes(c.asset), before);
        EXPECT_GE(log.CountContaining(LogLevel::Error, c.message), 1);
        // The log has to name the asset as well as the reason.
        EXPECT_GE(log.CountContaining(LogLevel::Error, std::string("Asset '") + c.asset + "'"), 1);
        EXPECT_FALSE(log.Has(LogLevel::Info, "Done"));
        // No half-finished temporary file may stay beside the asset after a failure.
        EXPECT_FALSE(fs::exists(folder_ / (std::string(c.asset) + ".json.tmp")));
    }
}

// Three exit codes are told apart: 2 for arguments that make no valid command (an unknown kind, or
// no asset name), 1 for an import that was tried and failed, 0 for success. An asset that does not
// exist yet is a failure of the second sort, as an import updates an existing file and does not
// create one.
TEST_F(SheetImportRunTest, CommandLine) {
    const std::string before = Bytes("ZombieLevelData");
    engine::LogCapture log;
    EXPECT_EQ(SheetImport::Main({"weapons", "X"}), 2);
    EXPECT_EQ(SheetImport::Main({"level"}), 2);
    EXPECT_EQ(SheetImport::Main({"level", "Missing", "--assets", folder_.string(), "--csv", Sheet("h\n1,1,1,1\n").string()}), 1);
    EXPECT_GE(log.CountContaining(LogLevel::Error, "Asset 'Missing': cannot read"), 1);
    EXPECT_EQ(SheetImport::Main({"level", "ZombieLevelData", "--assets", folder_.string(), "--csv",
                                 Sheet("h\n1,100,10,1\n2,200,20,2\n").string()}),
              0);
    engine::Assets assets(folder_);
    auto table = ConfigAssets::LoadZombieLevelData(assets);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->levelDataInfo.size(), 2u);
    // Guards against a run that reports success without writing.
    EXPECT_NE(Bytes("ZombieLevelData"), before);
}

// ---- Downloads ------------------------------------------------------------------

class SheetDownloadTest : public SheetImportRunTest {
protected:
    // Answers are scripted per full address: sheet "5" gives a two-row CSV and sheet "6" a 404. A
    // test picks its outcome through the gridId it stores in the table.
    void SetUp() override {
        SheetImportRunTest::SetUp();
        net_.AnswerBody(Export("5"), "Level,WinMoney,CoinPerLevel,DiamondInLevel\r\n1,100,10,1\r\n2,120,11,1\r\n");
        engine::net::ScriptedAnswer missing;
        missing.status = 404;
        net_.Answer(Export("6"), missing);
    }
    void TearDown() override {
        // The address is set through a static call and not on the fixture, so it is reset here
        // before another test runs.
        AFramework::Utility::SetSpreadsheetBaseUrl("");
        SheetImportRunTest::TearDown();
    }
    // A download finds its sheet through the ids inside the asset, not through the options, so a
    // test has to write them to the copied file before it calls Run.
    void SetSheetIds(const std::string& id, const std::string& gridId) {
        nlohmann::json table = nlohmann::json::parse(Bytes("ZombieLevelData"));
        table["id"] = id;
        table["gridId"] = gridId;
        std::ofstream(folder_ / "ZombieLevelData.json", std::ios::trunc) << table.dump(2);
    }
    static std::string base() { return "https://sheets.test"; }
    static std::string Export(const std::string& gid) {
        // The document is always "levels-doc" here, so a table with any other id does not reach a
        // scripted answer. The table's gridId becomes the gid parameter.
        return base() + "/spreadsheets/d/levels-doc/export?format=csv&gid=" + gid;
    }
    SheetImport::Options Download() {
        auto options = Options(SheetImport::TableKind::LevelData, "ZombieLevelData");
        options.baseUrl = base();
        // A borrowed pointer to the fixture's network, which therefore has to outlive the run. No
        // csvFile is set, and that is what makes Run download.
        options.network = &net_;
        return options;
    }

    engine::net::SimulatedNetwork net_;
};

TEST_F(SheetDownloadTest, TheTablesSheetIsDownloaded) {
    SetSheetIds("levels-doc", "5");
    ASSERT_EQ(SheetImport::Run(Download()), 0);
    // Exactly one request, built from the table's own id and gridId; the first check also keeps
    // the [0] below in range.
    ASSERT_EQ(net_.requests().size(), 1u);
    EXPECT_EQ(net_.requests()[0].url, Export("5"));
    engine::Assets assets(folder_);
    auto table = ConfigAssets::LoadZombieLevelData(assets);
    ASSERT_TRUE(table);
    ASSERT_EQ(table->levelDataInfo.size(), 2u);
    EXPECT_EQ(table->levelDataInfo[1].WinMoney, 120);
    // The id survives the import, so the same table can be downloaded again later.
    EXPECT_EQ(table->id, "levels-doc");
}

TEST_F(SheetDownloadTest, AFailedDownloadChangesNothing) {
    struct Case {
        const char* what;
        std::string id, gridId;
        std::string address;
        const char* message;
    };
    // Only the first case is about a server's answer. The others concern the settings: the
    // document id, the service address and its scheme, where plain http is turned down.
    const std::vector<Case> cases = {
        {"refused", "levels-doc", "6", base(),
         "the download of sheet '6' of document 'levels-doc' failed: HTTP status 404"},
        {"no document id", "", "5", base(), "id: no spreadsheet document id to download"},
        {"no service address", "levels-doc", "5", "", "no spreadsheet service address is set"},
        {"plain http service", "levels-doc", "5", "http://sheets.test", "is not an https address"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetSheetIds(c.id, c.gridId);
        // Taken after SetSheetIds, which rewrites the file itself; taken earlier, the comparison
        // below would fail even when the import changed nothing.
        const std::string before = Bytes("ZombieLevelData");
        auto options = Download();
        options.baseUrl = c.address;
        engine::LogCapture log;
        EXPECT_EQ(SheetImport::Run(options), 1);
        EXPECT_EQ(Bytes("ZombieLevelData"), before);
        EXPECT_GE(log.CountContaining(LogLevel::Error, c.message), 1);
    }
    // A server that went away is a failed download too.
    engine::net::ScriptedAnswer down;
    // Stands for a connection that never gives an HTTP status, unlike the scripted 404.
    down.fails = true;
    // Takes the place of the good answer that SetUp scripted for the same address.
    net_.Answer(Export("5"), down);
    SetSheetIds("levels-doc", "5");
    const std::string before = Bytes("ZombieLevelData");
    engine::LogCapture log;
    EXPECT_EQ(SheetImport::Run(Download()), 1);
    EXPECT_EQ(Bytes("ZombieLevelData"), before);
    EXPECT_GE(log.CountContaining(LogLevel::Error, "failed: connection refused"), 1);
}

}  // namespace
