#pragma once
// Advances every active, enabled Animator by the frame's game time, in the animate phase.
#include <cstdint>
#include <vector>

#include "engine/core/handle.h"
#include "engine/time/system.h"

namespace engine {

class Animator;
class Scene;

class AnimatorSystem : public System {
  public:
    void Animate(World& world, float dt) override;

  private:
    // The scene's animators in its order, found once: a pass reads these packed pointers instead of
    // a scattered slot per animator. They stay good while the scene frees nothing; after a free the
    // survivors are matched by handle, and only animators new to the list are looked up.
    void Sync(const Scene& scene, const std::vector<ComponentId>& ids);
    std::vector<ComponentId> ids_;
    std::vector<Animator*> animators_;
    const Scene* scene_ = nullptr;
    uint64_t frees_ = 0;
};

}  // namespace engine
