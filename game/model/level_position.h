#pragma once
// Where play stands in the level cycle: the cycle index 0..4 (4 the boss level), the level number
// within the chapter and the chapter. One advance moves it on; the start-up replay plans with it how
// many advances bring a saved game back.
#include <cstdint>

namespace game {

struct LevelPosition {
    int32_t index = 0;
    int32_t level = 1;
    int32_t chapter = 1;
    bool operator==(const LevelPosition&) const = default;
};

// Whether the cycle index reached by an advance starts a new chapter. A chapter length of 0 ends a
// chapter only at index 0; a negative one divides every index, so every advance ends a chapter.
bool EndsChapter(int32_t newIndex, int32_t checkEndChapter);

// The position after one advance.
LevelPosition NextLevelPosition(LevelPosition from, int32_t checkEndChapter);

// The number of advances from `from` to the saved level of the saved chapter (values below 1 count as
// 1; a level beyond the chapter's last counts as its last), at most `maxAdvances`. A chapter that
// lies beyond `maxAdvances` advances is not reached: the count stops there.
int32_t ReplayAdvances(LevelPosition from, int32_t savedLevel, int32_t savedChapter, int32_t checkEndChapter,
                       int32_t maxAdvances);

}  // namespace game
