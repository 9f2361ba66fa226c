// The configuration assets are written by tools/generate_config_assets.py,
// the one place their values are edited: the committed files must be what
// the generator writes now.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;

// Runs the generator into a temp folder, then looks up each file it wrote under the same relative
// path in the source assets and compares the two. The walk goes one way: a committed file that the
// generator doesn't write is not noticed here.
TEST(GeneratedAssets, CommittedFilesMatchTheGenerator) {
    if (std::system("python3 -c 'import sys' > /dev/null 2>&1") != 0) GTEST_SKIP() << "python3 is not installed";
    const fs::path out = testsupport::MakeTempFolder("generated");
    const fs::path script = fs::path(SQUADGAME_SOURCE_DIR) / "tools" / "generate_config_assets.py";
    const std::string command = "python3 '" + script.string() + "' --assets '" + out.string() + "' > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);

    int compared = 0;
    for (const auto& entry : fs::recursive_directory_iterator(out)) {
        if (!entry.is_regular_file()) continue;
        const fs::path relative = fs::relative(entry.path(), out);
        SCOPED_TRACE(relative.string());
        const fs::path committed = testsupport::SourceAssets() / relative;
        ASSERT_TRUE(fs::exists(committed)) << "not committed; run the generator";
        std::ifstream generated(entry.path()), shipped(committed);
        // Parsed values are compared, so indentation and key order don't count. Text that isn't
        // JSON makes parse throw, which fails the test.
        EXPECT_EQ(nlohmann::json::parse(generated), nlohmann::json::parse(shipped))
            << "differs from the generator's output; edit the generator and run it";
        ++compared;
    }
    // Without this floor, a generator that wrote nothing would pass, since the loop would have
    // nothing to compare.
    EXPECT_GE(compared, 36);
    std::error_code ec;
    fs::remove_all(out, ec);
}

}  // namespace
