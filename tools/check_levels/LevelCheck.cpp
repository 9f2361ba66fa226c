/*
 * Judges each regular file of the folder by its name, loads it alone, and then validates the
 * loaded levels as a set against limits read from the same assets. Problems gather in one list, so
 * a bad file is skipped and the rest are still checked.
 */
#include "tools/check_levels/LevelCheck.h"

#include <algorithm>
#include <map>
#include <optional>
#include <regex>
#include <set>

#include "data/LevelDefinition.h"
#include "engine/Assets.h"

namespace LevelCheck {

std::vector<std::string> CheckFolder(const std::filesystem::path& assets) {
    namespace fs = std::filesystem;
    std::vector<std::string> errors;
    const fs::path folder = assets / "Levels";
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return {folder.string() + ": no such folder"};

    engine::Assets reader(assets);
    std::map<int, LevelDefinition> levels;
    std::set<std::string> unreadable;
    const std::regex name(R"(Level_([0-9]{1,4})\.json)");
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec))
        if (entry.is_regular_file()) files.push_back(entry.path());
    // Directory iteration has no fixed order, so sorting keeps the report repeatable. Paths sort
    // as text: Level_10.json comes before Level_2.json.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        std::smatch match;
        const std::string base = file.filename().string();
        if (!std::regex_match(base, match, name)) {
            errors.push_back("Levels/" + base + ": not a level file name (Level_<n>.json)");
            continue;
        }
        // The pattern allows at most four digits, so stoi cannot overflow.
        const int n = std::stoi(match[1]);
        if (LevelDefinitions::ResourceName(n) + ".json" != "Levels/" + base) {
            errors.push_back("Levels/" + base + ": write the number without leading zeros");
            continue;
        }
        std::string error;
        std::optional<LevelDefinition> level = LevelDefinitions::Load(reader, n, &error);
        if (!level) {
            errors.push_back(error);
            // Reported once: the set check would also call it missing.
            unreadable.insert(LevelDefinitions::ResourceName(n) + ": missing");
            continue;
        }
        levels.emplace(n, std::move(*level));
    }
    const LevelLimits limits = LevelDefinitions::LimitsFrom(reader);
    // The filter compares whole strings, so it depends on ValidateSet wording a missing level
    // exactly like the text stored in unreadable.
    for (std::string& e : LevelDefinitions::ValidateSet(levels, limits))
        if (!unreadable.count(e)) errors.push_back(std::move(e));
    return errors;
}

}  // namespace LevelCheck
