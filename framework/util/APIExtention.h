#pragma once
// The cross-promotion list's shuffle: every element leaves its place. It is
// Sattolo's rule (position i, from the last down to 1, swaps with a random
// position below i), so the result is one cycle through all the elements: a
// two-element list is always swapped, and a, b, c becomes b, c, a or c, a, b
// only. It is not a fair shuffle and is kept that way on purpose; use
// IListExtensions::Shuffle for a fair one. The services layer reaches the
// same rule under its own namespace.
#include <ranges>

#include "engine/Random.h"

class APIExtention {
public:
    APIExtention() = delete;

    template <std::ranges::random_access_range List>
    static void Shuffle(List& list) {
        auto first = std::ranges::begin(list);
        for (int i = static_cast<int>(std::ranges::size(list)) - 1; i >= 1; --i) {
            const int j = engine::Random::Range(0, i);
            std::ranges::iter_swap(first + i, first + j);
        }
    }
};

namespace Brelvo::FirebaseService {

class APIExtention {
public:
    APIExtention() = delete;

    template <std::ranges::random_access_range List>
    static void Shuffle(List& list) {
        ::APIExtention::Shuffle(list);
    }
};

}  // namespace Brelvo::FirebaseService
