#pragma once
// Small utilities over indexable lists (anything with size(), operator[] and value_type), drawing from
// the one process-wide random generator.
#include <stdexcept>

#include "engine/system/random.h"

namespace Infrastructure::Shared::Extensions {

class ListExtensions {
  public:
    // A uniformly drawn element. An empty list has none to give.
    template <class List>
    static auto& Random(List& list) {
        if (list.size() == 0) throw std::out_of_range("ListExtensions::Random on an empty list");
        return list[static_cast<size_t>(engine::Random::Range(0, static_cast<int32_t>(list.size())))];
    }

    // Fisher-Yates in place; returns the same list.
    template <class List>
    static List& Shuffle(List& list) {
        const auto count = static_cast<int32_t>(list.size());
        for (int32_t i = 0; i < count - 1; ++i) {
            const int32_t j = engine::Random::Range(i, count);
            typename List::value_type held = list[static_cast<size_t>(i)];
            list[static_cast<size_t>(i)] = list[static_cast<size_t>(j)];
            list[static_cast<size_t>(j)] = held;
        }
        return list;
    }
};

}  // namespace Infrastructure::Shared::Extensions
