#pragma once
// The one way the game draws a random element of a collection.
#include <iterator>
#include <ranges>

#include "engine/Random.h"

class Utils {
public:
    Utils() = delete;

    // An element at a uniformly random position (an index from 0 up to, not
    // including, the count, from the shared generator), reached by walking
    // the collection in its own order, so any collection serves (a list, a
    // set, a map's pairs). An empty collection gives the element type's
    // default value (nullptr, 0, empty).
    template <std::ranges::forward_range Collection>
    static auto GetRandom(const Collection& collection) -> std::ranges::range_value_t<const Collection> {
        using T = std::ranges::range_value_t<const Collection>;
        const auto count = static_cast<int>(std::ranges::distance(collection));
        int steps = engine::Random::Range(0, count);
        for (const auto& item : collection) {
            if (steps-- == 0) return item;
        }
        return T{};
    }

    // A missing collection (nullptr) gives the default value.
    template <std::ranges::forward_range Collection>
    static auto GetRandom(const Collection* collection) -> std::ranges::range_value_t<const Collection> {
        if (!collection) return std::ranges::range_value_t<const Collection>{};
        return GetRandom(*collection);
    }
};
