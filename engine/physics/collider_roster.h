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
    // A collider taking part, with what the contact step needs of it beyond its box, so that the
    // step reads the collider's size, offset and trigger flag alone (one cache line) and never
    // looks up its object in the scene.
    struct Entry {
        BoxCollider2D* collider;  // null: it left, and its place waits for the next sweep
        GameObject* owner;        // its object, once the contact step has found it (see BoxCollider2D)
        uint64_t order;           // when it was made, among all colliders: the list's order
        uint64_t serial;          // its serial when it joined
    };

    // Joins, or renews the serial of one already in.
    static void Add(BoxCollider2D& collider);
    static void Remove(BoxCollider2D& collider);
    static size_t size();  // those taking part, in every scene

    // Calls `visit(entry, index)` on each collider taking part, in order, closing the gaps left by
    // those that left: `index` is where the entry stands from then on (see Entries). `visit` may set
    // the entry's owner, and must not switch colliders on or off.
    template <class F>
    static void Sweep(F visit);
    // The entries as the last sweep left them, until a collider is switched on or off.
    static const std::vector<Entry>& Entries() { return list().entries; }

  private:
    // A collider leaving keeps its place (null) until the next sweep, so the list stays in order.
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
    // Each collider and its object sit apart in memory: ask for both a few colliders ahead. The
    // object's fields the step reads may straddle two lines.
    constexpr size_t kAhead = 12;
    size_t kept = 0;
    for (size_t k = 0; k < n; ++k) {
        if (k + kAhead < n) {
            const Entry& near = e[k + kAhead];
            if (near.collider) __builtin_prefetch(&near.collider->size);
            if (near.owner) {
                __builtin_prefetch(near.owner);
                __builtin_prefetch(reinterpret_cast<const char*>(near.owner) + 40);
            }
        }
        if (!e[k].collider) continue;
        if (kept != k) e[kept] = e[k];
        visit(e[kept], kept);
        ++kept;
    }
    e.resize(kept);
    l.gaps = 0;
}

}  // namespace engine
