#pragma once
// The colliders taking part (enabled on an active object), kept by the colliders themselves as they
// are switched on and off, so that the contact step never reads the many that are off. One list for
// each world (its PhysicsSystem holds it), in the order the colliders were made in the scene
// (Component::creationOrder), which is the order the scene lists them in.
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
        uint64_t order;           // when it was made in its scene: the list's order
        uint64_t serial;          // its serial when it joined
    };

    ColliderRoster() = default;
    ColliderRoster(const ColliderRoster&) = delete;
    ColliderRoster& operator=(const ColliderRoster&) = delete;
    ~ColliderRoster();  // the colliders still in forget it

    // Joins with a new serial, or renews the serial of one already in.
    void Add(BoxCollider2D& collider);
    void Remove(BoxCollider2D& collider);
    size_t size() const { return entries_.size() - gaps_; }  // those taking part

    // Calls `visit(entry, index)` on each collider taking part, in order, closing the gaps left by
    // those that left: `index` is where the entry stands from then on (see Entries). `visit` may set
    // the entry's owner, and must not switch colliders on or off.
    template <class F>
    void Sweep(F visit);
    // The entries as the last sweep left them, until a collider is switched on or off.
    const std::vector<Entry>& Entries() const { return entries_; }

  private:
    void Close();
    // Where the collider made `order`-th stands, or would stand.
    std::vector<Entry>::iterator Place(uint64_t order);

    // A collider leaving keeps its place (null) until the next sweep, so the list stays in order.
    std::vector<Entry> entries_;
    size_t gaps_ = 0;
    uint64_t next_serial_ = 0;
};

template <class F>
void ColliderRoster::Sweep(F visit) {
    std::vector<Entry>& e = entries_;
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
    gaps_ = 0;
}

}  // namespace engine
