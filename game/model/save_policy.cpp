#include "game/model/save_policy.h"

namespace game {

bool SavePolicy::Wait(double seconds) {
    _sinceSave += seconds;
    return _sinceSave >= kIntervalSeconds;
}

bool SavePolicy::Look(const ProgressSnapshot& now) {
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
