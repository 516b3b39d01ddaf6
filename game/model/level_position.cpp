/*
 * Steps a position through a five-index level cycle and counts the steps that lead to a saved
 * level. ReplayAdvances repeats NextLevelPosition, which asks EndsChapter about the index just
 * reached, so the count follows the same chapter rule as a single step. Positions are passed by
 * value and nothing is kept between calls.
 */
#include "game/model/level_position.h"

#include <algorithm>

namespace game {

bool EndsChapter(int32_t newIndex, int32_t checkEndChapter) {
    // Split off because the remainder below would divide by zero.
    if (checkEndChapter == 0) return newIndex == 0;
    return newIndex % checkEndChapter == 0;
}

LevelPosition NextLevelPosition(LevelPosition from, int32_t checkEndChapter) {
    LevelPosition to = from;
    to.index = from.index + 1 > 4 ? 0 : from.index + 1;
    to.level = from.level + 1;
    if (EndsChapter(to.index, checkEndChapter)) {
        to.chapter = from.chapter + 1;
        to.level = 1;
    }
    return to;
}

int32_t ReplayAdvances(LevelPosition from, int32_t savedLevel, int32_t savedChapter, int32_t checkEndChapter,
                       int32_t maxAdvances) {
    const int32_t level = std::max(savedLevel, 1);
    const int32_t chapter = std::max(savedChapter, 1);
    LevelPosition at = from;
    // The last count at which play stood in the saved chapter: where a level beyond its end lands.
    int32_t lastInChapter = at.chapter == chapter ? 0 : -1;
    for (int32_t advances = 0;; ++advances) {
        if (at.chapter == chapter && at.level == level) return advances;
        if (at.chapter == chapter) lastInChapter = advances;
        // The chapter ended before the level was met: with length 5, level 9 of chapter 1 counted
        // from the start gives 4, where level 5 stood.
        if (at.chapter > chapter) return std::max(lastInChapter, 0);
        if (advances == maxAdvances) return advances;
        at = NextLevelPosition(at, checkEndChapter);
    }
}

}  // namespace game
