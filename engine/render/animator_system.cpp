#include "engine/render/animator_system.h"

#include <vector>

#include "engine/core/scene.h"
#include "engine/render/animator.h"
#include "engine/time/world.h"

namespace engine {

void AnimatorSystem::Animate(World& world, float dt) {
    Scene& scene = world.scene();
    // Animation events may make animators: index afresh rather than hold an iterator. Those made
    // during this pass start next frame.
    const std::vector<ComponentId>& ids = scene.ComponentsOfType(TypeRegistry::Of<Animator>());
    const size_t count = ids.size();
    for (size_t i = 0; i < count && i < ids.size(); ++i) {
        auto* a = static_cast<Animator*>(scene.Get(ids[i]));
        if (a && !a->IsDestroyed() && a->isActiveAndEnabled() && !a->QuickStep(dt)) a->Step(dt);
    }
}

}  // namespace engine
