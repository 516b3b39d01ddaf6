#pragma once
// The saved game record. Lists are shared objects: the roster and the wallet hand in their very lists,
// and a list that two members share on disk is one list after reading.
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

namespace game {

using IntList = std::shared_ptr<std::vector<int32_t>>;

inline IntList MakeIntList(std::vector<int32_t> values = {}) {
    return std::make_shared<std::vector<int32_t>>(std::move(values));
}

// A point in time as 100 ns ticks since 0001-01-01 00:00, with its kind (0 unspecified, 1 UTC, 2 local).
struct DateTime {
    static constexpr int64_t kMaxTicks = 3155378975999999999;  // 9999-12-31 23:59:59.9999999
    static constexpr int32_t kLocal = 2;

    int64_t ticks = 0;
    int32_t kind = 0;

    bool operator==(const DateTime&) const = default;

    // The local wall-clock reading of `now` (kind local), as the save stores it.
    static DateTime LocalFrom(std::chrono::system_clock::time_point now);
};

struct SaveFileList {
    IntList CharacterNumber;
    IntList CharacterLevelNumber;
    IntList Coins;
    int32_t LevelNumber = 0;
    int32_t ChapterNumber = 0;
    DateTime oldTime;
};

// Same values, list by list (absent equals absent only).
bool SameContent(const SaveFileList& a, const SaveFileList& b);

}  // namespace game
