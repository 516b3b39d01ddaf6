// The main scene's first-purchase hint: on a new game the first card's buy button swells and shrinks
// until the first character is bought, and then rests for good; a restored game never shows it.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/button.h"
#include "game/economy/load_screen.h"
#include "game/presentation/first_purchase_hint.h"
#include "game/state/game_state.h"
#include "tests/app/autoplay/main_game_fixture.h"

namespace holdline::autoplay {
namespace {

class FirstPurchaseHintTest : public MainGameFixture {
  protected:
    static PlayStyle Watcher() {
        PlayStyle watcher;
        watcher.tap_zombies = false;
        watcher.buy = false;
        watcher.drag_every = 0;
        return watcher;
    }
    engine::ui::VisualElement* BuyButton() { return ShownElement("ButtonCharacter"); }
    // The smallest and largest scale the buy button is drawn at over `seconds`.
    std::pair<float, float> ScaleRange(double seconds) {
        float low = 10, high = 0;
        for (double t = 0; t < seconds; t += 1.0 / 60) {
            sim->Run(1.0 / 60);
            const float s = BuyButton()->style().scale.x;
            low = std::min(low, s);
            high = std::max(high, s);
        }
        return {low, high};
    }
};

TEST_F(FirstPurchaseHintTest, ANewGamesFirstBuyButtonSwellsUntilTheFirstPurchase) {
    Start(5, Watcher());
    auto* hint = scene().FindFirst<game::FirstPurchaseHint>();
    ASSERT_NE(hint, nullptr);
    ASSERT_TRUE(sim->RunUntil([](const GameReadout&) { return game::LoadScreen::isStartSpawn; }, 30));
    ASSERT_NE(BuyButton(), nullptr);
    const auto [low, high] = ScaleRange(2.5);
    EXPECT_TRUE(hint->Showing());
    EXPECT_GT(high, 1.08f) << "the button never swelled";
    EXPECT_LT(low, 1.02f) << "the button never went back";

    const engine::Rect box = BuyButton()->worldBound();
    sim->runner().Click({box.x + box.w / 2, box.y + box.h / 2});
    sim->Run(0.5);
    ASSERT_TRUE(game::shared::SpawnEnemy2::isStartSpawn) << "the press bought nothing";
    EXPECT_FALSE(hint->Showing());
    const auto [after_low, after_high] = ScaleRange(2);
    EXPECT_FLOAT_EQ(after_low, 1);
    EXPECT_FLOAT_EQ(after_high, 1);
}

TEST_F(FirstPurchaseHintTest, ARestoredGameNeverShowsIt) {
    WriteLateSave();
    Start(5, Watcher());
    auto* hint = scene().FindFirst<game::FirstPurchaseHint>();
    ASSERT_NE(hint, nullptr);
    bool shown = false;
    ASSERT_TRUE(sim->RunUntil(
        [&](const GameReadout&) {
            shown = shown || hint->Showing();
            return game::LoadScreen::isStartSpawn;
        },
        120));
    const auto [low, high] = ScaleRange(2);
    EXPECT_FALSE(shown || hint->Showing());
    EXPECT_FLOAT_EQ(low, 1);
    EXPECT_FLOAT_EQ(high, 1);
}

}  // namespace
}  // namespace holdline::autoplay
