#pragma once
// When progress is saved besides the focus loss: right after each level advance, and while play goes
// on at most every 30 seconds of play when something the save holds has changed, so that a crash or a
// killed process loses at most half a minute. Never before play has started.
#include <cstdint>
#include <vector>

#include "game/model/gem_amount.h"

namespace game {

// What a save holds that play changes: two equal snapshots need no second save.
struct ProgressSnapshot {
    GemAmount coins;
    std::vector<int32_t> characterNumber;
    std::vector<int32_t> characterLevelNumber;
    int32_t levelNumber = 0;
    int32_t chapterNumber = 0;
    bool operator==(const ProgressSnapshot&) const = default;
};

class SavePolicy {
  public:
    static constexpr double kIntervalSeconds = 30;

    // `seconds` of play have passed with progress as `now`: whether to save now. Half a minute after
    // the last save, and only when something changed since.
    bool Tick(double seconds, const ProgressSnapshot& now) { return Wait(seconds) && Look(now); }
    // The two halves of Tick, so that a caller takes its snapshot only when a look is due: `seconds` of
    // play have passed, is half a minute up since the last save? Then, with progress as `now`, whether
    // to save (when not, the wait starts again).
    bool Wait(double seconds);
    bool Look(const ProgressSnapshot& now);
    // A save was written with progress as `now` (by this policy, a level advance or a focus loss).
    void Saved(const ProgressSnapshot& now);

    double SinceSave() const { return _sinceSave; }

  private:
    ProgressSnapshot _saved;
    bool _anySave = false;
    double _sinceSave = 0;
};

}  // namespace game
