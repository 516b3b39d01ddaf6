#pragma once
// The health component's process-wide flag; the health component grows around it.
#include "engine/core/component.h"

namespace game {

class MobsCollision : public engine::Component {
  public:
    // The first-play pointing hint is on.
    static inline bool isTeacher = true;
};

}  // namespace game
