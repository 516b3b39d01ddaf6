#pragma once
// The touch character's process-wide fields; the touch character grows around them.
#include "game/state/player.h"

namespace game {

class TuchDamageCharacter : public Player {
  public:
    // Tap damage.
    static inline float DPS = 0;
    // A tap has hit a zombie; the touch character plays its shot.
    static inline bool isShot = false;
};

}  // namespace game
