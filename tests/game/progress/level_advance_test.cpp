// The level advance in play: the order of levels and chapters, the boss pause with its button and its
// music, the level markers, and the click handler across re-activation.
#include "tests/game/progress/progress_fixture.h"

#include "game/economy/load_screen.h"
#include "game/presentation/repeat_background.h"

namespace game {
namespace {

class LevelAdvanceTest : public progress_testing::ProgressTest {
  protected:
    void ExpectMarker(int32_t level, float px, engine::Color sides) {
        SCOPED_TRACE("marker " + std::to_string(level));
        const engine::ui::Label* marker = Marker(level);
        ASSERT_NE(marker, nullptr);
        EXPECT_EQ(marker->style().width, engine::ui::Length::Px(px));
        EXPECT_EQ(marker->style().height, engine::ui::Length::Px(px));
        EXPECT_EQ(marker->style().borderColor.right, sides);
        EXPECT_EQ(marker->style().borderColor.bottom, sides);
        EXPECT_EQ(marker->style().borderColor.left, sides);
    }
    bool ButtonShown() const { return NextButton()->style().visibility == engine::ui::Visibility::Visible; }
};

TEST_F(LevelAdvanceTest, LevelsRunOneToFourThenWaitForTheButtonThenTheBossThenTheNextChapter) {
    LoadProgress(5);
    run->Frame();
    EXPECT_EQ(UiTextLevel::_staticLevelNumber, 1);
    EXPECT_EQ(Playing(), "music/background_music");
    EXPECT_TRUE(run->audio().Looping(music->voice()));
    for (int32_t level = 2; level <= 4; ++level) {
        EndLevel();
        EXPECT_EQ(numbers->LevelNumber(), level);
        EXPECT_EQ(UiTextLevel::_staticLevelNumber, level);
        EXPECT_FALSE(flag->IsLevelEnd());
        EXPECT_TRUE(RepeatBackground::isMove);
        EXPECT_EQ(SpawnTimers(), 1u);  // the old level's timer cancelled, the new one running
    }
    EXPECT_EQ(levels->LevelIndex(), 3);

    // Level 4 won: the button shows and nothing moves on until it is clicked.
    EndLevel();
    run->Seconds(3);
    EXPECT_EQ(numbers->LevelNumber(), 4);
    EXPECT_TRUE(flag->IsLevelEnd());
    EXPECT_TRUE(ButtonShown());
    EXPECT_EQ(Levels::BossLevelNumber, 0);

    run->Click({640, 134});  // the player taps the button
    EXPECT_EQ(numbers->LevelNumber(), 5);
    EXPECT_EQ(Levels::BossLevelNumber, 1);
    EXPECT_FALSE(ButtonShown());
    EXPECT_EQ(Playing(), "music/boss_preview");
    EXPECT_FALSE(run->audio().Looping(music->voice()));
    run->Seconds(1.9);
    EXPECT_EQ(Playing(), "music/boss_preview");
    run->Seconds(0.15);
    EXPECT_EQ(Playing(), "music/boss_music");
    EXPECT_TRUE(run->audio().Looping(music->voice()));

    // The boss won: level 1 of chapter 2, back to the background music.
    EndLevel();
    EXPECT_EQ(numbers->LevelNumber(), 1);
    EXPECT_EQ(numbers->Chapter(), 2);
    EXPECT_EQ(UiTextLevel::_staticLevelNumber, 1);
    EXPECT_EQ(UiTextLevel::_staticChapter, 2);
    EXPECT_EQ(Levels::BossLevelNumber, 0);
    EXPECT_EQ(Playing(), "music/background_music");
    EXPECT_TRUE(run->audio().Looping(music->voice()));
    run->Frame();
    EXPECT_EQ(numbers->_uIDocument->rootVisualElement()->Q<engine::ui::Label>("Text_Chapter")->text,
              "CHAPTER 2");
}

// A chapter group's ordinary set holds from its chapter's first level on: that level's goal already
// grows towards the group's cap, and its zombies come at the group's pace.
TEST_F(LevelAdvanceTest, TheFirstLevelOfAChapterGroupPlaysItsOrdinarySetGoalIncluded) {
    LoadProgress(5);
    LevelsPrefabs later = levels->_prefabs[0];
    later._endLevelCount = 25;
    later._fromTime = later._beforeTime = 3.0f;
    later._fromChapter = 2;
    levels->_ordinarySets = {later};
    run->Frame();
    for (int32_t level = 2; level <= 4; ++level) EndLevel();
    EXPECT_EQ(flag->EndLevel(), 10);  // chapter 1's cap
    EndLevel();
    run->Click({640, 134});
    EndLevel();  // the boss won: chapter 2, level 1
    ASSERT_EQ(numbers->Chapter(), 2);
    EXPECT_EQ(flag->EndLevel(), 13);
    EXPECT_EQ(levels->GetTimeSpawn(), (std::array<float, 2>{3.0f, 3.0f}));
}

TEST_F(LevelAdvanceTest, TheMarkersLightTheRunningLevelAndShrinkTheOneLeft) {
    LoadProgress(5);
    run->Frame();
    ExpectMarker(1, 20, UiTextLevel::CurrentMarkerColor());
    // No marker shrinks on the first frame: the others keep the document's look.
    const engine::ui::Label* second = Marker(2);
    EXPECT_EQ(second->style().width, engine::ui::Length::Px(15));
    const engine::Color documentTop = second->style().borderColor.top;

    EndLevel();
    run->Frame();
    ExpectMarker(2, 20, UiTextLevel::CurrentMarkerColor());
    ExpectMarker(1, 15, UiTextLevel::OtherMarkerColor());
    EXPECT_EQ(Marker(1)->style().borderColor.top, documentTop);  // the top edge is the document's

    for (int i = 0; i < 2; ++i) EndLevel();
    EndLevel();
    NextButton()->Click();
    run->Frame();
    ExpectMarker(5, 20, UiTextLevel::CurrentMarkerColor());
    ExpectMarker(4, 15, UiTextLevel::OtherMarkerColor());
    EndLevel();
    run->Frame();
    ExpectMarker(1, 20, UiTextLevel::CurrentMarkerColor());
    ExpectMarker(5, 15, UiTextLevel::OtherMarkerColor());
}

TEST_F(LevelAdvanceTest, ChapterLengthsOfMinusOneAndZero) {
    LoadProgress(-1);
    run->Frame();
    EndLevel();
    EXPECT_EQ(numbers->LevelNumber(), 1);
    EXPECT_EQ(numbers->Chapter(), 2);
    EndLevel();
    EXPECT_EQ(numbers->Chapter(), 3);
    EXPECT_EQ(UiTextLevel::_staticChapter, 3);

    scene().DestroyAll();
    ResetGameState();
    LoadProgress(0);
    run->Frame();
    for (int i = 0; i < 3; ++i) EndLevel();
    EndLevel();  // level 4: the button
    NextButton()->Click();
    EXPECT_EQ(numbers->Chapter(), 1);
    EXPECT_EQ(numbers->LevelNumber(), 5);
    EndLevel();
    EXPECT_EQ(numbers->Chapter(), 2);
    EXPECT_EQ(numbers->LevelNumber(), 1);
}

TEST_F(LevelAdvanceTest, ReactivationLeavesExactlyOneClickHandler) {
    LoadProgress(5);
    run->Frame();
    for (int i = 0; i < 3; ++i) {
        next->gameObject().SetActive(false);
        EXPECT_EQ(NextButton()->clicked.Count(), 0u);
        next->gameObject().SetActive(true);
        EXPECT_EQ(NextButton()->clicked.Count(), 1u);
    }
    NextButton()->Click();
    EXPECT_EQ(numbers->LevelNumber(), 2);  // one advance per click
}

TEST_F(LevelAdvanceTest, AnAdvanceInPlayIsAnnouncedForSaving) {
    LoadProgress(5);
    int announced = 0;
    next->LevelAdvanced.Add([&] { ++announced; });
    run->Frame();
    EndLevel();
    EXPECT_EQ(announced, 0);  // play has not started: nothing may be saved yet
    LoadScreen::isStartSpawn = true;
    EndLevel();
    EXPECT_EQ(announced, 1);
}

}  // namespace
}  // namespace game
