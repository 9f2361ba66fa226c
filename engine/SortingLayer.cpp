/*
 * Holds one process-wide table of layer names and resolves a name to its position by linear
 * search. Replacing the table also raises a counter, by which callers can tell that a cached index
 * is stale.
 */
#include "engine/SortingLayer.h"

#include <algorithm>

namespace engine {
namespace {
std::vector<std::string>& Table() {
    static std::vector<std::string> names = {"Default", "Decor", "Wall", "Character", "Item", "AboveWall", "UI"};
    return names;
}
unsigned gVersion = 0;
}  // namespace

// "Wall" gives 2 in the default table. A result of 0 may mean the first layer or an unknown name;
// Exists tells them apart.
int SortingLayer::IndexOf(std::string_view name) {
    const auto& names = Table();
    auto it = std::find(names.begin(), names.end(), name);
    return it == names.end() ? 0 : static_cast<int>(it - names.begin());
}

bool SortingLayer::Exists(std::string_view name) {
    const auto& names = Table();
    return std::find(names.begin(), names.end(), name) != names.end();
}

const std::vector<std::string>& SortingLayer::Names() { return Table(); }

void SortingLayer::SetNames(std::vector<std::string> names) {
    Table() = std::move(names);
    ++gVersion;
}

unsigned SortingLayer::version() { return gVersion; }

}  // namespace engine
