#include "engine/render/animator_system.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/scene.h"
#include "engine/render/animator.h"
#include "engine/time/world.h"

namespace engine {

void AnimatorSystem::Animate(World& world, float dt) {
    Scene& scene = world.scene();
    // Animation events may make animators: index afresh rather than hold an iterator.
    const std::vector<ComponentId>& ids = scene.ComponentsOfType(TypeRegistry::Of<Animator>());
    const size_t count = ids.size();  // those made during this pass start next frame
    // Each animator is found a few turns ahead and asked for then: they lie all over memory. What
    // was found stays good until an event handler runs, for only game code makes or frees things.
    constexpr size_t kAhead = 16;
    Animator* ahead[kAhead] = {};
    const auto find = [&](size_t i) {
        auto* a = static_cast<Animator*>(scene.Get(ids[i]));
        if (a) a->PrefetchStep();
        ahead[i % kAhead] = a;
    };
    const auto find_from = [&](size_t from) {
        const size_t end = std::min({from + kAhead, count, ids.size()});
        for (size_t i = from; i < end; ++i) find(i);
    };
    find_from(0);
    uint64_t rounds = Animator::HandlerRounds();
    for (size_t i = 0; i < count && i < ids.size(); ++i) {
        if (Animator::HandlerRounds() != rounds) {
            find_from(i);
            rounds = Animator::HandlerRounds();
        }
        Animator* a = ahead[i % kAhead];
        if (i + kAhead < count && i + kAhead < ids.size()) find(i + kAhead);
        if (a && !a->IsDestroyed() && a->isActiveAndEnabled() && !a->QuickStep(dt)) a->Step(dt);
    }
}

}  // namespace engine
