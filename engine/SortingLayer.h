#pragma once
// Named sorting layers, drawn bottom to top in table order; within a layer
// the sorting order decides (higher on top). Canvases that override sorting
// and, later, sprite renderers sort by (layer index, order).
//
// The default table is "Default", "Decor", "Wall", "Character", "Item",
// "AboveWall", "UI": floor decoration under walls, characters among them,
// collected items and flying things above, the UI on top. The drawing layer
// may set its own table at start-up. An unknown name counts as "Default"
// (index 0), as it would for a renderer whose layer was deleted.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SortingLayer {
public:
    static int IndexOf(std::string_view name);
    static bool Exists(std::string_view name);
    static const std::vector<std::string>& Names();
    // Replaces the table (main thread, before anything sorts).
    static void SetNames(std::vector<std::string> names);
    // Grows with every SetNames, so what a name resolved to can be cached.
    static unsigned version();
};

}  // namespace engine
