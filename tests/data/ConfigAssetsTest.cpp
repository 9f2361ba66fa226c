// Loading the configuration assets: every shipped asset loads and passes its
// checks (so a bad edit of the data fails here), and each kind of fault - a
// missing or malformed file, a missing field, a value of the wrong kind, a
// duplicate id, a table shorter than its readers index - gives nullptr and
// an error line naming the asset and the field.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/ConfigAssets.h"
#include "data/GameConfiguration.h"
#include "engine/Assets.h"
#include "engine/Log.h"
#include "support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;
using engine::LogLevel;
using Json = nlohmann::json;

// ---- The shipped assets -----------------------------------------------------

class ShippedAssetsTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so no table loaded by one test can
    // serve another.
    engine::Assets assets_{testsupport::SourceAssets()};
    // Being a member, the capture is in place before the test body runs, so the lines the loaders
    // log there can be read back afterwards.
    engine::LogCapture log_;
};

// A non-null result is not enough here. Each captured line is turned into a failure with no filter
// on its level, so an asset that loads but logs something also fails the test and shows its text.
TEST_F(ShippedAssetsTest, EveryAssetLoadsWithoutAnError) {
    auto roster = ConfigAssets::LoadCharacterConfig(assets_);
    auto bosses = ConfigAssets::LoadBossConfig(assets_);
    auto zombies = ConfigAssets::LoadZombieConfig(assets_);
    auto levels = ConfigAssets::LoadZombieLevelData(assets_);
    auto items = ConfigAssets::LoadItemResourceData(assets_);
    EXPECT_TRUE(roster);
    EXPECT_TRUE(bosses);
    EXPECT_TRUE(zombies);
    EXPECT_TRUE(levels);
    EXPECT_TRUE(items);
    for (const auto& line : log_.Lines()) ADD_FAILURE() << line.text;
    // The EXPECT checks above let the test go on, so one run reports every asset that failed. This
    // return then keeps the size checks below from dereferencing a null result.
    if (!roster || !bosses || !zombies || !levels || !items) return;

    // ASSERT, because the loop after it would pass without checking anything if the roster were
    // empty. Ten entries are one for each character type, 0 to 9.
    ASSERT_EQ(roster->charConfig.size(), 10u);
    for (const CharConfig& c : roster->charConfig) {
        SCOPED_TRACE(c.nameCharater);
        // The table reference is followed without a null check. That holds because the loader
        // rejects a roster whose stats table is missing, as the fault cases below show.
        EXPECT_EQ(c.characterStatsBaseData->LevelMax(), 100);
    }
    // One entry per boss type. The loader checks the same count and also the order, so an entry's
    // index and its type go together.
    ASSERT_EQ(bosses->listBossInfo.size(), 12u);
    EXPECT_EQ(zombies->listZombieInfo.size(), 9u);
    // The level table needs one row for each playable level, so raising TotalLevel without adding
    // rows fails here. The cast matches the unsigned type of size().
    EXPECT_EQ(levels->levelDataInfo.size(), static_cast<size_t>(GameConfiguration::TotalLevel));
    EXPECT_EQ(items->listItemResource.size(), 14u);
}

// The comparison is exact, so the table must hold truncated values. With a base of 100 and a
// factor of 1.5, level 5 is 100 x 1.5^4 = 506.25, and a row that says 507 fails.
TEST_F(ShippedAssetsTest, CharacterRowsAreTheStatsOfTheirLevel) {
    // The revive restore reads the row of the character's level and the
    // set-up grows the first row: the two must agree at every level.
    auto roster = ConfigAssets::LoadCharacterConfig(assets_);
    ASSERT_TRUE(roster);
    for (const CharConfig& c : roster->charConfig) {
        const auto& rows = c.characterStatsBaseData->characterStatsInfos;
        for (const CharacterStatsInfo& row : rows) {
            SCOPED_TRACE(c.nameCharater + " level " + std::to_string(row.level));
            // Growth starts from the first row each time, not from the row before, so truncation
            // does not add up. From 100 with factor 1.5, level 5 is 506 directly, but 505 if grown
            // from the truncated 337 of level 4.
            const CharacterStatsInfo grown = GameConfiguration::CharacterStatsAtLevel(rows.front(), row.level);
            EXPECT_EQ(row.maxHealth, grown.maxHealth);
            EXPECT_EQ(row.damage, grown.damage);
            // The loader accepts a row without levelName, so this check is what keeps the names of
            // the shipped rows complete and in step with their levels.
            EXPECT_EQ(row.levelName, "LEVEL " + std::to_string(row.level));
        }
    }
}

// The unlock levels must rise strictly, so two characters that share an unlock level fail as well
// as two in the wrong order. The order meant is that of listIDCharacter, not the order of the
// entries in the asset.
TEST_F(ShippedAssetsTest, UnlockLevelsGrowAlongTheRosterOrder) {
    auto roster = ConfigAssets::LoadCharacterConfig(assets_);
    ASSERT_TRUE(roster);
    // Starts one below the lowest unlock level the loader accepts, so that a first character
    // unlocked at 0 passes the strict comparison.
    int previous = -1;
    for (int id : GameConfiguration::listIDCharacter) {
        const CharConfig* entry = nullptr;
        // Each id has to be searched for, because the list runs 0, 7, 3, 1 and so on, and a
        // position in it is not an index into charConfig. The loader refuses duplicate ids, so
        // there is at most one match.
        for (const CharConfig& c : roster->charConfig)
            if (c.id == id) entry = &c;
        // ASSERT stops the test before the null entry is dereferenced, and the message gives the
        // id that has no entry.
        ASSERT_NE(entry, nullptr) << id;
        SCOPED_TRACE(entry->nameCharater);
        EXPECT_GT(entry->conditionCharacterUnlock.worldCompleteID, previous);
        previous = entry->conditionCharacterUnlock.worldCompleteID;
    }
}

// Two lookups with different rules are compared. The one for a played level clamps at both ends,
// while the one by level gives nullptr past the last row. Comparing addresses also proves that
// they return rows of the table itself and not copies.
TEST_F(ShippedAssetsTest, ZombieTablesServeEveryLevelAndClampPastTheEnd) {
    auto table = ConfigAssets::LoadZombieStats(assets_, "ZombieStats/Normal");
    ASSERT_TRUE(table);
    EXPECT_EQ(table->GetStatsInfoForPlayedLevel(1), &table->characterStatsInfos.front());
    EXPECT_EQ(table->GetStatsInfoForPlayedLevel(0), &table->characterStatsInfos.front());
    EXPECT_EQ(table->GetStatsInfoForPlayedLevel(table->LevelMax() + 50), &table->characterStatsInfos.back());
    // Level n sits at index n - 1. The loader guarantees this by refusing rows whose level is out
    // of order, so code that inserts or removes a row has to renumber those after it.
    EXPECT_EQ(table->GetCharacterStatsInfoByLevel(2), &table->characterStatsInfos[1]);
    // Past the end without clamping: no row and a line naming the table.
    EXPECT_EQ(table->GetCharacterStatsInfoByLevel(table->LevelMax() + 1), nullptr);
    // The table ends at level 100, so LevelMax() + 1 asks for 101. The count is exactly one, which
    // shows that the failed lookup logs a single line.
    EXPECT_EQ(log_.CountContaining(LogLevel::Error, "Asset 'ZombieStats/Normal': characterStatsInfos: level 101"), 1);
}

// ---- Faults ---------------------------------------------------------------------

// A copy of the shipped assets in a temporary folder, edited per case.
class AssetFaultTest : public ::testing::Test {
protected:
    // The copy is recursive because the stats tables live in subfolders of the assets. The edits
    // then touch the copy, and the shipped files stay as they are.
    void SetUp() override {
        folder_ = testsupport::MakeTempFolder("assets");
        fs::copy(testsupport::SourceAssets(), folder_, fs::copy_options::recursive);
    }
    // The error_code overload does not throw on a file system error, so a folder that cannot be
    // removed does not fail a test whose checks have passed.
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    // The name may hold a subfolder, as in "CharacterStats/Pistol", and goes without its
    // extension. The file must exist and be valid JSON, since parse throws otherwise. The stream
    // closes on return, before Edit writes to the same path.
    Json Read(const std::string& name) {
        std::ifstream in(folder_ / (name + ".json"));
        return Json::parse(in);
    }
    void Write(const std::string& name, const Json& json) { WriteText(name, json.dump(2)); }
    // Takes raw text, so a test can write content that is not valid JSON, which Write cannot
    // produce from a Json value.
    void WriteText(const std::string& name, const std::string& text) {
        // Does nothing when the folder is already there, and lets a case write an asset into a new
        // subfolder.
        fs::create_directories((folder_ / (name + ".json")).parent_path());
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // a loader run next sees the whole text. Truncation matters when the new text is shorter,
        // because no tail of the old file may remain.
        std::ofstream(folder_ / (name + ".json"), std::ios::binary | std::ios::trunc) << text;
    }
    // The change gets the whole parsed document by reference and alters it in place. What it
    // leaves untouched is written back with the same values, so a case differs from the shipped
    // asset by its own edit alone.
    void Edit(const std::string& name, const std::function<void(Json&)>& change) {
        Json json = Read(name);
        change(json);
        Write(name, json);
    }

    fs::path folder_;
};

struct FaultCase {
    const char* what;
    // Also handed to Loads as the table name, which only the two stats loaders use.
    const char* asset;                 // the file edited
    std::function<void(Json&)> edit;   // null: the case writes the file itself
    // Must be one of the keys compared in Loads.
    const char* load;                  // which loader runs
    // Matched as a part of the line. Some cases give the full "Asset '...'" prefix and others only
    // the field path and the reason.
    const char* expected;              // an error line holds this text
};

// Runs the loader named by `load` on a fresh Assets over `folder`.
bool Loads(const fs::path& folder, const std::string& load, const std::string& name) {
    // A new Assets for each call makes the loader read the files as they are now, after the edit,
    // and not a table kept from an earlier load.
    engine::Assets assets(folder);
    if (load == "roster") return ConfigAssets::LoadCharacterConfig(assets) != nullptr;
    if (load == "bosses") return ConfigAssets::LoadBossConfig(assets) != nullptr;
    if (load == "zombies") return ConfigAssets::LoadZombieConfig(assets) != nullptr;
    if (load == "levels") return ConfigAssets::LoadZombieLevelData(assets) != nullptr;
    if (load == "items") return ConfigAssets::LoadItemResourceData(assets) != nullptr;
    // Only this loader and the next take a table name. The others have a fixed asset, so callers
    // may pass any text for them.
    if (load == "character stats") return ConfigAssets::LoadCharacterStats(assets, name) != nullptr;
    if (load == "zombie stats") return ConfigAssets::LoadZombieStats(assets, name) != nullptr;
    // A misspelt key in a case is reported here. Returning true then also fails the caller's
    // EXPECT_FALSE, so the case cannot pass as a detected fault.
    ADD_FAILURE() << "unknown loader " << load;
    return true;
}

TEST_F(AssetFaultTest, EachFaultNamesTheAssetAndTheField) {
    // Each edit aims at one rule. A maxHealth of 100 in row 5 passes the floor of 100, so it is
    // the rule against falling health that catches it. Indexes count from 0 but levels from 1, so
    // row [2] is expected to hold level 3. Likewise item [13] holds type 14.
    const std::vector<FaultCase> cases = {
        {"missing field", "CharacterStats/Pistol",
         [](Json& j) { j["characterStatsInfos"][1].erase("damage"); }, "character stats",
         "Asset 'CharacterStats/Pistol': characterStatsInfos[1].damage: missing"},
        {"decimal in a whole-number field", "CharacterStats/Pistol",
         [](Json& j) { j["characterStatsInfos"][0]["level"] = 1.5; }, "character stats",
         "characterStatsInfos[0].level: expected a whole number, found a decimal number"},
        {"text in a number field", "CharacterStats/Pistol",
         [](Json& j) { j["characterStatsInfos"][3]["maxHealth"] = "lots"; }, "character stats",
         "characterStatsInfos[3].maxHealth: expected a whole number, found text"},
        {"int out of 32-bit range", "CharacterStats/Pistol",
         [](Json& j) { j["characterStatsInfos"][0]["level"] = 4294967296LL; }, "character stats",
         "characterStatsInfos[0].level: 4294967296 is out of range"},
        {"no rows", "CharacterStats/Pistol", [](Json& j) { j["characterStatsInfos"] = Json::array(); },
         "character stats", "Asset 'CharacterStats/Pistol': characterStatsInfos: the table has no rows"},
        {"rows out of level order", "CharacterStats/Pistol",
         [](Json& j) { j["characterStatsInfos"][2]["level"] = 2; }, "character stats",
         "characterStatsInfos[2].level: expected 3, found 2"},
        {"health below 100", "CharacterStats/Pistol",
         [](Json& j) { j["characterStatsInfos"][0]["maxHealth"] = 99; }, "character stats",
         "characterStatsInfos[0].maxHealth: 99 is below 100"},
        {"health that falls", "CharacterStats/Pistol",
         [](Json& j) { j["characterStatsInfos"][5]["maxHealth"] = 100; }, "character stats",
         "characterStatsInfos[5].maxHealth: falls below the row before"},
        {"roster: duplicate id", "CharacterConfig",
         [](Json& j) {
             // Id and type change together. An id that differs from its type is a fault of its
             // own, as the next case shows, so changing the id alone would not isolate the
             // duplicate.
             j["charConfig"][3]["id"] = 0;
             j["charConfig"][3]["type"] = 0;
         },
         "roster", "Asset 'CharacterConfig': charConfig[3].id: duplicate id 0 (first at charConfig[0])"},
        {"roster: id that is not its type", "CharacterConfig", [](Json& j) { j["charConfig"][2]["id"] = 7; },
         "roster", "charConfig[2].id: 7 differs from its type TwoPistol (2)"},
        {"roster: a character missing", "CharacterConfig", [](Json& j) { j["charConfig"].erase(9); }, "roster",
         "charConfig: no entry for Witch (9)"},
        {"roster: missing nested field", "CharacterConfig",
         [](Json& j) { j["charConfig"][1]["conditionCharacterUnlock"].erase("worldCompleteID"); }, "roster",
         "charConfig[1].conditionCharacterUnlock.worldCompleteID: missing"},
        {"roster: unknown enum value", "CharacterConfig", [](Json& j) { j["charConfig"][1]["type"] = 10; },
         "roster", "charConfig[1].type: 10 is not a valid value (0 to 9)"},
        {"roster: stats table missing", "CharacterConfig",
         [](Json& j) { j["charConfig"][4]["characterStatsBaseData"] = "CharacterStats/Nope"; }, "roster",
         "charConfig[4].characterStatsBaseData: table 'CharacterStats/Nope' is missing"},
        {"roster: skin names short", "CharacterConfig",
         [](Json& j) { j["charConfig"][0]["skinStatsBaseData"]["listSkinStatsInfoData"].erase(0); }, "roster",
         "charConfig[0].skinStatsBaseData.listSkinStatsInfoData: 4 skin names for 5 skins"},
        {"roster: ad skin outside the skins", "CharacterConfig",
         [](Json& j) { j["charConfig"][0]["listIdSkinAds"] = Json::array({0}); }, "roster",
         "charConfig[0].listIdSkinAds[0]: 0 is not a skin to win"},
        {"roster: selected skin outside the skins", "CharacterConfig",
         [](Json& j) { j["charConfig"][0]["selectedSkin"] = 5; }, "roster",
         "charConfig[0].selectedSkin: 5 is not a skin of the character"},
        {"roster: unlock level past the game", "CharacterConfig",
         [](Json& j) { j["charConfig"][0]["conditionCharacterUnlock"]["worldCompleteID"] = 101; }, "roster",
         "charConfig[0].conditionCharacterUnlock.worldCompleteID: 101 is outside 0-100"},
        {"roster: not an object", "CharacterConfig", [](Json& j) { j["charConfig"][0] = 5; }, "roster",
         "charConfig[0]: expected an object, found a whole number"},
        {"bosses: one short", "BossConfig", [](Json& j) { j["listBossInfo"].erase(11); }, "bosses",
         "Asset 'BossConfig': listBossInfo: 11 entries, one per boss (12) expected"},
        {"bosses: out of order", "BossConfig", [](Json& j) { std::swap(j["listBossInfo"][0], j["listBossInfo"][1]); },
         "bosses", "listBossInfo[0].type: Boss_2 out of BossType order (expected Boss_1)"},
        {"bosses: duplicate id", "BossConfig", [](Json& j) { j["listBossInfo"][5]["id"] = 1; }, "bosses",
         "listBossInfo[5].id: duplicate id 1 (first at listBossInfo[0])"},
        {"bosses: a zombie table", "BossConfig",
         [](Json& j) { j["listBossInfo"][2]["zombieStatsBaseData"] = "ZombieStats/Normal"; }, "bosses",
         "listBossInfo[2].zombieStatsBaseData: table 'ZombieStats/Normal' is of kind Normal, not Boss"},
        {"zombies: a kind missing", "ZombieConfig", [](Json& j) { j["listZombieInfo"].erase(0); }, "zombies",
         "listZombieInfo: no entry for Normal (0)"},
        {"zombie table: no rows", "ZombieStats/TankZombie",
         [](Json& j) { j["characterStatsInfos"] = Json::array(); }, "zombie stats",
         "Asset 'ZombieStats/TankZombie': characterStatsInfos: the table has no rows"},
        {"zombie table: wrong kind of row", "ZombieStats/TankZombie",
         [](Json& j) { j["characterStatsInfos"][7]["type"] = 0; }, "zombie stats",
         "characterStatsInfos[7].type: row of kind Normal in a table of kind TankZombie"},
        {"levels: no rows", "ZombieLevelData", [](Json& j) { j["levelDataInfo"] = Json::array(); }, "levels",
         "Asset 'ZombieLevelData': levelDataInfo: the table has no rows"},
        {"levels: negative pay", "ZombieLevelData", [](Json& j) { j["levelDataInfo"][40]["WinMoney"] = -5; },
         "levels", "levelDataInfo[40].WinMoney: -5 is below 0"},
        {"levels: missing field", "ZombieLevelData", [](Json& j) { j["levelDataInfo"][0].erase("DiamondInLevel"); },
         "levels", "levelDataInfo[0].DiamondInLevel: missing"},
        {"items: a type missing", "ItemResourceData", [](Json& j) { j["listItemResource"].erase(13); }, "items",
         "Asset 'ItemResourceData': listItemResource: no entry for SpeedUpTime (14)"},
        {"items: duplicate type", "ItemResourceData", [](Json& j) { j["listItemResource"][4]["type"] = 1; },
         "items", "listItemResource[4].type: duplicate type Coin (first at listItemResource[0])"},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.what);
        // GoogleTest has already called SetUp once for the whole test. Removing that folder and
        // copying the assets again gives each case unedited files; without it the edits of
        // CharacterStats/Pistol would pile up and one fault could hide another.
        TearDown();
        SetUp();
        Edit(c.asset, c.edit);
        // Opened inside the loop, so a line logged for an earlier case cannot satisfy this one.
        engine::LogCapture log;
        EXPECT_FALSE(Loads(folder_, c.load, c.asset));
        // At least one line, not exactly one, because a single edit may break more than one rule.
        EXPECT_GE(log.CountContaining(LogLevel::Error, c.expected), 1);
        // The captured lines are printed only when the expected text is absent, so a reworded
        // message can be compared with the case at once.
        if (log.CountContaining(LogLevel::Error, c.expected) == 0)
            for (const auto& line : log.Lines()) ADD_FAILURE() << "logged: " << line.text;
    }
}

// The three blocks share one folder and their damage adds up. They stay independent because each
// runs a different loader, and each has its own capture to count in.
TEST_F(AssetFaultTest, MissingAndMalformedFiles) {
    {
        engine::LogCapture log;
        fs::remove(folder_ / "ZombieLevelData.json");
        EXPECT_FALSE(Loads(folder_, "levels", ""));
        EXPECT_EQ(log.CountContaining(LogLevel::Error, "Asset 'ZombieLevelData': file not found"), 1);
    }
    {
        engine::LogCapture log;
        // The array is cut off, so the parser fails at the end of the input. The loader has to
        // turn that into a line and a nullptr; an exception that left it would fail the test.
        WriteText("ItemResourceData", "{\"listItemResource\": [");
        EXPECT_FALSE(Loads(folder_, "items", ""));
        EXPECT_EQ(log.CountContaining(LogLevel::Error, "Asset 'ItemResourceData': malformed JSON"), 1);
    }
    {
        // A stats table that does not load takes its roster with it, and both
        // lines say which asset failed.
        engine::LogCapture log;
        // Witch is the entry at index 9, hence charConfig[9] in the second message. The roster
        // file itself is intact, so the failure can come only from the table it refers to.
        fs::remove(folder_ / "CharacterStats" / "Witch.json");
        EXPECT_FALSE(Loads(folder_, "roster", ""));
        // Exactly one line, so the missing table is not reported again on its way up to the
        // roster.
        EXPECT_EQ(log.CountContaining(LogLevel::Error, "Asset 'CharacterStats/Witch': file not found"), 1);
        EXPECT_EQ(log.CountContaining(LogLevel::Error,
                                      "Asset 'CharacterConfig': charConfig[9].characterStatsBaseData: table "
                                      "'CharacterStats/Witch' is missing"),
                  1);
    }
}

TEST_F(AssetFaultTest, OptionalDesignerFieldsMayBeLeftOut) {
    Edit("CharacterStats/Pistol", [](Json& j) {
        j.erase("id");
        j.erase("gridId");
        // The reference matters: a copy of the row would lose the field while the document kept
        // it.
        for (Json& row : j["characterStatsInfos"]) row.erase("levelName");
    });
    Edit("ZombieStats/Normal", [](Json& j) {
        for (Json& row : j["characterStatsInfos"]) {
            row.erase("factorCoin");
            row.erase("timeBetweenSprintSpeed");
        }
    });
    // Created after both edits, so the tables are read from the changed files.
    engine::Assets assets(folder_);
    engine::LogCapture log;
    auto pistol = ConfigAssets::LoadCharacterStats(assets, "CharacterStats/Pistol");
    auto normal = ConfigAssets::LoadZombieStats(assets, "ZombieStats/Normal");
    ASSERT_TRUE(pistol);
    ASSERT_TRUE(normal);
    EXPECT_EQ(pistol->id, "");
    // A factorCoin that is left out reads as 1, not 0.
    EXPECT_FLOAT_EQ(normal->characterStatsInfos[0].factorCoin, 1);
    // Optional also means silent: leaving these fields out may not log a line of any level.
    EXPECT_EQ(log.Lines().size(), 0u);
}

}  // namespace
