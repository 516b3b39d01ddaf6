#pragma once
// The start menu's process-wide flag; the start menu component grows around it.
#include "engine/core/component.h"

namespace game {

class ShowStartLevelMenu : public engine::Component {
  public:
    // All saved characters are restored, so the damage total is final.
    static inline bool isLoad = false;
};

}  // namespace game
