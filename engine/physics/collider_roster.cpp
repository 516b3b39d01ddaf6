#include "engine/physics/collider_roster.h"

#include <algorithm>

namespace engine {

ColliderRoster::~ColliderRoster() {
    for (Entry& e : entries_)
        if (e.collider) {
            e.collider->roster_ = nullptr;
            e.collider->serial_ = 0;
        }
}

std::vector<ColliderRoster::Entry>::iterator ColliderRoster::Place(uint64_t order) {
    return std::lower_bound(entries_.begin(), entries_.end(), order,
                            [](const Entry& e, uint64_t o) { return e.order < o; });
}

void ColliderRoster::Close() {
    std::erase_if(entries_, [](const Entry& e) { return e.collider == nullptr; });
    gaps_ = 0;
}

void ColliderRoster::Add(BoxCollider2D& collider) {
    collider.serial_ = ++next_serial_;
    collider.roster_ = this;
    // Without a contact step to sweep them, gaps are closed here.
    if (gaps_ > 64 && gaps_ * 2 > entries_.size()) Close();
    const Entry entry{&collider, collider.owner_, collider.creationOrder(), collider.serial_};
    if (entries_.empty() || entries_.back().order < entry.order) {
        entries_.push_back(entry);  // the usual case: a collider just made
        return;
    }
    // One made earlier, switched on again, goes back to its place.
    auto at = Place(entry.order);
    if (at != entries_.end() && at->order == entry.order) {
        if (!at->collider) --gaps_;
        *at = entry;
        return;
    }
    entries_.insert(at, entry);
}

void ColliderRoster::Remove(BoxCollider2D& collider) {
    collider.roster_ = nullptr;
    auto at = Place(collider.creationOrder());
    if (at == entries_.end() || at->collider != &collider) return;
    at->collider = nullptr;
    ++gaps_;
}

}  // namespace engine
