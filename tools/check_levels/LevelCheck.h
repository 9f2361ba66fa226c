#pragma once
// The level files' check: every file of "<assets>/Levels" read and checked
// as the game checks a level before it builds it, and the set checked for
// levels 1 to 100. Used by the check_levels command and its tests.
#include <filesystem>
#include <string>
#include <vector>

namespace LevelCheck {

// Every problem, one line each ("Levels/Level_3: rooms[0].waves: ..."); none
// when every level is sound. The stats tables of the same assets folder
// bound the zombie and boss levels.
std::vector<std::string> CheckFolder(const std::filesystem::path& assets);

}  // namespace LevelCheck
