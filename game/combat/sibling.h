#pragma once
// A component of the same object, looked up once and kept. Copies of an object carry the cache of
// their source, so the kept reference counts only while it still sits on this object.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"

namespace game {

template <class T>
T* Sibling(const engine::Component& self, engine::Ref<T>& cache) {
    T* found = cache.get();
    if (!found || found->object() != self.object()) {
        found = self.GetComponent<T>();
        cache = found;
    }
    return found;
}

}  // namespace game
