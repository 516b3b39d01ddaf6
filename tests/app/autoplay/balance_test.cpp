// The main scene's balance, played by the autoplay player as a new player who taps about twice a
// second and buys the cheapest purchase it can pay, on game time and seeded, over two simulated hours
// for each of several seeds: the first character within 10 s and the second within the first minute,
// level 1 neither a blink nor a chore, the first boss after a few minutes, the roster spread over the
// first two hours (no new card all at once), something new at least every ten minutes, prices and
// kill payouts on one scale from the first second (a kill pays about one purchase, never hundreds),
// nothing ever stalls (a level and a purchase at least every three minutes, a fallen line is rebuilt,
// the numbers stay numbers), and the line is in danger: figures fall now and then at bosses and come
// back. A player who stops tapping still moves on through the shooters; one who stops buying loses
// figures at the bosses and can buy them back. A third hour does not run away to the damage ceiling.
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

// The seconds at which a figure fell (fewer figures stood than a second before).
std::vector<const GameReadout*> Falls(const std::vector<GameReadout>& run) {
    std::vector<const GameReadout*> falls;
    for (size_t i = 1; i < run.size(); ++i)
        if (run[i].figures_alive < run[i - 1].figures_alive) falls.push_back(&run[i]);
    return falls;
}

// Whether a boss stood on the field within a few seconds before `at` (a boss bites the figure down
// and may fall in the same second).
bool BossNear(const std::vector<GameReadout>& run, double at) {
    for (const GameReadout& r : run)
        if (r.time_s <= at && r.time_s >= at - 5 && r.bosses_in_play > 0) return true;
    return false;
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

    // The roster carries the first two hours: after the first two, each new figure joins the line
    // half a minute or more after the one before, the last one after the first ten minutes and within the two hours.
    // A card may show a while before it can be paid (a goal in sight), but not for long.
    std::vector<double> unlocked, bought;
    for (int n = 1; n <= characters; ++n) {
        const auto u = First(run, [n](const GameReadout& r) { return r.characters_unlocked >= n; });
        const auto b = First(run, [n](const GameReadout& r) { return r.characters_bought >= n; });
        ASSERT_TRUE(u && b) << "character " << n << " never unlocked or bought";
        unlocked.push_back(*u);
        bought.push_back(*b);
    }
    for (int n = 3; n < characters; ++n) {
        EXPECT_GE(bought[n] - bought[n - 1], 30) << "card " << n + 1;
    }
    EXPECT_GE(bought.back(), 10 * 60);
    EXPECT_LE(bought.back(), 2 * kHour);
    for (int n = 0; n < characters; ++n) {
        EXPECT_LE(bought[n] - unlocked[n], 20 * 60) << "card " << n + 1;
    }

    // One scale from the first second: in the first ten minutes a kill pays about as much as one
    // purchase (at times a few, at times a fraction), never hundreds of them.
    std::vector<double> kill_in_purchases;
    for (const GameReadout& r : run)
        if (r.time_s >= 10 && r.time_s <= 10 * 60 && r.cheapest_price > 0)
            kill_in_purchases.push_back(r.kill_gems / r.cheapest_price);
    ASSERT_FALSE(kill_in_purchases.empty());
    std::sort(kill_in_purchases.begin(), kill_in_purchases.end());
    EXPECT_LE(kill_in_purchases.back(), 10) << "a kill paid for many purchases";
    EXPECT_GE(kill_in_purchases.front(), 1.0 / 4) << "a purchase took many kills";
    EXPECT_GE(kill_in_purchases[kill_in_purchases.size() / 2], 0.7) << "the usual kill pays too little";

    // Nothing stalls: a level is always won within three minutes, the next purchase is always in
    // reach within three minutes, and the line is never down for long.
    EXPECT_LE(LongestWait(run, [](const GameReadout& r) { return Position(r); }), 3 * 60);
    EXPECT_LE(LongestWait(run, [](const GameReadout& r) { return r.purchases; }), 3 * 60);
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
    EXPECT_LE(longest_down, 60);
    // Danger: now and then a figure falls, a good share of them to a boss (the rest when a pile of
    // zombies at the line brings several figures down in a row).
    const auto falls = Falls(run);
    EXPECT_GE(falls.size(), 1u) << "no figure ever fell";
    const auto at_bosses = std::count_if(falls.begin(), falls.end(),
                                         [&run](const GameReadout* f) { return BossNear(run, f->time_s); });
    EXPECT_GE(3 * at_bosses, static_cast<long>(falls.size())) << "too few falls come at bosses";
    // Two hours take the player well into the chapters, with every character bought.
    EXPECT_GE(run.back().chapter, 10);
    EXPECT_EQ(run.back().characters_bought, characters);
}

// From level 20 a card's damage doubles with each purchase while its price grows by less: a run that
// gets ahead would climb to the damage ceiling (1e36) and stall there. The third hour keeps the pace
// of the first two, far below it.
TEST_P(BalanceTest, TheThirdHourStaysFarBelowTheDamageCeiling) {
    ASSERT_EQ(sim->load_error(), "");
    sim->Run(3 * kHour);
    const GameReadout end = sim->seconds().back();
    EXPECT_LT(end.damage_total, 1e20) << "the third hour ran away";
    EXPECT_GE(end.chapter, 25) << "the third hour stalled";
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

// A player who stops buying keeps the line as it is while the bosses go on biting and nothing heals:
// within a quarter of an hour a boss brings a figure down; buying again brings the fallen back.
TEST_P(BalanceTest, APlayerWhoStopsBuyingLosesFiguresAtBossesAndCanBuyThemBack) {
    ASSERT_EQ(sim->load_error(), "");
    sim->Run(15 * 60);
    sim->player().style().buy = false;
    sim->Run(2);  // a tap on a buy button already under way lands
    const GameReadout stopped = sim->seconds().back();
    ASSERT_GE(stopped.figures_alive, 3);
    const bool fell = sim->RunUntil(
        [&stopped](const GameReadout& r) { return r.figures_alive < stopped.figures_alive; }, 15 * 60);
    ASSERT_TRUE(fell) << "no figure fell in a quarter of an hour without purchases";
    EXPECT_EQ(sim->seconds().back().purchases, stopped.purchases);
    EXPECT_TRUE(BossNear(sim->seconds(), sim->Now())) << "the fall came without a boss at " << sim->Now();
    sim->player().style().buy = true;
    const bool back = sim->RunUntil(
        [&stopped](const GameReadout& r) { return r.figures_alive >= stopped.figures_alive; }, 5 * 60);
    EXPECT_TRUE(back) << "the fallen were not bought back within five minutes";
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
