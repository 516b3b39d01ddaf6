#pragma once
// Time away between a save and a start-up, and while the game's clock stood still in a run, counted on
// the UTC time line, so that a change of zone or of daylight saving in between neither pays nor costs.
#include <cstdint>
#include <string>

#include "engine/system/wall_clock.h"
#include "game/model/save_file_list.h"

namespace game {

// The most minutes away that are paid: a night's sleep.
constexpr int32_t kMaxMinutesAway = 8 * 60;
// A short break pays nothing: the first minutes away are not paid. A minute away pays about ten
// minutes of play's gems (see docs/balance.md), so without this closing the game for a minute and
// coming back would beat playing many times over.
constexpr int32_t kUnpaidMinutes = 10;

// Ticks on the UTC time line of a reading of the given kind: UTC as it is, local (and unspecified,
// which the game only ever writes as local) through the zone rules in force at that moment.
int64_t UtcTicks(int64_t ticks, int32_t kind);

// Whole minutes from `saved` to `now`, both taken to UTC; 0 for a clock set back or a save dated in
// the future.
int32_t MinutesAway(const DateTime& saved, const engine::LocalTime& now);

// The minutes of `away` that the bonus pays: those past the first kUnpaidMinutes, at most
// kMaxMinutesAway.
int32_t MinutesPaid(int32_t away);

// A stretch of minutes as the bonus menu tells it, short enough for its line at any length: "40 min",
// "5 h 12 min", from 10 hours whole hours ("14 h"), from two days whole days ("3 days").
std::string DurationText(int32_t minutes);

// The wall clock now, on the UTC time line.
int64_t UtcNowTicks();

// Finds where the game's clock stood still in a run: a frame that comes long after the one before on
// the wall clock, while the game ran only its usual fraction of a second (a browser that drew no frames
// while its page was hidden, a system that suspended the game). Time the game ran is never counted,
// however slowly it ran, and each stretch of wall-clock time is looked at once.
class StandstillWatch {
  public:
    // One frame: the wall clock now (UTC ticks) and the game seconds this frame ran. Returns the whole
    // minutes the clock stood still since the frame before; 0 on the first frame and for a clock set
    // back, which becomes the new reference.
    int32_t Frame(int64_t utc_ticks, double game_seconds);

  private:
    bool _started = false;
    int64_t _last = 0;
};

}  // namespace game
