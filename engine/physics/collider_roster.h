#pragma once
// The colliders taking part (enabled on an active object), kept by the colliders themselves as they
// are switched on and off, so that the contact step never reads the many that are off. One list for
// the process, in the order the colliders were made: within a scene that is the order the scene
// lists them in, since a collider joins its scene as soon as it is made.
#include <cstdint>
#include <vector>

#include "engine/physics/box_collider_2d.h"

namespace engine {

class ColliderRoster {
  public:
    static void Add(BoxCollider2D& collider);
    static void Remove(BoxCollider2D& collider);
    static size_t size();  // those taking part, in every scene

    // Calls `visit` on each collider taking part, in order, closing the gaps left by those that
    // left. `visit` must not switch colliders on or off.
    template <class F>
    static void Sweep(F visit);

  private:
    // A collider leaving keeps its place (null) until the next sweep, so the list stays in order.
    struct Entry {
        BoxCollider2D* collider;
        uint64_t order;
    };
    struct List {
        std::vector<Entry> entries;
        size_t gaps = 0;
    };
    static List& list();
    static void Close(List& l);
    // Where the collider made `order`-th stands, or would stand.
    static std::vector<Entry>::iterator Place(List& l, uint64_t order);
};

template <class F>
void ColliderRoster::Sweep(F visit) {
    List& l = list();
    std::vector<Entry>& e = l.entries;
    const size_t n = e.size();
    // Each collider and its object sit apart in memory: ask for them a few colliders ahead (the
    // object once its collider has come in).
    constexpr size_t kAhead = 8;
    size_t kept = 0;
    for (size_t k = 0; k < n; ++k) {
        if (k + 3 * kAhead < n && e[k + 3 * kAhead].collider) __builtin_prefetch(e[k + 3 * kAhead].collider);
        if (k + kAhead < n)
            if (const BoxCollider2D* near = e[k + kAhead].collider; near && near->owner_)
                __builtin_prefetch(near->owner_);
        const Entry entry = e[k];
        if (!entry.collider) continue;
        e[kept++] = entry;
        visit(*entry.collider);
    }
    e.resize(kept);
    l.gaps = 0;
}

}  // namespace engine
