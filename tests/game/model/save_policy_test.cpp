#include "game/model/save_policy.h"

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(SavePolicy, SavesHalfAMinuteAfterTheLastSaveOnlyWhenSomethingChanged) {
    SavePolicy policy;
    ProgressSnapshot progress{{500, 2}, {0}, {3}, 2, 1};
    policy.Saved(progress);
    EXPECT_FALSE(policy.Tick(29.9, progress));
    EXPECT_FALSE(policy.Tick(0.2, progress));  // 30 s, nothing new: no save, and the wait starts again
    EXPECT_FALSE(policy.Tick(29.9, progress));

    progress.coins = {510, 2};                  // gold came in
    EXPECT_FALSE(policy.Tick(0.05, progress));  // within half a minute of the last look
    EXPECT_TRUE(policy.Tick(30, progress));
    EXPECT_TRUE(policy.Tick(0.02, progress));  // due until it is done
    policy.Saved(progress);
    EXPECT_FALSE(policy.Tick(1, progress));

    // Any part of the record counts.
    for (auto change : {+[](ProgressSnapshot& p) { p.characterNumber.push_back(1); },
                        +[](ProgressSnapshot& p) { p.characterLevelNumber[0] += 1; },
                        +[](ProgressSnapshot& p) { p.levelNumber += 1; },
                        +[](ProgressSnapshot& p) { p.chapterNumber += 1; }}) {
        ProgressSnapshot changed = progress;
        change(changed);
        EXPECT_TRUE(policy.Tick(30, changed));
        policy.Saved(changed);
        progress = changed;
    }
}

TEST(SavePolicy, ASaveMadeElsewhereRestartsTheWait) {
    SavePolicy policy;
    const ProgressSnapshot before{{5}, {}, {}, 1, 1};
    const ProgressSnapshot after{{9}, {}, {}, 2, 1};
    EXPECT_TRUE(policy.Tick(30, before));  // nothing saved yet in this run: the first look saves
    policy.Saved(before);
    EXPECT_FALSE(policy.Tick(20, after));
    policy.Saved(after);  // the level advance saved
    EXPECT_FALSE(policy.Tick(20, after));
    EXPECT_EQ(policy.SinceSave(), 20);
}

}  // namespace
}  // namespace game
