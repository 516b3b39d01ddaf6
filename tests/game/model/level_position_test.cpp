#include "game/model/level_position.h"

#include <gtest/gtest.h>

#include <vector>

namespace game {
namespace {

// (level, chapter) after each of `advances` advances from a new game.
std::vector<std::pair<int32_t, int32_t>> Walk(int32_t checkEndChapter, int advances) {
    std::vector<std::pair<int32_t, int32_t>> out;
    LevelPosition at;
    for (int i = 0; i < advances; ++i) {
        at = NextLevelPosition(at, checkEndChapter);
        out.emplace_back(at.level, at.chapter);
    }
    return out;
}

TEST(LevelPosition, ChapterLengthsDecideWhereChaptersEnd) {
    using Steps = std::vector<std::pair<int32_t, int32_t>>;
    // Five levels to a chapter, the boss last.
    EXPECT_EQ(Walk(5, 6), (Steps{{2, 1}, {3, 1}, {4, 1}, {5, 1}, {1, 2}, {2, 2}}));
    // -1 divides every index: each advance starts a chapter.
    EXPECT_EQ(Walk(-1, 3), (Steps{{1, 2}, {1, 3}, {1, 4}}));
    // 0 ends a chapter at index 0 only, like 5.
    EXPECT_EQ(Walk(0, 6), Walk(5, 6));
    // 2: indices 2, 4 and 0 each start one.
    EXPECT_EQ(Walk(2, 6), (Steps{{2, 1}, {1, 2}, {2, 2}, {1, 3}, {1, 4}, {2, 4}}));
}

TEST(LevelPosition, TheReplayCountsAdvancesToTheSavedLevel) {
    struct Case {
        int32_t level, chapter, checkEndChapter, advances;
    } cases[] = {
        {1, 1, 5, 0},  {3, 1, 5, 2},  {5, 1, 5, 4}, {1, 2, 5, 5},
        {2, 3, 5, 11}, {5, 3, 5, 14}, {0, 0, 5, 0}, {-4, 1, 5, 0},  // below 1 counts as 1
        {9, 1, 5, 4},  {7, 2, 5, 9},                                // beyond the chapter's last: its last
        {1, 4, -1, 3}, {3, 4, -1, 3},                               // every chapter has one level
        {2, 4, 2, 6},  {1, 3, 2, 4},  {3, 2, 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " of chapter " << c.chapter
                                        << ", chapter length " << c.checkEndChapter);
        EXPECT_EQ(ReplayAdvances({}, c.level, c.chapter, c.checkEndChapter, 50000), c.advances);
    }
}

TEST(LevelPosition, AChapterBeyondTheBoundStopsTheReplayThere) {
    EXPECT_EQ(ReplayAdvances({}, 1, 2000000000, 5, 1000), 1000);
    EXPECT_EQ(ReplayAdvances({}, 1, 201, 5, 1000), 1000);
    EXPECT_EQ(ReplayAdvances({}, 5, 200, 5, 1000), 999);
}

}  // namespace
}  // namespace game
