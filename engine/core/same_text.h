#pragma once
// Equality of two texts without a library call for the short names the engine compares every frame
// (sprite ids, animation tables and states): lengths first, then two overlapping words.
#include <cstdint>
#include <cstring>
#include <string_view>

namespace engine {

inline bool SameText(std::string_view a, std::string_view b) {
    const size_t n = a.size();
    if (n != b.size()) return false;
    const char* p = a.data();
    const char* q = b.data();
    const auto same = [p, q]<class Word>(Word, size_t at) {
        Word x, y;
        std::memcpy(&x, p + at, sizeof(Word));
        std::memcpy(&y, q + at, sizeof(Word));
        return x == y;
    };
    if (n > 16) return std::memcmp(p, q, n) == 0;
    if (n >= 8) return same(uint64_t{}, 0) && same(uint64_t{}, n - 8);
    if (n >= 4) return same(uint32_t{}, 0) && same(uint32_t{}, n - 4);
    for (size_t i = 0; i < n; ++i)
        if (p[i] != q[i]) return false;
    return true;
}

}  // namespace engine
