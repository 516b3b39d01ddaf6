/*
 * Checks the conversions between calendar fields, tick counts, ISO text and the system's clock,
 * and the manual clock that tests can set. The tick tests are pure arithmetic, while the zone
 * tests switch TZ and so change state of the whole process. The manual clock is static as well, so
 * its test resets it at both ends.
 */
#include "engine/system/wall_clock.h"

#include <gtest/gtest.h>

#include <ctime>

#include "tests/engine/system/data_dir_test.h"

namespace {

using engine::CivilTime;
using engine::LocalTime;
using engine::WallClock;

// One moment in three forms. Ticks are units of 100 ns counted from the start of year 1.
struct KnownDate {
    CivilTime civil;
    int64_t ticks;
    const char* iso;
};

TEST(WallClockTicks, KnownDatesInTheSavedForm) {
    const KnownDate cases[] = {
        {{1, 1, 1, 0, 0, 0, 0}, 0, "0001-01-01T00:00:00.0000000"},
        {{1970, 1, 1, 0, 0, 0, 0}, 621355968000000000, "1970-01-01T00:00:00.0000000"},
        {{2024, 1, 1, 0, 0, 0, 0}, 638396640000000000, "2024-01-01T00:00:00.0000000"},
        // a leap day, with every field set: 59 days after new year, 12:34:56.1234567
        {{2024, 2, 29, 12, 34, 56, 1234567},
         638396640000000000 + 59 * 864000000000 + (12 * 3600 + 34 * 60 + 56) * int64_t{10000000} + 1234567,
         "2024-02-29T12:34:56.1234567"},
        {{2000, 3, 1, 0, 0, 0, 0}, 630874656000000000, "2000-03-01T00:00:00.0000000"},
        {{9999, 12, 31, 23, 59, 59, 9999999}, LocalTime::kMaxTicks, "9999-12-31T23:59:59.9999999"},
    };
    // Each row is checked in both directions. For 1970 the count is 719,162 days of
    // 864,000,000,000 ticks, which gives 621,355,968,000,000,000.
    for (const KnownDate& c : cases) {
        SCOPED_TRACE(c.iso);
        EXPECT_EQ(WallClock::TicksOf(c.civil), c.ticks);
        EXPECT_EQ(WallClock::CivilOf(c.ticks), c.civil);
        EXPECT_EQ(WallClock::IsoText(c.ticks), c.iso);
    }
}

TEST(WallClockTicks, OutOfRangeYearsClampToTheStoredRange) {
    // This moment lies one hour before tick 0 and would come out negative without the clamp.
    EXPECT_EQ(WallClock::TicksOf({0, 12, 31, 23, 0, 0, 0}), 0);
    EXPECT_EQ(WallClock::TicksOf({10000, 1, 1, 0, 0, 0, 0}), LocalTime::kMaxTicks);
}

class WallClockZone : public ::testing::Test {
  protected:
    void Use(const char* tz) {
        setenv("TZ", tz, 1);
        // The C library keeps the zone it has read, so a changed TZ is applied explicitly.
        tzset();
    }
    ~WallClockZone() override { tzset(); }  // the guard puts TZ back; refresh the zone after it
    system_test::EnvGuard env{{"TZ"}};
};

TEST_F(WallClockZone, SystemTimeReadsAsLocalCalendarTime) {
    using std::chrono::seconds;
    const auto summer = std::chrono::system_clock::time_point(seconds(1719792000));  // 2024-07-01 00:00 UTC
    const auto winter = std::chrono::system_clock::time_point(seconds(1704067200));  // 2024-01-01 00:00 UTC
    Use("UTC");
    // 1,704,067,200 seconds times 10,000,000, plus the ticks of 1970, gives
    // 638,396,640,000,000,000.
    EXPECT_EQ(WallClock::FromSystem(winter), (LocalTime{638396640000000000, LocalTime::kLocal}));
    // In this notation the sign is reversed: -1 means ahead of UTC. The summer rule is part of the
    // string, from the last Sunday in March to the last Sunday in October.
    Use("CET-1CEST,M3.5.0,M10.5.0/3");  // one hour east, two in summer
    EXPECT_EQ(WallClock::CivilOf(WallClock::FromSystem(winter).ticks), (CivilTime{2024, 1, 1, 1, 0, 0, 0}));
    EXPECT_EQ(WallClock::CivilOf(WallClock::FromSystem(summer).ticks), (CivilTime{2024, 7, 1, 2, 0, 0, 0}));
    Use("EST5");  // west of UTC: the previous evening
    // Five hours before midnight is 19:00 on the day before, and 250 ms are 2,500,000 ticks, so
    // the fraction must survive the conversion.
    const LocalTime evening = WallClock::FromSystem(winter + std::chrono::milliseconds(250));
    EXPECT_EQ(WallClock::CivilOf(evening.ticks), (CivilTime{2023, 12, 31, 19, 0, 0, 2500000}));
    EXPECT_EQ(evening.kind, LocalTime::kLocal);
}

TEST(WallClockManual, StaysUntilAdvancedThenBackToTheSystem) {
    engine::WallClock::ResetForTests();
    EXPECT_FALSE(WallClock::IsManual());
    const int64_t noon = WallClock::TicksOf({2024, 5, 1, 12, 0, 0, 0});
    WallClock::SetManual({noon, LocalTime::kLocal});
    EXPECT_EQ(WallClock::Now().ticks, noon);
    // The second reading shows that a manual clock stands still between calls.
    EXPECT_EQ(WallClock::Now().ticks, noon);
    WallClock::Advance(std::chrono::minutes(5) + std::chrono::seconds(1));
    EXPECT_EQ(WallClock::CivilOf(WallClock::Now().ticks), (CivilTime{2024, 5, 1, 12, 5, 1, 0}));
    WallClock::ResetForTests();
    EXPECT_FALSE(WallClock::IsManual());
    // Back on the system's clock: between two readings of it.
    const LocalTime before = WallClock::FromSystem(std::chrono::system_clock::now());
    const LocalTime now = WallClock::Now();
    const LocalTime after = WallClock::FromSystem(std::chrono::system_clock::now());
    EXPECT_LE(before.ticks, now.ticks);
    EXPECT_LE(now.ticks, after.ticks);
    // The last manual time was noon plus 301 seconds; seeing it again would mean the reset had
    // left the clock frozen.
    EXPECT_NE(now.ticks, noon + (5 * 60 + 1) * int64_t{10000000});
}

}  // namespace
