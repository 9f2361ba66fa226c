/*
 * Stores sizes in a single map that each call reaches through Table(); registering a name again
 * overwrites its size.
 */
#include "engine/ui/Sprites.h"

#include <map>

namespace engine {
namespace {
// Built on first use, so static initialisers elsewhere can register early; std::less<> allows
// string_view lookups without making a string.
std::map<std::string, Vec2, std::less<>>& Table() {
    static std::map<std::string, Vec2, std::less<>> table;
    return table;
}
}  // namespace

void Sprites::Register(std::string name, Vec2 pixelSize) { Table()[std::move(name)] = pixelSize; }

bool Sprites::Has(std::string_view name) { return Table().find(name) != Table().end(); }

Vec2 Sprites::Size(std::string_view name) {
    auto it = Table().find(name);
    return it == Table().end() ? kDefaultSize : it->second;
}

void Sprites::Clear() { Table().clear(); }

}  // namespace engine
