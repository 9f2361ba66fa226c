#pragma once
// The folders the benchmarks give their engines (data and assets), under
// the system's temporary folder.
#include <filesystem>
#include <string>

namespace benchsupport {

// `name` under the temporary folder, created when missing; `fresh` empties
// it first.
inline std::filesystem::path BenchFolder(const std::string& name = "squadgame-bench", bool fresh = false) {
    auto p = std::filesystem::temp_directory_path() / name;
    if (fresh) std::filesystem::remove_all(p);
    std::filesystem::create_directories(p);
    return p;
}

}  // namespace benchsupport
