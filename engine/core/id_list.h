#pragma once
// A short list of handles kept inside its owner: an object's components and children. Up to
// `InPlace` handles live in the owner itself, so that copying a small template (a gold piece, a
// zombie) allocates no list at all; a longer list moves to the heap. Like a vector, growing it
// invalidates what points into it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace engine {

template <class Id, uint32_t InPlace>
class IdList {
    static_assert(std::is_trivially_copyable_v<Id> && InPlace > 0);

  public:
    IdList() = default;
    IdList(const IdList&) = delete;
    IdList& operator=(const IdList&) = delete;
    ~IdList() {
        if (OnHeap()) delete[] storage_.heap;
    }

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const Id* begin() const { return data(); }
    const Id* end() const { return data() + size_; }
    const Id& operator[](size_t i) const { return data()[i]; }

    void push_back(Id id) {
        if (size_ == capacity_) Grow(2 * capacity_);
        data()[size_++] = id;
    }
    void reserve(size_t n) {
        if (n > capacity_) Grow(n);
    }
    // Removes every handle equal to `id`, keeping the order of the rest.
    void Erase(Id id) {
        Id* first = data();
        size_ = static_cast<uint32_t>(std::remove(first, first + size_, id) - first);
    }

  private:
    bool OnHeap() const { return capacity_ > InPlace; }
    Id* data() { return OnHeap() ? storage_.heap : storage_.in_place; }
    const Id* data() const { return OnHeap() ? storage_.heap : storage_.in_place; }
    void Grow(size_t n) {
        Id* to = new Id[n];
        std::copy(begin(), end(), to);
        if (OnHeap()) delete[] storage_.heap;
        storage_.heap = to;
        capacity_ = static_cast<uint32_t>(n);
    }

    uint32_t size_ = 0;
    uint32_t capacity_ = InPlace;
    union Storage {
        Id in_place[InPlace];
        Id* heap;
        Storage() : heap(nullptr) {}
    } storage_;
};

}  // namespace engine
