// A game played after the reset plays exactly as the first game of a fresh process: the same reading
// every second, and every process-wide field back at its start value in between. Alone in its
// program, so that its first reading of the fields is the process's own start.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <unistd.h>

#include "app/holdline/autoplay/simulation.h"
#include "engine/setup/engine_setup.h"
#include "engine/system/data_folder.h"
#include "engine/system/log.h"
#include "engine/system/random.h"
#include "engine/system/wall_clock.h"
#include "game/economy/save_and_load.h"
#include "game/register_game_types.h"
#include "game/state/game_state.h"
#include "gridmap/behaviours/grid_map_types.h"
#include "tests/game/state/shared_fields_text.h"

namespace holdline::autoplay {
namespace {

constexpr uint32_t kSeed = 17;
constexpr double kPlaySeconds = 150;

std::string Text(const GameReadout& r) {
    std::ostringstream out;
    out << r.time_s << "s gems " << r.gems << " damage " << r.damage_total << " level " << r.chapter << '.'
        << r.level << " bought " << r.characters_bought << " unlocked " << r.characters_unlocked << " purchases "
        << r.purchases << " figures " << r.figures_alive << " zombies " << r.zombies_in_play << " objects "
        << r.live_objects << " boss " << r.boss_level << " started " << r.play_started;
    return out.str();
}

// One new game of the main scene over an empty data folder: its reading at every second.
std::vector<std::string> PlayNewGame(const std::filesystem::path& data) {
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    engine::WallClock::SetManual({engine::WallClock::TicksOf({2026, 12, 24, 20, 0, 0}), engine::LocalTime::kLocal});
    engine::Log::StartCapture();
    engine::RegisterEngineTypes();
    game::RegisterGameTypes();
    GridMap::RegisterTypes();
    engine::DataFolder::SetDir(data);
    engine::Random::Seed(kSeed);
    std::vector<std::string> readings;
    {
        Simulation sim("main", kSeed);
        EXPECT_EQ(sim.load_error(), "");
        sim.Run(kPlaySeconds);
        for (const GameReadout& r : sim.seconds()) readings.push_back(Text(r));
    }
    return readings;
}

TEST(ResetGame, TheNextGamePlaysAsTheFirstGameOfAFreshProcess) {
    const std::string atStart = game::SharedFieldsText();
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("holdline-reset-game-" + std::to_string(::getpid()));

    const std::vector<std::string> first = PlayNewGame(data);
    ASSERT_GE(first.size(), static_cast<size_t>(kPlaySeconds) - 1);
    ASSERT_NE(game::SharedFieldsText(), atStart) << "the game played should have moved the fields";

    engine::ResetEngineState();
    game::ResetGameState();
    engine::WallClock::ResetForTests();
    EXPECT_EQ(game::SharedFieldsText(), atStart);

    const std::vector<std::string> second = PlayNewGame(data);
    ASSERT_EQ(second.size(), first.size());
    for (size_t i = 0; i < first.size(); ++i) ASSERT_EQ(second[i], first[i]) << "second " << i;

    engine::ResetEngineState();
    game::ResetGameState();
    engine::WallClock::ResetForTests();
    std::filesystem::remove_all(data);
}

}  // namespace
}  // namespace holdline::autoplay
