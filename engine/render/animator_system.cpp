#include "engine/render/animator_system.h"

#include "engine/core/scene.h"
#include "engine/render/animator.h"
#include "engine/time/world.h"

namespace engine {

void AnimatorSystem::Animate(World& world, float dt) {
    Scene& scene = world.scene();
    // Animation events may make animators: index afresh rather than hold an iterator.
    const std::vector<ComponentId>& ids = scene.ComponentsOfType(TypeRegistry::Of<Animator>());
    const size_t count = ids.size();  // those made during this pass start next frame
    constexpr size_t kAhead = 16;     // ask for animators a few turns ahead: they lie all over memory
    for (size_t i = 0; i < count && i < ids.size(); ++i) {
        if (i + kAhead < count && i + kAhead < ids.size())
            if (const Component* next = scene.Get(ids[i + kAhead]))
                static_cast<const Animator*>(next)->PrefetchStep();
        auto* a = static_cast<Animator*>(scene.Get(ids[i]));
        if (a && !a->IsDestroyed() && a->isActiveAndEnabled()) a->Advance(dt);
    }
}

}  // namespace engine
