/*
 * Measures time in ticks of 100 nanoseconds on one UTC scale and turns gaps into whole minutes and
 * texts. UtcTicks brings local readings to that scale, so a save and the present can be subtracted
 * even across a daylight saving change. StandstillWatch keeps the last reading between calls and
 * reports time that passed on the clock but not in the game.
 */
#include "game/model/offline_time.h"

#include <time.h>

#include <algorithm>
#include <limits>
#include <string>

namespace game {
namespace {
constexpr int64_t kTicksPerSecond = 10000000;
constexpr int64_t kTicksPerMinute = 60 * kTicksPerSecond;
const int64_t kUnixEpochTicks = engine::WallClock::TicksOf({1970, 1, 1, 0, 0, 0, 0});
}  // namespace

int64_t UtcTicks(int64_t ticks, int32_t kind) {
    if (kind == engine::LocalTime::kUtc) return ticks;
    const engine::CivilTime c = engine::WallClock::CivilOf(ticks);
    tm local{};
    local.tm_year = c.year - 1900;
    local.tm_mon = c.month - 1;
    local.tm_mday = c.day;
    local.tm_hour = c.hour;
    local.tm_min = c.minute;
    local.tm_sec = c.second;
    local.tm_isdst = -1;  // the zone rules say whether daylight saving was in force
    const time_t seconds = mktime(&local);
    if (seconds == static_cast<time_t>(-1)) return ticks;  // no zone rules for it: take it as UTC
    // mktime counts whole seconds from 1970, so the epoch's ticks are added, and the part below a
    // second is put back from the civil time.
    return kUnixEpochTicks + static_cast<int64_t>(seconds) * kTicksPerSecond + c.sub_ticks;
}

int32_t MinutesAway(const DateTime& saved, const engine::LocalTime& now) {
    const int64_t away = UtcTicks(now.ticks, now.kind) - UtcTicks(saved.ticks, saved.kind);
    // A clock set back since the save counts as no time away.
    if (away <= 0) return 0;
    return static_cast<int32_t>(std::min<int64_t>(away / kTicksPerMinute, std::numeric_limits<int32_t>::max()));
}

int64_t UtcNowTicks() {
    // Read every frame: the system clock is UTC already, with no zone rules to look up. The manual clock
    // of tests is a local reading like a save's.
    if (!engine::WallClock::IsManual()) {
        timespec now{};
        if (clock_gettime(CLOCK_REALTIME, &now) == 0)
            return kUnixEpochTicks + static_cast<int64_t>(now.tv_sec) * kTicksPerSecond + now.tv_nsec / 100;
    }
    const engine::LocalTime now = engine::WallClock::Now();
    return UtcTicks(now.ticks, now.kind);
}

int32_t StandstillWatch::Frame(int64_t utc_ticks, double game_seconds) {
    const int64_t since = utc_ticks - _last;
    const bool first = !_started;
    _started = true;
    // Moved on before any return, so after a clock set back the next frame measures from the new
    // reading, and a gap is reported once.
    _last = utc_ticks;
    if (first || since <= 0) return 0;
    const int64_t ran = static_cast<int64_t>(std::max(0.0, game_seconds) * kTicksPerSecond);
    // With 200 seconds on the clock and 20 run by the game, 180 stood still, which gives 3
    // minutes. Less than a minute is dropped, not saved up for later frames.
    const int64_t still = since - ran;
    if (still < kTicksPerMinute) return 0;
    return static_cast<int32_t>(std::min<int64_t>(still / kTicksPerMinute, std::numeric_limits<int32_t>::max()));
}

int32_t MinutesPaid(int32_t away) {
    return std::clamp(away - kUnpaidMinutes, 0, kMaxMinutesAway);
}

std::string DurationText(int32_t minutes) {
    minutes = std::max(minutes, 0);
    constexpr int32_t kHour = 60, kDay = 24 * kHour;
    // Coarser as it grows: 125 gives "2 h 5 min", 630 gives "10 h", 2879 gives "47 h" and 2880
    // gives "2 days".
    if (minutes >= 2 * kDay) return std::to_string(minutes / kDay) + " days";
    const int32_t hours = minutes / kHour, rest = minutes % kHour;
    if (hours == 0) return std::to_string(rest) + " min";
    if (hours >= 10 || rest == 0) return std::to_string(hours) + " h";
    return std::to_string(hours) + " h " + std::to_string(rest) + " min";
}

}  // namespace game
