// The autoplay player in the combat scene: it kills zombies by tapping them through pointer events,
// taps a menu button that waits for it, and plays the same run again from the same seed.
#include "app/holdline/autoplay/simulation.h"
#include "app/holdline/autoplay/timeline.h"

#include <gtest/gtest.h>

#include "app/holdline/demo/register_demo_types.h"
#include "engine/setup/engine_setup.h"
#include "engine/system/log.h"
#include "engine/system/random.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_asset.h"
#include "engine/ui/ui_document.h"
#include "game/state/game_state.h"

namespace holdline::autoplay {
namespace {

class AutoplayTest : public ::testing::Test {
  protected:
    AutoplayTest() { Reset(); }
    ~AutoplayTest() override { engine::ResetEngineState(); game::ResetGameState(); }
    // Tests that play several runs call this between them too, so that no process-wide state
    // carries over from one run to the next.
    static void Reset() {
        engine::ResetEngineState();
        game::ResetGameState();
        engine::Log::StartCapture();
        demo::RegisterEveryType();
    }
    static std::unique_ptr<Simulation> Combat(uint32_t seed, PlayStyle style = {}) {
        // The engine's generator is seeded before the simulation is built, so anything drawn from
        // it during loading repeats as well.
        engine::Random::Seed(seed);
        auto sim = std::make_unique<Simulation>("combat", seed, style);
        EXPECT_EQ(sim->load_error(), "");
        return sim;
    }
};

TEST_F(AutoplayTest, TapsKillZombiesAndTheGoldPaysIntoTheWallet) {
    auto sim = Combat(3);
    sim->Run(40);
    const GameReadout& last = sim->seconds().back();
    // Forty seconds at about two looks a second allow about 80 taps, so the count must land
    // between 41 and 99.
    EXPECT_GT(sim->player().counts().zombie_taps, 40);
    EXPECT_NE(last.gems, "0");
    EXPECT_GT(last.level, 1);  // ten kills ended the first level
    // Twice a second, give or take: one minute holds about 120 looks.
    EXPECT_LT(sim->player().counts().zombie_taps, 100);
}

TEST_F(AutoplayTest, APlayerWhoStopsTappingLeavesTheZombiesAlone) {
    PlayStyle idle;
    idle.tap_zombies = false;
    auto sim = Combat(3, idle);
    sim->Run(30);
    EXPECT_EQ(sim->player().counts().zombie_taps, 0);
    EXPECT_EQ(sim->seconds().back().gems, "0");
    // Zombies must have been there to tap, or a count of zero would prove nothing.
    EXPECT_GT(sim->seconds().back().zombies_in_play, 0);
}

TEST_F(AutoplayTest, TheSameSeedPlaysTheSameRun) {
    std::vector<std::string> runs[2];
    for (auto& rows : runs) {
        // The simulation of the pass before was destroyed at the end of the loop body, so the
        // reset never runs under a living one.
        Reset();
        auto sim = Combat(11);
        sim->Run(60);
        for (const GameReadout& r : sim->seconds()) rows.push_back(Timeline::Row(r, static_cast<long>(r.time_s)));
    }
    EXPECT_EQ(runs[0], runs[1]);
    Reset();
    // Another seed must give another run; otherwise the equality above could come from a
    // simulation that ignores its seed.
    auto other = Combat(12);
    other->Run(60);
    std::vector<std::string> rows;
    for (const GameReadout& r : other->seconds()) rows.push_back(Timeline::Row(r, static_cast<long>(r.time_s)));
    EXPECT_NE(rows, runs[0]);
}

TEST_F(AutoplayTest, AMenuButtonThatWaitsIsTappedBeforeAnyZombie) {
    auto sim = Combat(5);
    engine::GameObject& menu = sim->runner().scene().CreateObject("Menu");
    auto& doc = menu.AddComponent<engine::ui::UIDocument>();
    doc.sortingOrder = 50;
    auto asset = engine::ui::UIAsset::FromString(
        R"(<UI><Button name="Button_NextLevel" text="Next" style="position: absolute; left: 560px; top: 600px; width: 160px; height: 60px"/></UI>)",
        "menu");
    ASSERT_NE(asset, nullptr);
    doc.LoadAsset(*asset);
    int clicks = 0;
    doc.rootVisualElement()->Q<engine::ui::Button>("Button_NextLevel")->clicked.Add([&] { ++clicks; });
    sim->Run(3);
    // The handler leaves the button in place, so it is tapped again and again, at least four times
    // in 3 s, and the zombies get no tap meanwhile.
    EXPECT_GE(clicks, 4);
    EXPECT_EQ(sim->player().counts().zombie_taps, 0);
    // Hiding the button is enough to end the wait: the document stays in the scene, and the tap
    // count, zero until now, must start to rise.
    doc.rootVisualElement()->Q("Button_NextLevel")->style().display = engine::ui::Display::None;
    sim->Run(5);
    EXPECT_GT(sim->player().counts().zombie_taps, 0);
}

}  // namespace
}  // namespace holdline::autoplay
