// The main scene's balance, played by the autoplay player as a new player who taps about twice a
// second and buys the cheapest purchase it can pay, on game time and seeded, over two simulated hours
// for each of several seeds: the first character within 10 s and the second within the first minute,
// level 1 neither a blink nor a chore, the first boss after a few minutes, the roster spread over the
// first two hours (no new card all at once, the last one neither in the first quarter hour nor after
// the two hours), something new at least every ten minutes, and nothing ever stalls (levels keep being won, purchases keep coming, a fallen line is
// rebuilt, the numbers stay numbers). A player who stops tapping still moves on through the shooters.
// Long: labelled "simulation", run in the optimised builds only.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/holdline/autoplay/simulation.h"
#include "engine/setup/engine_setup.h"
#include "engine/system/data_folder.h"
#include "engine/system/log.h"
#include "engine/system/random.h"
#include "game/characters/player.h"
#include "game/economy/save_and_load.h"
#include "game/register_game_types.h"
#include "game/state/game_state.h"
#include "gridmap/behaviours/grid_map_types.h"

namespace holdline::autoplay {
namespace {

constexpr double kHour = 3600;

int Position(const GameReadout& r) {
    return (r.chapter - 1) * 5 + r.level;
}

// The first second at which `pred` held, if ever.
template <class Pred>
std::optional<double> First(const std::vector<GameReadout>& run, Pred pred) {
    for (const GameReadout& r : run)
        if (pred(r)) return r.time_s;
    return std::nullopt;
}

// The longest stretch of game time in which `key` did not change, from the first change on.
template <class Key>
double LongestWait(const std::vector<GameReadout>& run, Key key) {
    double longest = 0, since = -1;
    for (size_t i = 1; i < run.size(); ++i) {
        if (key(run[i]) == key(run[i - 1])) continue;
        if (since >= 0) longest = std::max(longest, run[i].time_s - since);
        since = run[i].time_s;
    }
    if (since >= 0) longest = std::max(longest, run.back().time_s - since);
    return longest;
}

class BalanceTest : public ::testing::TestWithParam<uint32_t> {
  protected:
    BalanceTest()
        : data_(std::filesystem::temp_directory_path() /
                ("holdline-balance-" + std::to_string(::getpid()) + "-" + std::to_string(GetParam()))) {
        std::filesystem::remove_all(data_);
        engine::ResetEngineState();
        game::ResetGameState();
        engine::Log::StartCapture();
        engine::Log::StopCapture();
        engine::Log::SetPrinting(false);
        engine::RegisterEngineTypes();
        game::RegisterGameTypes();
        GridMap::RegisterTypes();
        engine::DataFolder::SetDir(data_);
        engine::Random::Seed(GetParam());
        sim = std::make_unique<Simulation>("main", GetParam());
    }
    ~BalanceTest() override {
        sim.reset();
        engine::ResetEngineState();
        game::ResetGameState();
        std::filesystem::remove_all(data_);
    }
    std::filesystem::path data_;
    std::unique_ptr<Simulation> sim;
};

TEST_P(BalanceTest, TwoHoursOfANewPlayerMeetTheTargetsAndNeverStall) {
    ASSERT_EQ(sim->load_error(), "");
    int characters = 0;
    if (game::Player* any = sim->runner().scene().FindFirst<game::Player>())
        characters = static_cast<int>(any->gameObject().GetComponents<game::Player>().size());
    ASSERT_GE(characters, 5);
    sim->Run(2 * kHour);
    const std::vector<GameReadout>& run = sim->seconds();

    const auto first_character = First(run, [](const GameReadout& r) { return r.characters_bought >= 1; });
    const auto level_one_won = First(run, [](const GameReadout& r) { return Position(r) >= 2; });
    const auto first_boss = First(run, [](const GameReadout& r) { return r.boss_level; });
    const auto second_character = First(run, [](const GameReadout& r) { return r.characters_bought >= 2; });
    ASSERT_TRUE(first_character && second_character && level_one_won && first_boss);
    EXPECT_LE(*first_character, 10);
    EXPECT_LE(*second_character, 60);
    EXPECT_GE(*level_one_won, 15);
    EXPECT_LE(*level_one_won, 45);
    EXPECT_GE(*first_boss, 2 * 60);
    EXPECT_LE(*first_boss, 6 * 60);

    // The roster carries the first two hours: after the first two, each new card comes minutes after
    // the one before, the last one after the first quarter hour and within the two hours; each is
    // bought soon after it shows.
    std::vector<double> unlocked, bought;
    for (int n = 1; n <= characters; ++n) {
        const auto u = First(run, [n](const GameReadout& r) { return r.characters_unlocked >= n; });
        const auto b = First(run, [n](const GameReadout& r) { return r.characters_bought >= n; });
        ASSERT_TRUE(u && b) << "character " << n << " never unlocked or bought";
        unlocked.push_back(*u);
        bought.push_back(*b);
    }
    EXPECT_GE(unlocked[2], 3 * 60);
    for (int n = 3; n < characters; ++n) {
        EXPECT_GE(unlocked[n] - unlocked[n - 1], 3 * 60) << "card " << n + 1;
    }
    EXPECT_GE(unlocked.back(), 15 * 60);
    EXPECT_LE(unlocked.back(), 2 * kHour);
    for (int n = 0; n < characters; ++n) {
        EXPECT_LE(bought[n] - unlocked[n], 3 * 60) << "card " << n + 1;
    }

    // Nothing stalls: a level is always won within a few minutes, the next purchase is always in
    // reach within a few minutes, and the line is never down for long.
    EXPECT_LE(LongestWait(run, [](const GameReadout& r) { return Position(r); }), 4 * 60);
    EXPECT_LE(LongestWait(run, [](const GameReadout& r) { return r.purchases; }), 4 * 60);
    double down_since = -1, longest_down = 0;
    for (const GameReadout& r : run) {
        if (r.characters_bought > 0 && r.figures_alive == 0) {
            if (down_since < 0) down_since = r.time_s;
            longest_down = std::max(longest_down, r.time_s - down_since);
        } else {
            down_since = -1;
        }
        ASSERT_TRUE(std::isfinite(r.damage_total)) << "at " << r.time_s << " s";
    }
    EXPECT_LE(longest_down, 3 * 60);
    // Two hours take the player well into the chapters, with every character bought.
    EXPECT_GE(run.back().chapter, 10);
    EXPECT_EQ(run.back().characters_bought, characters);
}

TEST_P(BalanceTest, APlayerWhoStopsTappingStillMovesOnThroughTheShooters) {
    ASSERT_EQ(sim->load_error(), "");
    // Early, with two or three characters, and late, with the whole roster on the field.
    for (const double stop : {5 * 60.0, 45 * 60.0}) {
        SCOPED_TRACE(stop);
        sim->Run(stop - sim->Now());
        const GameReadout stopped = sim->seconds().back();
        sim->player().style().tap_zombies = false;
        const long taps = sim->player().counts().zombie_taps;
        sim->Run(15 * 60);
        const GameReadout later = sim->seconds().back();
        EXPECT_EQ(sim->player().counts().zombie_taps, taps);
        EXPECT_GE(Position(later), Position(stopped) + 5);
        EXPECT_GT(later.purchases, stopped.purchases);
        sim->player().style().tap_zombies = true;
    }
}

// Something new every few minutes: a card unlocked, a zombie kind seen for the first time or a new
// scenery, never more than ten minutes apart through the first two hours.
TEST_P(BalanceTest, SomethingNewComesAtLeastEveryTenMinutesForTwoHours) {
    ASSERT_EQ(sim->load_error(), "");
    sim->Run(2 * kHour);
    std::vector<double> news{0};
    std::set<std::string> kinds, sceneries, unlocked;
    std::map<std::string, int> down;  // character: falls less returns
    for (const GameEvent& e : sim->events()) {
        if (e.IsNew()) news.push_back(e.time_s);
        if (e.event == EventLog::kFirstSeen) {
            EXPECT_TRUE(kinds.insert(e.detail).second) << e.detail;
        } else if (e.event == EventLog::kScenery) {
            sceneries.insert(e.detail);
        } else if (e.event == EventLog::kUnlocked) {
            EXPECT_TRUE(unlocked.insert(e.detail).second) << e.detail;
        } else if (e.event == EventLog::kFallen) {
            EXPECT_EQ(++down[e.detail], 1) << e.detail << " at " << e.time_s;
        } else if (e.event == EventLog::kBack) {
            EXPECT_EQ(--down[e.detail], 0) << e.detail << " at " << e.time_s;
        }
    }
    news.push_back(2 * kHour);
    for (size_t i = 1; i < news.size(); ++i) {
        EXPECT_LE(news[i] - news[i - 1], 10 * 60) << "nothing new from " << news[i - 1] << " s to " << news[i] << " s";
    }
    // The later chapters' kinds besides the first two and the boss, every scenery set, the whole roster.
    EXPECT_GE(kinds.size(), 6u);
    EXPECT_GE(sceneries.size(), 3u);
    EXPECT_GE(unlocked.size(), 8u);
}

INSTANTIATE_TEST_SUITE_P(Seeds, BalanceTest, ::testing::Values(1u, 2u, 3u));

}  // namespace
}  // namespace holdline::autoplay
