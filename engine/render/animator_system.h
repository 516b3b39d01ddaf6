#pragma once
// Advances every active, enabled Animator by the frame's game time, in the animate phase.
#include "engine/time/system.h"

namespace engine {

class AnimatorSystem : public System {
  public:
    void Animate(World& world, float dt) override;
};

}  // namespace engine
