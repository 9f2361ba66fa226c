#pragma once
// The sprite table: pictures by name with their size in pixels, so that
// images can take their native size and fit code can read proportions
// without loading any picture. The drawing backend registers what it loads;
// templates and tests register what they use. An unknown name answers the
// default size, 100 x 100 pixels. Process-wide, main thread only.
#include <string>
#include <string_view>

#include "engine/Math.h"

namespace engine {

class Sprites {
public:
    static constexpr Vec2 kDefaultSize{100, 100};

    static void Register(std::string name, Vec2 pixelSize);
    static bool Has(std::string_view name);
    // The registered size, or kDefaultSize for a name not in the table.
    static Vec2 Size(std::string_view name);
    static void Clear();
};

}  // namespace engine
