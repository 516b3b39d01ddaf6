#pragma once
// The local wall clock, as the save file keeps time: 100 ns ticks since 0001-01-01 00:00 with a kind
// (0 unspecified, 1 UTC, 2 local). The system's local time by default; tests set a manual clock.
#include <chrono>
#include <cstdint>
#include <string>

namespace engine {

using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10000000>>;

struct LocalTime {
    static constexpr int32_t kUnspecified = 0;
    static constexpr int32_t kUtc = 1;
    static constexpr int32_t kLocal = 2;
    static constexpr int64_t kMaxTicks = 3155378975999999999;  // 9999-12-31 23:59:59.9999999

    int64_t ticks = 0;
    int32_t kind = kLocal;

    bool operator==(const LocalTime&) const = default;
};

// A calendar reading; month and day from 1, sub_ticks below one second.
struct CivilTime {
    int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    int64_t sub_ticks = 0;
    bool operator==(const CivilTime&) const = default;
};

class WallClock {
  public:
    static LocalTime Now();

    // The local reading of a system time point (kind local).
    static LocalTime FromSystem(std::chrono::system_clock::time_point when);
    // The same from seconds (and nanoseconds) since 1970: the system's nanosecond time points wrap
    // after the year 2262, seconds do not; a reading past the year 9999 stays at its end.
    static LocalTime FromUnixSeconds(int64_t seconds, int64_t nanos = 0);
    // Ticks of a calendar reading (proleptic Gregorian, clamped to years 1 to 9999) and back.
    static int64_t TicksOf(const CivilTime& civil);
    static CivilTime CivilOf(int64_t ticks);
    // "2024-01-01T12:30:05.0000000".
    static std::string IsoText(int64_t ticks);

    // The manual clock: Now() stays at the set time until advanced.
    static void SetManual(LocalTime time);
    static void Advance(Ticks by);  // starts the manual clock at the system's time if not running
    static void UseSystem();
    static bool IsManual();

    static void ResetForTests();
};

}  // namespace engine
