// The timeline's rows, the event log's rows, and the gem amounts written as whole decimal numbers.
#include "app/holdline/autoplay/timeline.h"

#include "app/holdline/autoplay/event_log.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/engine_test.h"

namespace holdline::autoplay {
namespace {

// The groups of an amount run from the lowest up, three decimal digits to a group: {7, 5} is 5 *
// 1000 + 7, written "5007".
struct DecimalCase {
    game::GemAmount amount;
    const char* text;
};

TEST(GemDecimal, WritesEveryGroupWithItsLeadingZeros) {
    // Groups under the highest one are padded to three digits, and empty or zero amounts give a
    // single "0". In {1000, 1} the overfull lowest group carries 1 upwards, leaving 0 and 2, so
    // "2000". The last case is far past a 64-bit integer and a double's exact range; a conversion
    // through either would lose digits.
    const DecimalCase cases[] = {
        {{}, "0"},
        {{0, 0}, "0"},
        {{5}, "5"},
        {{7, 5}, "5007"},
        {{0, 0, 1}, "1000000"},
        {{1000, 1}, "2000"},  // carried first
        {{999, 999, 999, 999, 999, 999, 999, 999, 999, 999, 999, 999, 999, 999, 999, 999, 999, 999, 999, 999, 42},
         "42999999999999999999999999999999999999999999999999999999999999"},
    };
    for (const DecimalCase& c : cases) EXPECT_EQ(GemDecimal(c.amount), c.text);
}

// What the balance tests hold prices against: the gold of one kill, by the batches and the worth of a
// piece at that damage total (tests/game/combat shows the game pays exactly this at any frame rate).
TEST(KillGemsTest, BatchesPerHundredDamageUpToAHundredAndOneMoreEachPieceTenPlusAThousandth) {
    // The gems are written as batches * pieces * worth of a piece, so a failing row shows which
    // factor moved.
    struct Case {
        double damage;
        int pieces;
        double gems;
    };
    // Part of a hundred counts as a whole one for the batches, part of a thousand adds nothing to
    // the worth: 999.5 gives 10 + 1 = 11 batches of pieces worth 10, while 1'000 gives the same 11
    // batches at 11. From 25'000 on the batches stay at 101 and only the worth grows.
    const Case cases[] = {
        {0, 3, 1 * 3 * 10},        {250, 3, 4 * 3 * 10},           {999.5, 3, 11 * 3 * 10},
        {1'000, 3, 11 * 3 * 11},   {25'000, 3, 101 * 3 * 35},      {25'000, 10, 101 * 10 * 35},
        {2e9, 3, 101 * 3 * 2'000'010.0},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(KillGems(c.damage, c.pieces), c.gems) << c.damage;
}

// Each group weighs a thousand times the one before it: {5, 0, 2} is 5 + 0 + 2 * 1'000'000.
TEST(KillGemsTest, AGemAmountAsARealNumber) {
    EXPECT_DOUBLE_EQ(GemValue({}), 0);
    EXPECT_DOUBLE_EQ(GemValue({5, 0, 2}), 2'000'005);
    EXPECT_DOUBLE_EQ(GemValue({999, 999}), 999'999);
}

class TimelineTest : public testing_support::EngineTest {};

TEST_F(TimelineTest, WritesTheHeaderAndOneRowForEachWholeSecondOfGameTime) {
    // The process id keeps test processes running at the same time from writing to each other's
    // file.
    const auto path = std::filesystem::temp_directory_path() / ("holdline-timeline-" + std::to_string(getpid()) + ".csv");
    Timeline timeline;
    std::string error;
    ASSERT_TRUE(timeline.Open(path.string(), error)) << error;
    scene().CreateObject("a");
    scene().CreateObject("b");
    timeline.Sample(world());  // second 0, before any frame
    // The timeline is sampled after every frame, 60 to the second, yet only seconds 1 and 2 are
    // reached: the 151 samples must shrink to three rows.
    for (int i = 0; i < 150; ++i) {  // 2.5 s
        run->Frame();
        timeline.Sample(world());
    }
    ASSERT_TRUE(timeline.Close());
    std::ifstream in(path);
    std::string line;
    std::vector<std::string> lines;
    while (std::getline(in, line)) lines.push_back(line);
    // Removed before the checks, because a failing ASSERT returns at once and would leave the file
    // behind.
    std::filesystem::remove(path);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0],
              "time_s,gems,damage_total,level,chapter,characters_bought,figures_alive,zombies_in_play,live_objects,"
              "cheapest_price,kill_gems,line_health,boss_level,bosses_in_play");
    // Nothing to buy, a kill at damage 0 pays one batch of three pieces of 10, no figure, no boss.
    EXPECT_EQ(lines[1], "0,0,0.00,0,1,0,0,0,2,0,30,0,0,0");
    // The comma belongs to the comparison: without it a time of 10 would pass for 1.
    EXPECT_EQ(lines[2].substr(0, 2), "1,");
    EXPECT_EQ(lines[3].substr(0, 2), "2,");
}

TEST_F(TimelineTest, AFileThatCannotBeMadeIsAnError) {
    Timeline timeline;
    std::string error;
    EXPECT_FALSE(timeline.Open("/no/such/folder/run.csv", error));
    EXPECT_NE(error.find("/no/such/folder/run.csv"), std::string::npos);
}

TEST(EventLogTest, RowsAreTimeEventDetailWithDetailsQuotedWhereCsvNeedsIt) {
    EXPECT_EQ(EventLog::Row({12.5, EventLog::kUnlocked, "Gunner"}), "12.50,character unlocked,Gunner");
    EXPECT_EQ(EventLog::Row({0, EventLog::kBossWon, "chapter 3"}), "0.00,boss won,chapter 3");
    // A quote inside a quoted field is doubled, so the row ends in three: two for the one after
    // bad, and one that closes the field.
    EXPECT_EQ(EventLog::Row({1, EventLog::kFirstSeen, "Big, \"bad\""}), "1.00,zombie kind first seen,\"Big, \"\"bad\"\"\"");
    // The extra parentheses are needed: the preprocessor does not see braces as grouping, and
    // would split the macro's argument at the commas.
    EXPECT_TRUE((GameEvent{0, EventLog::kUnlocked, ""}.IsNew()));
    EXPECT_TRUE((GameEvent{0, EventLog::kFirstSeen, ""}.IsNew()));
    EXPECT_TRUE((GameEvent{0, EventLog::kScenery, ""}.IsNew()));
    for (const char* old : {EventLog::kBought, EventLog::kBossWon, EventLog::kFallen, EventLog::kBack})
        EXPECT_FALSE((GameEvent{0, old, ""}.IsNew())) << old;
}

TEST_F(TimelineTest, TheEventLogWritesItsHeaderAndAFileThatCannotBeMadeIsAnError) {
    const auto path = std::filesystem::temp_directory_path() / ("holdline-events-" + std::to_string(getpid()) + ".csv");
    EventLog log;
    std::string error;
    ASSERT_TRUE(log.Open(path.string(), error)) << error;
    log.Observe(world());  // an empty world: nothing happened
    ASSERT_TRUE(log.Close());
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    std::filesystem::remove(path);
    EXPECT_EQ(text.str(), "time_s,event,detail\n");
    EXPECT_TRUE(log.events().empty());
    EventLog nowhere;
    EXPECT_FALSE(nowhere.Open("/no/such/folder/events.csv", error));
    EXPECT_NE(error.find("/no/such/folder/events.csv"), std::string::npos);
}

}  // namespace
}  // namespace holdline::autoplay
