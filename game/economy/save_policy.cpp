#include "game/economy/save_policy.h"

namespace game {

bool SavePolicy::Tick(double seconds, const ProgressSnapshot& now) {
    _sinceSave += seconds;
    if (_sinceSave < kIntervalSeconds) return false;
    if (_anySave && now == _saved) {
        _sinceSave = 0;  // nothing new: look again in half a minute
        return false;
    }
    return true;
}

void SavePolicy::Saved(const ProgressSnapshot& now) {
    _saved = now;
    _anySave = true;
    _sinceSave = 0;
}

}  // namespace game
