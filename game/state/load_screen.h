#pragma once
// The loading screen's process-wide flags; the loading screen component grows around them.
#include "engine/core/component.h"

namespace game {

class LoadScreen : public engine::Component {
  public:
    // A saved game is still being restored: purchases are replayed for free.
    static inline bool isLoad = true;
    // Play has started: spawning, saving and purchase events are allowed.
    static inline bool isStartSpawn = false;
    // The restore is finished and the loading screen may close.
    static inline bool isEnable = false;
};

}  // namespace game
