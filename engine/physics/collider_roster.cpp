#include "engine/physics/collider_roster.h"

#include <algorithm>

namespace engine {
ColliderRoster::List& ColliderRoster::list() {
    static List l;
    return l;
}

std::vector<ColliderRoster::Entry>::iterator ColliderRoster::Place(List& l, uint64_t order) {
    return std::lower_bound(l.entries.begin(), l.entries.end(), order,
                            [](const Entry& e, uint64_t o) { return e.order < o; });
}

void ColliderRoster::Close(List& l) {
    std::erase_if(l.entries, [](const Entry& e) { return e.collider == nullptr; });
    l.gaps = 0;
}

void ColliderRoster::Add(BoxCollider2D& collider) {
    List& l = list();
    // Without a contact step to sweep them (a scene with no physics), gaps are closed here.
    if (l.gaps > 64 && l.gaps * 2 > l.entries.size()) Close(l);
    const Entry entry{&collider, collider.owner_, collider.order_, collider.serial_};
    if (l.entries.empty() || l.entries.back().order < entry.order) {
        l.entries.push_back(entry);  // the usual case: a collider just made
        return;
    }
    // One made earlier, switched on again, goes back to its place.
    auto at = Place(l, entry.order);
    if (at != l.entries.end() && at->order == entry.order) {
        if (!at->collider) --l.gaps;
        *at = entry;
        return;
    }
    l.entries.insert(at, entry);
}

void ColliderRoster::Remove(BoxCollider2D& collider) {
    List& l = list();
    auto at = Place(l, collider.order_);
    if (at == l.entries.end() || at->collider != &collider) return;
    at->collider = nullptr;
    ++l.gaps;
}

size_t ColliderRoster::size() {
    const List& l = list();
    return l.entries.size() - l.gaps;
}

}  // namespace engine
