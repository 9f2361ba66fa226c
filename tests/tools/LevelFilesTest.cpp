// The hundred level files: written by tools/generate_levels.py (the one
// place their values are edited; the committed files must be what it writes
// now), and checked by the level check (build/tools/check_levels) as the
// game checks a level before it builds it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/EngineFixture.h"
#include "tools/check_levels/LevelCheck.h"

namespace {

namespace fs = std::filesystem;

// Checks the level files from two sides. The committed folder goes through LevelCheck and is
// compared, file by file in both directions, with a new run of the generator. The other two tests
// copy the levels and their stats tables to a temp folder, damage the copy and compare the
// messages from LevelCheck with what the damage should cause. ReadText and WriteText carry the
// contents in binary mode, so line endings survive untouched; a file that can't be opened reads as
// empty text.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces the whole file. The stream closes on return, so the text is on disk before the next
// read or check.
void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

TEST(LevelFiles, EveryCommittedLevelPassesTheChecks) {
    // Each problem becomes a failure of its own, so one run shows the full list.
    const std::vector<std::string> errors = LevelCheck::CheckFolder(testsupport::SourceAssets());
    for (const std::string& e : errors) ADD_FAILURE() << e;
    EXPECT_TRUE(errors.empty());
}

TEST(LevelFiles, CommittedFilesMatchTheGenerator) {
    if (std::system("python3 -c 'import sys' > /dev/null 2>&1") != 0) GTEST_SKIP() << "python3 is not installed";
    const fs::path out = testsupport::MakeTempFolder("levels");
    const fs::path script = fs::path(SQUADGAME_SOURCE_DIR) / "tools" / "generate_levels.py";
    // The generated levels go to the temp folder, which leaves the committed ones in place to
    // compare with.
    const std::string command = "python3 '" + script.string() + "' --assets '" +
                                testsupport::SourceAssets().string() + "' --out '" + out.string() + "' > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);

    int compared = 0;
    for (const auto& entry : fs::directory_iterator(out / "Levels")) {
        const fs::path committed = testsupport::SourceAssets() / "Levels" / entry.path().filename();
        SCOPED_TRACE(committed.string());
        ASSERT_TRUE(fs::exists(committed)) << "not committed; run the generator";
        // Compares exact text, not parsed JSON: a change in indentation or key order alone fails
        // too.
        EXPECT_EQ(ReadText(entry.path()), ReadText(committed))
            << "differs from the generator's output; edit the generator and run it";
        ++compared;
    }
    // An exact count, and the loop below goes the other way, from committed to generated. Together
    // they catch a level that is missing or left over on either side.
    EXPECT_EQ(compared, 100);
    for (const auto& entry : fs::directory_iterator(testsupport::SourceAssets() / "Levels"))
        EXPECT_TRUE(fs::exists(out / "Levels" / entry.path().filename()))
            << entry.path() << " is committed but the generator does not write it";
    std::error_code ec;
    fs::remove_all(out, ec);
}

// A copy of the committed levels, broken in several ways at once: every
// problem is listed, each once, naming its file.
TEST(LevelFiles, TheCheckListsEveryBrokenFile) {
    const fs::path assets = testsupport::MakeTempFolder("levelcheck");
    // The stats tables come along because the checker gets the whole assets folder and holds the
    // levels' zombies against them.
    fs::copy(testsupport::SourceAssets() / "ZombieStats", assets / "ZombieStats");
    fs::copy(testsupport::SourceAssets() / "BossStats", assets / "BossStats");
    fs::copy(testsupport::SourceAssets() / "Levels", assets / "Levels");
    const fs::path levels = assets / "Levels";

    fs::remove(levels / "Level_9.json");
    WriteText(levels / "Level_4.json", "{ \"levelType\": ");  // cut short
    std::string twelve = ReadText(levels / "Level_12.json");
    const std::string from = "\"zombieType\": \"Normal\"";
    // The inner find skips to "rooms", so the kind replaced is the first one after it, which the
    // expected message places at rooms[0].waves[0].entries[0]. If Level_12 stops opening with a
    // Normal zombie, that path changes; if no Normal is left, find gives npos and replace throws.
    twelve.replace(twelve.find(from, twelve.find("\"rooms\"")), from.size(), "\"zombieType\": \"Tnak\"");
    WriteText(levels / "Level_12.json", twelve);
    std::string twenty = ReadText(levels / "Level_20.json");
    // 6 is the length of "gate" with its two quotes.
    twenty.replace(twenty.find("\"gate\""), 6, "\"gateway\"");
    WriteText(levels / "Level_20.json", twenty);
    // All three hold a valid level, so only their names can be at fault.
    fs::copy_file(levels / "Level_1.json", levels / "Level_007.json");
    fs::copy_file(levels / "Level_1.json", levels / "Level_101.json");
    fs::copy_file(levels / "Level_1.json", levels / "notes.txt");

    const std::vector<std::string> errors = LevelCheck::CheckFolder(assets);
    // Kept in byte order to match the sorted errors: Level_101 comes before Level_12 because '0'
    // is less than '2', and Level_4 follows Level_20. A new case must go in at its sorted place.
    // Comparing whole vectors also fails on an extra or repeated message.
    const std::vector<std::string> expected = {
        "Levels/Level_007.json: write the number without leading zeros",
        "Levels/Level_101: no level 101 (levels are 1 to 100)",
        "Levels/Level_12: rooms[0].waves[0].entries[0].zombieType: unknown kind 'Tnak'",
        "Levels/Level_20: gateway: unknown field",
        "Levels/Level_4: not readable JSON",
        "Levels/Level_9: missing",
        "Levels/notes.txt: not a level file name (Level_<n>.json)",
    };
    std::vector<std::string> sorted = errors;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, expected);

    std::error_code ec;
    fs::remove_all(assets, ec);
}

TEST(LevelFiles, AShortStatsTableFailsTheZombiesPastIt) {
    const fs::path assets = testsupport::MakeTempFolder("levelstats");
    fs::copy(testsupport::SourceAssets() / "ZombieStats", assets / "ZombieStats");
    fs::copy(testsupport::SourceAssets() / "BossStats", assets / "BossStats");
    fs::copy(testsupport::SourceAssets() / "Levels", assets / "Levels");
    // Normal zombies with 10 rows only.
    const fs::path normal = assets / "ZombieStats" / "Normal.json";
    nlohmann::json table = nlohmann::json::parse(ReadText(normal));
    // Erasing from index 10 keeps rows 0 to 9, which are levels 1 to 10. The table must hold at
    // least 10 rows for begin() + 10 to be valid.
    table["characterStatsInfos"].erase(table["characterStatsInfos"].begin() + 10, table["characterStatsInfos"].end());
    WriteText(normal, table.dump());

    const std::vector<std::string> errors = LevelCheck::CheckFolder(assets);
    ASSERT_FALSE(errors.empty());
    // Nothing else was damaged, so an error of another sort would mean that the short table has
    // side effects.
    for (const std::string& e : errors) EXPECT_NE(e.find("is outside the stats table's levels 1 to 10"), std::string::npos) << e;
    // rfind with position 0 tests for a prefix, and the colon keeps Level_50 to Level_59 from
    // counting as level 5.
    EXPECT_EQ(std::count_if(errors.begin(), errors.end(),
                            [](const std::string& e) { return e.rfind("Levels/Level_5:", 0) == 0; }),
              0)
        << "level 5's zombies are below level 10";
    std::error_code ec;
    fs::remove_all(assets, ec);
}

}  // namespace
