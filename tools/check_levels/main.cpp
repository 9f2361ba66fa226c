// check_levels: reads every level file of an assets folder, checks each one
// as the game does before building it, and checks that levels 1 to 100 are
// all there.
//
//   check_levels [<assets-folder>]     (default: ./assets)
//
// Prints every problem, one a line, and exits with 1 when there is any (a
// file that is not JSON also gets the reader's own line on the log).
#include <iostream>
#include <string>

#include "data/LevelDefinition.h"
#include "tools/check_levels/LevelCheck.h"

int main(int argc, char** argv) {
    if (argc > 2) {
        std::cerr << "usage: check_levels [<assets-folder>]\n";
        return 2;
    }
    const std::string assets = argc == 2 ? argv[1] : "assets";
    const auto errors = LevelCheck::CheckFolder(assets);
    for (const std::string& e : errors) std::cout << e << "\n";
    if (!errors.empty()) {
        std::cout << errors.size() << " problem" << (errors.size() == 1 ? "" : "s") << " in the levels\n";
        return 1;
    }
    std::cout << "levels: all " << LevelDefinitions::kLevelCount << " sound\n";
    return 0;
}
