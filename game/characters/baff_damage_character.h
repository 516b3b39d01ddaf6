#pragma once
// The buff character's process-wide flag; the buff character grows around it.
#include "game/state/player.h"

namespace game {

class BaffDamageCharacter : public Player {
  public:
    // Some character has just fired.
    static inline bool isShot = false;
};

}  // namespace game
