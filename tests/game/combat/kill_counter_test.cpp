/*
 * Checks how the kill goal moves from level to level and how the counter shows kills against it.
 * The tests step the levels with ChangeState and read the goal from the flag, the saved goal from
 * the counter and the text from the HUD label. The fourth change from the start leads to a boss
 * level, where the boss set's count replaces the ordinary goal.
 */
#include "game/combat/enemy_kill_counter.h"

#include <vector>

#include "tests/game/combat/combat_fixture.h"

namespace game {
namespace {

struct GoalRow {
    int32_t goal;  // -1: the boss set's count
    int32_t saveEndLevel;
};
struct GoalTable {
    int32_t cap;
    std::vector<GoalRow> rows;  // from the start, then after each level change
};

class GoalTableTest : public combat_testing::CombatTest, public ::testing::WithParamInterface<GoalTable> {};

// Row 0 is checked before any change, so row i describes the state after i changes. The boss count
// of 5 matches no ordinary goal in the tables, so mixing the two up would show.
TEST_P(GoalTableTest, TheGoalGrowsByThreeUpToTheCap) {
    constexpr int32_t kBoss = 5;
    LoadScene(nlohmann::json::array(), GetParam().cap, kBoss);
    run->Frame();
    for (size_t i = 0; i < GetParam().rows.size(); ++i) {
        if (i > 0) levels->ChangeState();
        const GoalRow row = GetParam().rows[i];
        const int32_t goal = row.goal < 0 ? kBoss : row.goal;
        EXPECT_EQ(flag->EndLevel(), goal) << "change " << i;
        EXPECT_EQ(counter->saveEndLevel, row.saveEndLevel) << "change " << i;
    }
}

// From 1, steps of 3 land exactly on a cap of 10 and stay there. With a cap of 11 the step from 10
// gives 13, after which the goal switches between 11 and 13 while the saved value stays 13.
INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, GoalTableTest,
    ::testing::Values(
        GoalTable{10, {{1, 1}, {4, 4}, {7, 7}, {10, 10}, {-1, 10}, {10, 10}, {10, 10}, {10, 10}, {10, 10}}},
        GoalTable{11, {{1, 1}, {4, 4}, {7, 7}, {10, 10}, {-1, 10}, {13, 13}, {11, 13}, {13, 13}, {11, 13}}}),
    [](const auto& row) { return "Cap" + std::to_string(row.param.cap); });

class KillCounterTest : public combat_testing::CombatTest {
  protected:
    KillCounterTest() { LoadScene(); }
    // A missing label gives a text that matches no expectation instead of a null access. The label
    // is refreshed by a frame, so run one first.
    std::string Shown() const {
        auto* label = loaded.Get<engine::ui::UIDocument>("hud")->rootVisualElement()->Q<engine::ui::Label>(
            "Text_EnemyKill");
        return label ? label->text : "<no label>";
    }
};

TEST_F(KillCounterTest, TheLabelShowsKillsOverTheGoalAndStartsAgainAfterALevelChange) {
    run->Frame();
    EXPECT_EQ(Shown(), "0/1");
    counter->SetEnemyKilled(1);
    run->Frame();
    EXPECT_EQ(Shown(), "1/1");
    levels->ChangeState();
    run->Frame();
    EXPECT_EQ(Shown(), "0/4");
    EXPECT_TRUE(engine::Log::Contains("1"));  // the goal before the change
}

TEST_F(KillCounterTest, KillsAboveALoweredGoalDropToItWithoutEndingTheLevel) {
    run->Frame();
    // Written straight to the field so that 5 kills are below the goal when they are set; the next
    // frame then cuts them to 3.
    flag->_endLevel = 6;
    counter->SetEnemyKilled(5);
    flag->_endLevel = 3;
    run->Frame();
    EXPECT_EQ(counter->EnemyKilled(), 3);
    EXPECT_EQ(Shown(), "3/3");
    EXPECT_FALSE(flag->IsLevelEnd());
}

TEST_F(KillCounterTest, OnABossLevelTheGoalIsTheBossCountAndWritesAreIgnored) {
    run->Frame();
    for (int i = 0; i < 4; ++i) levels->ChangeState();
    ASSERT_NE(Levels::BossLevelNumber, 0);
    EXPECT_EQ(flag->EndLevel(), 2);
    flag->SetEndLevel(50);
    EXPECT_EQ(flag->EndLevel(), 2);
    flag->AddEndLevel(1);  // grows the ordinary goal even here
    levels->ChangeState();
    EXPECT_EQ(flag->_endLevel, 10);
}

}  // namespace
}  // namespace game
