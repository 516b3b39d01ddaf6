#include "engine/render/animator_system.h"

#include <algorithm>
#include <cassert>
#include <cstdint>

#include "engine/core/scene.h"
#include "engine/render/animator.h"
#include "engine/time/world.h"

namespace engine {

void AnimatorSystem::Sync(const Scene& scene, const std::vector<ComponentId>& ids) {
    if (scene_ != &scene) {
        ids_.clear();
        animators_.clear();
        scene_ = &scene;
    } else if (scene.frees() != frees_) {
        // The list keeps its order when it loses the freed ones, so the survivors are found in one
        // walk of both; a handle is never reused, so an equal one is the same live animator.
        size_t kept = 0, old = 0;
        for (; kept < ids.size(); ++kept) {
            while (old < ids_.size() && ids_[old] != ids[kept]) ++old;
            if (old == ids_.size()) break;
            ids_[kept] = ids_[old];
            animators_[kept] = animators_[old];
            ++old;
        }
        ids_.resize(kept);
        animators_.resize(kept);
    }
    frees_ = scene.frees();
    // The list only ever grows at its end between frees. Should it not match, look up afresh.
    const size_t known = std::min(ids_.size(), ids.size());
    if (known && ids_[known - 1] != ids[known - 1]) {
        ids_.clear();
        animators_.clear();
    }
    for (size_t i = ids_.size(); i < ids.size(); ++i) {
        ids_.push_back(ids[i]);
        animators_.push_back(static_cast<Animator*>(scene.Get(ids[i])));
    }
}

void AnimatorSystem::Animate(World& world, float dt) {
    Scene& scene = world.scene();
    // Animation events may make animators: index afresh rather than hold an iterator.
    const std::vector<ComponentId>& ids = scene.ComponentsOfType(TypeRegistry::Of<Animator>());
    const size_t count = ids.size();  // those made during this pass start next frame
    Sync(scene, ids);
    // Each animator is asked for a few turns ahead: they lie all over memory.
    constexpr size_t kAhead = 16;
    for (size_t i = 0; i < std::min(kAhead, count); ++i)
        if (animators_[i]) animators_[i]->PrefetchStep();
    for (size_t i = 0; i < count && i < ids.size(); ++i) {
        // An animation event ran game code: what it made joins the list; should it have freed
        // anything, the animators left are found again.
        if (scene.frees() != frees_ || ids_.size() < ids.size()) {
            Sync(scene, ids);
            if (i >= ids_.size()) break;
        }
        if (i + kAhead < count && i + kAhead < animators_.size())
            if (Animator* next = animators_[i + kAhead]) next->PrefetchStep();
        Animator* a = animators_[i];
        assert(a == scene.Get(ids[i]));
        if (a && !a->IsDestroyed() && a->isActiveAndEnabled() && !a->QuickStep(dt)) a->Step(dt);
    }
}

}  // namespace engine
