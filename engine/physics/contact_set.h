#pragma once
// The contacts of one step as a set of collider-serial pairs, for telling which contacts are new:
// open addressing, rebuilt every step, so that finding the new ones costs one lookup per contact.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

class ContactSet {
  public:
    // Serials are never 0, so a 0 marks an empty slot.
    struct Key {
        uint64_t a = 0, b = 0;
        friend bool operator==(const Key&, const Key&) = default;
    };

    void Clear(size_t expected) {
        const size_t capacity = std::bit_ceil(std::max<size_t>(16, expected * 2));
        if (slots_.size() != capacity)
            slots_.assign(capacity, Key{});
        else
            std::fill(slots_.begin(), slots_.end(), Key{});
        size_ = 0;
    }
    // False if it was there already.
    bool Insert(Key k) {
        for (size_t i = Start(k);; i = (i + 1) & (slots_.size() - 1)) {
            if (slots_[i].a == 0) {
                slots_[i] = k;
                ++size_;
                return true;
            }
            if (slots_[i] == k) return false;
        }
    }
    bool Contains(Key k) const {
        if (slots_.empty()) return false;
        for (size_t i = Start(k);; i = (i + 1) & (slots_.size() - 1)) {
            if (slots_[i].a == 0) return false;
            if (slots_[i] == k) return true;
        }
    }
    size_t size() const { return size_; }
    void swap(ContactSet& other) noexcept {
        slots_.swap(other.slots_);
        std::swap(size_, other.size_);
    }

  private:
    size_t Start(Key k) const {
        uint64_t h = k.a * 0x9e3779b97f4a7c15ull ^ k.b * 0xc2b2ae3d27d4eb4full;
        h ^= h >> 29;
        return size_t(h) & (slots_.size() - 1);
    }
    std::vector<Key> slots_;
    size_t size_ = 0;
};

}  // namespace engine
