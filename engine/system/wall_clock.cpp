/*
 * Converts between calendar readings and 100 ns ticks counted from 0001-01-01, and supplies the
 * current time from the system or from a frozen manual value. A system reading passes from Now
 * through FromUnixSeconds, where localtime_r applies the zone, to TicksOf, which packs the fields
 * into ticks. The manual setting is one process-wide state that Now consults first. System
 * readings are local wall time, so they can jump or repeat when daylight saving changes.
 */
#include "engine/system/wall_clock.h"

#include <time.h>

#include <algorithm>
#include <cstdio>

namespace engine {
namespace {
constexpr int64_t kTicksPerSecond = 10000000;
constexpr int64_t kTicksPerDay = 86400 * kTicksPerSecond;

// Days since 1970-01-01 of a Gregorian date (Howard Hinnant's algorithm).
constexpr int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
    // Years run from March here, so January and February count to the year before and a leap day
    // comes last, where it shifts no later month.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // Days before the month, counted from March: April 1 gives (153 + 2) / 5 + 1 - 1 = 31.
    const int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}
constexpr int64_t kDaysToUnixEpoch = -DaysFromCivil(1, 1, 1);  // 0001-01-01 to 1970-01-01

struct ClockState {
    bool manual = false;
    LocalTime manual_time;
};
ClockState& State() {
    static ClockState state;
    return state;
}
}  // namespace

int64_t WallClock::TicksOf(const CivilTime& c) {
    // Returning early also keeps a huge year from overflowing the multiplication by kTicksPerDay.
    if (c.year < 1) return 0;
    if (c.year > 9999) return LocalTime::kMaxTicks;
    const int64_t days = DaysFromCivil(c.year, c.month, c.day) + kDaysToUnixEpoch;
    const int64_t seconds = int64_t{c.hour} * 3600 + int64_t{c.minute} * 60 + c.second;
    return std::clamp<int64_t>(days * kTicksPerDay + seconds * kTicksPerSecond + c.sub_ticks, 0,
                               LocalTime::kMaxTicks);
}

CivilTime WallClock::CivilOf(int64_t ticks) {
    ticks = std::clamp<int64_t>(ticks, 0, LocalTime::kMaxTicks);
    CivilTime c;
    // Tick 0 gives z = 306; then yoe is 0, doy 306 and mp 10, which come out as day 1, month 1,
    // year 1.
    int64_t z = ticks / kTicksPerDay - kDaysToUnixEpoch + 719468;  // days since 0000-03-01
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    c.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    c.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    c.year = static_cast<int>(yoe + era * 400 + (c.month <= 2));
    int64_t in_day = ticks % kTicksPerDay;
    c.sub_ticks = in_day % kTicksPerSecond;
    in_day /= kTicksPerSecond;
    c.hour = static_cast<int>(in_day / 3600);
    c.minute = static_cast<int>(in_day / 60 % 60);
    c.second = static_cast<int>(in_day % 60);
    return c;
}

std::string WallClock::IsoText(int64_t ticks) {
    const CivilTime c = CivilOf(ticks);
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%07lld", c.year, c.month, c.day, c.hour,
                  c.minute, c.second, static_cast<long long>(c.sub_ticks));
    return text;
}

LocalTime WallClock::FromSystem(std::chrono::system_clock::time_point when) {
    const auto since_epoch = std::chrono::floor<Ticks>(when.time_since_epoch());
    // Floor, not truncation, keeps the remainder non-negative before 1970: half a second before
    // the epoch becomes second -1 plus 500000000 ns.
    const auto whole_seconds = std::chrono::floor<std::chrono::seconds>(since_epoch);
    return FromUnixSeconds(whole_seconds.count(), (since_epoch - whole_seconds).count() * 100);
}

LocalTime WallClock::FromUnixSeconds(int64_t seconds, int64_t nanos) {
    // Past the last tick the save can hold, or before the first, the reading stays at that end.
    constexpr int64_t kLastSecond = LocalTime::kMaxTicks / kTicksPerSecond - kDaysToUnixEpoch * 86400;
    constexpr int64_t kFirstSecond = -kDaysToUnixEpoch * 86400;
    // These limits are in UTC; a zone offset can still carry a reading past either end, which
    // TicksOf then clamps.
    if (seconds > kLastSecond) return {LocalTime::kMaxTicks, LocalTime::kLocal};
    if (seconds < kFirstSecond) return {0, LocalTime::kLocal};
    const int64_t sub_ticks = std::clamp<int64_t>(nanos, 0, 999999999) / 100;
    const time_t whole = static_cast<time_t>(seconds);
    tm local{};
    if (!localtime_r(&whole, &local)) {
        // No zone information: the UTC reading is the best local guess.
        const int64_t ticks = (kDaysToUnixEpoch * 86400 + seconds) * kTicksPerSecond + sub_ticks;
        return {std::clamp<int64_t>(ticks, 0, LocalTime::kMaxTicks), LocalTime::kLocal};
    }
    // The calendar fields already carry the zone and daylight saving of that moment.
    CivilTime c{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                std::min(local.tm_sec, 59), sub_ticks};
    // A leap second, reported as 60, was lowered to 59 so that it stays within its minute.
    return {TicksOf(c), LocalTime::kLocal};
}

LocalTime WallClock::Now() {
    if (State().manual) return State().manual_time;
    // Read in seconds, not through the nanosecond time point, which wraps after the year 2262.
    timespec now{};
    if (clock_gettime(CLOCK_REALTIME, &now) != 0) return FromSystem(std::chrono::system_clock::now());
    return FromUnixSeconds(static_cast<int64_t>(now.tv_sec), now.tv_nsec);
}

void WallClock::SetManual(LocalTime time) {
    State().manual = true;
    State().manual_time = time;
}

void WallClock::Advance(Ticks by) {
    LocalTime t = Now();
    // A negative step moves the clock back, but no further than tick 0; the kind is kept.
    t.ticks = std::clamp<int64_t>(t.ticks + by.count(), 0, LocalTime::kMaxTicks);
    SetManual(t);
}

void WallClock::UseSystem() {
    // The manual time stays stored but is not read until SetManual replaces it.
    State().manual = false;
}
bool WallClock::IsManual() {
    return State().manual;
}
void WallClock::ResetForTests() {
    State() = ClockState{};
}

}  // namespace engine
