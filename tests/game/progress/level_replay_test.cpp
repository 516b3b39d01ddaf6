// The start-up replay of a saved game's level: the numbers, the cycle and the kill target it brings
// back, the spawn timer every restored game gets, and the music it leaves.
#include "engine/system/data_folder.h"
#include "game/characters/player.h"
#include "game/economy/load_screen.h"
#include "tests/game/progress/progress_fixture.h"

namespace game {
namespace {

class LevelReplayTest : public progress_testing::ProgressTest {
  protected:
    LevelReplayTest() {
        engine::WallClock::SetManual({engine::WallClock::TicksOf({2026, 3, 1, 9, 0, 0, 0}), 2});
    }
    ~LevelReplayTest() override { engine::WallClock::ResetForTests(); }
};

TEST_F(LevelReplayTest, SavedLevelsComeBackWithTheirCycleAndKillTarget) {
    struct Case {
        int32_t level, chapter;  // saved
        int32_t shownLevel, shownChapter, index, endLevel;
    } cases[] = {
        // The goal grows by 3 per replayed level up to the cap of 10; a boss level keeps it.
        {2, 1, 2, 1, 1, 4},  {3, 1, 3, 1, 2, 7},  {5, 1, 5, 1, 4, 10},  // the boss level
        {1, 2, 1, 2, 0, 10}, {3, 3, 3, 3, 2, 10}, {5, 3, 5, 3, 4, 10},
        {8, 2, 5, 2, 4, 10},  // beyond the chapter's last level: its last
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "saved level " << c.level << " of chapter " << c.chapter);
        WriteSave(c.level, c.chapter);
        LoadProgress(5);
        run->Frame();
        EXPECT_EQ(numbers->LevelNumber(), c.shownLevel);
        EXPECT_EQ(numbers->Chapter(), c.shownChapter);
        EXPECT_EQ(UiTextLevel::_staticLevelNumber, c.shownLevel);
        EXPECT_EQ(UiTextLevel::_staticChapter, c.shownChapter);
        EXPECT_EQ(levels->LevelIndex(), c.index);
        EXPECT_EQ(flag->_endLevel, c.endLevel);
        EXPECT_EQ(Levels::BossLevelNumber != 0, c.index == 4);
        EXPECT_EQ(SpawnTimers(), 1u);
        // The kill counter starts from what the replay made.
        EXPECT_EQ(counter->saveEndLevel, flag->EndLevel());
        scene().DestroyAll();
        ResetGameState();
        engine::DataFolder::SetDir(dataDir);
    }
}

TEST_F(LevelReplayTest, ARestoreWithoutAdvancesStillGetsItsSpawnTimer) {
    for (int32_t saved : {1, 0, -3}) {
        SCOPED_TRACE(saved);
        WriteSave(saved, saved);
        LoadProgress(5);
        EXPECT_EQ(next->ReplayedAdvances(), 0);
        run->Frame();
        EXPECT_EQ(SpawnTimers(), 1u);
        EXPECT_EQ(numbers->LevelNumber(), 1);
        EXPECT_EQ(numbers->Chapter(), 1);
        scene().DestroyAll();
        ResetGameState();
        engine::DataFolder::SetDir(dataDir);
    }
}

TEST_F(LevelReplayTest, AReplayThroughTheBossLeavesTheBackgroundMusicPlaying) {
    WriteSave(2, 2);
    LoadProgress(5);
    EXPECT_EQ(next->ReplayedAdvances(), 6);
    run->Seconds(3);
    EXPECT_EQ(Playing(), "music/background_music");
    EXPECT_TRUE(run->audio().Looping(music->voice()));
}

TEST_F(LevelReplayTest, TheReplayRunsOnceThoughTheAdvanceIsActivatedAgain) {
    WriteSave(3, 1);
    LoadProgress(5);
    run->Frame();
    next->gameObject().SetActive(false);
    next->gameObject().SetActive(true);
    run->Frame();
    EXPECT_EQ(numbers->LevelNumber(), 3);
    EXPECT_EQ(SpawnTimers(), 1u);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

TEST_F(LevelReplayTest, TheReplayedLevelsTimerSpawnsOncePlayStarts) {
    WriteSave(3, 1);
    LoadProgress(5);
    run->Seconds(2);
    EXPECT_TRUE(SpawnEnemy2::EnemyOnScene.empty());
    LoadScreen::isStartSpawn = true;
    SpawnEnemy2::isStartSpawn = true;
    Player::allCharactersDP = 100;  // zombies with health, that stay in play
    run->Seconds(2);
    EXPECT_FALSE(SpawnEnemy2::EnemyOnScene.empty());
}

}  // namespace
}  // namespace game
