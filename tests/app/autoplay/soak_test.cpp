// The soak plays the main scene as a player does and fails when the game grows: a leak planted in a
// short soak (objects that are never destroyed) makes it fail, the same soak without the leak passes,
// and its readings show a game that moves.
#include <gtest/gtest.h>

#include <vector>

#include "app/holdline/autoplay/soak.h"
#include "engine/core/scene.h"
#include "tests/app/autoplay/main_game_fixture.h"

namespace holdline::autoplay {
namespace {

class SoakTest : public MainGameFixture {
  protected:
    static SoakOptions Short() {
        SoakOptions o;
        o.scene = "main";
        o.hours = 4;
        o.hour_seconds = 180;  // four "hours" of three game minutes
        o.seed = 3;
        return o;
    }
};

TEST_F(SoakTest, TheMainSceneIsPlayedAndStaysBounded) {
    const SoakResult result = RunSoak(Short());
    ASSERT_EQ(result.error, "");
    ASSERT_EQ(result.hours.size(), 4u);
    EXPECT_FALSE(result.grew) << "first " << result.hours.front().objects_floor << " objects, "
                              << result.hours.front().megabytes << " MB; last " << result.hours.back().objects
                              << " objects, " << result.hours.back().megabytes << " MB";
    // The player bought, the line fought and levels went by: the game was played, not left at its start.
    EXPECT_GT(result.hours.back().game.purchases, result.hours.front().game.purchases);
    EXPECT_GT((result.hours.back().game.chapter - 1) * 5 + result.hours.back().game.level, 3);
    for (const HourReading& r : result.hours) {
        EXPECT_GT(r.objects_floor, 0u);
        EXPECT_LE(r.objects_floor, r.objects);
        EXPECT_GE(r.objects_peak, r.objects);
        EXPECT_GT(r.frame_ms_mean, 0.0);
        EXPECT_GE(r.frame_ms_max, r.frame_ms_mean);
    }
}

TEST_F(SoakTest, APlantedLeakMakesItFail) {
    // Objects that are never destroyed, ten a game second: the same soak that passes clean fails.
    long frame = 0;
    const SoakResult result = RunSoak(Short(), {}, [&frame](engine::HeadlessRunner& run) {
        if (++frame % 6 == 0) run.scene().CreateObject("Leaked");
    });
    ASSERT_EQ(result.error, "");
    EXPECT_TRUE(result.grew) << "first " << result.hours.front().objects_floor << " objects; last "
                             << result.hours.back().objects_floor;
}

// Memory is judged as objects are; the table stands for a planted memory leak, whose size would
// have to match the process (many times larger under the sanitizers) to show.
TEST(SoakGrowth, TheLastHourAgainstTwiceTheFirst) {
    const auto hours = [](size_t firstObjects, double firstMb, size_t lastObjects, double lastMb) {
        HourReading first, last;
        first.objects_floor = firstObjects;
        first.megabytes = firstMb;
        last.objects_floor = lastObjects;
        last.megabytes = lastMb;
        return std::vector<HourReading>{first, HourReading{}, last};
    };
    EXPECT_FALSE(GrewWithoutBound(hours(100, 40, 200, 80)));  // twice is still bounded
    EXPECT_TRUE(GrewWithoutBound(hours(100, 40, 201, 41)));
    EXPECT_TRUE(GrewWithoutBound(hours(100, 40, 90, 80.5)));
    EXPECT_FALSE(GrewWithoutBound({HourReading{}}));  // one hour compares with nothing
}

}  // namespace
}  // namespace holdline::autoplay
