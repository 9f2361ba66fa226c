#pragma once
// Random picks and a fair shuffle on any list (a std::vector, a std::deque,
// anything random-access; RemoveRandom also needs erase). Every draw comes
// from the engine's shared generator, an index from 0 up to, not including,
// the count.
#include <iterator>
#include <ranges>
#include <stdexcept>
#include <utility>

#include "engine/Random.h"

class IListExtensions {
public:
    IListExtensions() = delete;

    // The element at a random index. An empty list throws std::out_of_range
    // ("Cannot select a random item from an empty list").
    template <std::ranges::random_access_range List>
    static auto RandomItem(const List& list) -> std::ranges::range_value_t<const List> {
        const int count = static_cast<int>(std::ranges::size(list));
        if (count == 0) throw std::out_of_range("Cannot select a random item from an empty list");
        return *(std::ranges::begin(list) + engine::Random::Range(0, count));
    }

    // The same draw; the element is removed from the list and returned. An
    // empty list throws std::out_of_range ("Cannot remove a random item from
    // an empty list") and stays as it is.
    template <std::ranges::random_access_range List>
    static auto RemoveRandom(List& list) -> std::ranges::range_value_t<List> {
        const int count = static_cast<int>(std::ranges::size(list));
        if (count == 0) throw std::out_of_range("Cannot remove a random item from an empty list");
        auto it = std::ranges::begin(list) + engine::Random::Range(0, count);
        std::ranges::range_value_t<List> item = std::move(*it);
        list.erase(it);
        return item;
    }

    // Shuffles in place back to front: position i (from the last down to 1)
    // swaps with a random position from 0 up to and including i, so every
    // order is equally likely.
    template <std::ranges::random_access_range List>
    static void Shuffle(List& list) {
        auto first = std::ranges::begin(list);
        for (int i = static_cast<int>(std::ranges::size(list)) - 1; i >= 1; --i) {
            const int j = engine::Random::Range(0, i + 1);
            if (i != j) std::ranges::iter_swap(first + i, first + j);
        }
    }
};
