// The roster: the buy multiplier cycle, the panel's slide, and the save when the application loses focus.
#include "game/progress/ui_text_level.h"
#include "tests/game/characters/characters_fixture.h"

namespace game {
namespace {

using characters_testing::CharactersTest;

class RosterTest : public CharactersTest {};

// The first press leaves the X1 the game opens with: every press changes the multiplier.
TEST_F(RosterTest, TheMultiplierButtonCyclesFromX1ToX100AndBack) {
    LoadCharacters();
    run->Frame();
    auto* x = Root()->Q<engine::ui::Button>("Button_EnablrCharacters");
    std::vector<std::string> texts;
    std::vector<int32_t> multipliers;
    ASSERT_EQ(x->text, "X1");
    for (int i = 0; i < 7; ++i) {
        Tap(x);
        texts.push_back(x->text);
        multipliers.push_back(ListCharacters::CostMult);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"X5", "X10", "X50", "X100", "X1", "X5", "X10"}));
    EXPECT_EQ(multipliers, (std::vector<int32_t>{5, 10, 50, 100, 1, 5, 10}));
}

TEST_F(RosterTest, ThePanelSlidesIntoPlaceOverOneSecond) {
    LoadCharacters();
    run->Frame();
    auto* container = Root()->Q("CharactersContainer");
    const float start = container->shownTranslate().y;
    EXPECT_LT(start, -100);
    // Halfway through, the position is only bounded between the start and 0, which leaves the
    // easing curve free. The later 0.6 s brings the total to 1.1 s, past the end of the slide.
    run->Seconds(0.5);
    EXPECT_GT(container->shownTranslate().y, start);
    EXPECT_LT(container->shownTranslate().y, 0);
    run->Seconds(0.6);
    EXPECT_FLOAT_EQ(container->shownTranslate().y, 0);
}

TEST_F(RosterTest, LosingFocusSavesThePurchasesTheGemsAndTheLevel) {
    LoadCharacters();
    StartPlay();
    // Before any purchase: empty lists.
    run->Focus(false);
    // A separate SaveAndLoad on the same folder reads the record back, so the checks cover what
    // was written to disk.
    std::shared_ptr<SaveFileList> saved = SaveAndLoad(dataDir).LoadGame();
    ASSERT_TRUE(saved);
    EXPECT_TRUE(saved->CharacterNumber->empty());
    EXPECT_TRUE(saved->CharacterLevelNumber->empty());

    SetGems({0, 10});
    Buy(0, 2);
    Buy(1);
    // Level and chapter get different values, so a record that swapped them would fail.
    UiTextLevel::_staticLevelNumber = 4;
    UiTextLevel::_staticChapter = 2;
    run->Focus(true);  // gaining focus saves nothing
    run->Focus(false);
    saved = SaveAndLoad(dataDir).LoadGame();
    ASSERT_TRUE(saved);
    EXPECT_EQ(*saved->CharacterNumber, (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(*saved->CharacterLevelNumber, (std::vector<int32_t>{2, 1}));
    EXPECT_EQ(*saved->Coins, *wallet->GetCoins());
    EXPECT_EQ(saved->LevelNumber, 4);
    EXPECT_EQ(saved->ChapterNumber, 2);
    EXPECT_GT(saved->oldTime.ticks, 0);
}

}  // namespace
}  // namespace game
