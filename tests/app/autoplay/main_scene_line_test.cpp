// The line across a restart of the main scene: the player swaps two figures, leaves, and comes back to
// them as they were left; with the kept order missing, unreadable or not fitting the save, the
// figures stand as bought (the order the restore places them in), and the save itself is untouched.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/system/log.h"
#include "game/characters/list_characters.h"
#include "game/economy/load_screen.h"
#include "game/model/line_order.h"
#include "game/model/save_file_io.h"
#include "game/placement/draggable_players.h"
#include "game/placement/snap_controller.h"
#include "tests/app/autoplay/main_game_fixture.h"

namespace holdline::autoplay {
namespace {

class MainSceneLineTest : public MainGameFixture {
  protected:
    static PlayStyle NoDrags(bool buy = true) {
        PlayStyle style;
        style.drag_every = 0;
        style.buy = buy;
        return style;
    }
    game::SnapController& Snap() { return *scene().FindFirst<game::SnapController>(); }
    std::filesystem::path LineFile() const { return data_ / game::kLineOrderFileName; }
    engine::Vec2 Screen(engine::Vec3 world) {
        engine::World& w = sim->runner().world();
        return engine::Camera::main(w.scene())->WorldToScreenPoint(world, w.ScreenSize());
    }
    // Drags the figure on point `from` onto point `to`, as a finger does.
    void Drag(size_t from, size_t to) {
        game::SnapController& snap = Snap();
        game::DraggablePlayers* figure = snap.Occupant(snap._snapPoints[from]);
        ASSERT_NE(figure, nullptr);
        const engine::Vec3 a = snap._snapPoints[from]->localPosition() + engine::Vec3{0, 0.7f, 0};
        const engine::Vec3 b = snap._snapPoints[to]->localPosition() + engine::Vec3{0, 0.7f, 0};
        sim->runner().PointerDown(Screen(a));
        for (int i = 1; i <= 8; ++i) sim->runner().PointerMove(Screen(a + (b - a) * (static_cast<float>(i) / 8)));
        sim->runner().PointerUp(Screen(b));
    }
    // A new start over the same folder, until play has started again; the line as the restore left it.
    game::LineOrder Restart(uint32_t seed) {
        NewProcess();
        Start(seed, NoDrags(false));  // a player who only looks: the line stays as restored
        EXPECT_TRUE(sim->RunUntil([](const GameReadout&) { return game::LoadScreen::isStartSpawn; }, 60));
        sim->Run(1);
        return Sorted(Snap().Line());
    }
    static game::LineOrder Sorted(game::LineOrder line) {
        std::sort(line.places.begin(), line.places.end(),
                  [](const game::LinePlace& a, const game::LinePlace& b) { return a.point < b.point; });
        return line;
    }
};

TEST_F(MainSceneLineTest, AReturnKeepsTheLineAsLeftAndFallsBackToTheOrderAsBought) {
    Start(5, NoDrags());
    ASSERT_TRUE(sim->RunUntil([](const GameReadout& r) { return r.figures_alive >= 3; }, 10 * 60));
    sim->player().style().buy = false;
    sim->Run(1);
    const game::LineOrder bought = Sorted(Snap().Line());
    ASSERT_GE(bought.places.size(), 3u);
    // The front figure to the back of the line: it changes places with the one there.
    Drag(bought.places.front().point, bought.places.back().point);
    const game::LineOrder left = Sorted(Snap().Line());
    ASSERT_NE(left, bought) << "the drag changed the line";
    sim->Quit();
    std::string error;
    EXPECT_EQ(game::ReadLineOrder(LineFile(), error), Snap().Line()) << error;
    const game::SaveReadResult save = game::ReadSaveFile(data_ / "gamesave.data");
    ASSERT_TRUE(save) << save.error;

    EXPECT_EQ(Restart(6), left) << "back as the player left it";

    // Whatever is wrong with the kept order, the figures stand as bought and the game restores.
    struct Broken {
        const char* what;
        const char* text;  // nullptr: no file
        std::string logged;  // empty: nothing to say
    };
    const std::string wrong_count = game::LineOrderText({left.points + 1, left.places});
    game::LineOrder stranger = left;
    stranger.places.back().character = 99;
    const std::string unknown = game::LineOrderText(stranger);
    const Broken cases[] = {
        {"missing", nullptr, ""},
        {"unreadable", "holdline line 1\npoints x\n", "Line order not read, the figures stand as bought: not a line order"},
        {"another line", wrong_count.c_str(),
         "Line order passed over, the figures stand as bought: it was kept for " + std::to_string(left.points + 1) +
             " places, the line has " + std::to_string(left.points)},
        {"a character not saved", unknown.c_str(),
         "Line order passed over, the figures stand as bought: character 99 is not in the saved game"},
    };
    for (const Broken& c : cases) {
        sim->Quit();
        std::filesystem::remove(LineFile());
        if (c.text) std::ofstream(LineFile(), std::ios::trunc) << c.text;
        const game::LineOrder restored = Restart(7);
        EXPECT_EQ(restored, bought) << c.what;
        if (!c.logged.empty()) {
            EXPECT_TRUE(engine::Log::Contains(c.logged, engine::LogLevel::Info)) << c.what;
        }
        EXPECT_EQ(*game::ListCharacters::CharacterNumber, *save.record->CharacterNumber) << c.what;
    }
}

}  // namespace
}  // namespace holdline::autoplay
