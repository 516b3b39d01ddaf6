#pragma once
// Where scene objects and components live: blocks of one size carved from large chunks, so that the
// things of one type made one after another lie side by side, and the systems that visit every
// sprite or collider each frame read memory in order instead of jumping about the heap. A freed
// block is the next one handed out for that size. Under AddressSanitizer every block is an ordinary
// heap allocation, so that a use after free is still caught.
#include <cstddef>
#include <new>

namespace engine {

namespace detail {
void* PoolAllocate(std::size_t size);
void PoolFree(void* block, std::size_t size) noexcept;
}  // namespace detail

// A base that makes `new` of the derived type take its block from the pool of its size.
class Pooled {
  public:
    static void* operator new(std::size_t size) { return detail::PoolAllocate(size); }
    static void operator delete(void* block, std::size_t size) noexcept { detail::PoolFree(block, size); }
    // Types aligned beyond the pool's 16 bytes take the heap's aligned blocks.
    static void* operator new(std::size_t size, std::align_val_t align) {
        return ::operator new(size, align);
    }
    // The unsized form: clang leaves sized deallocation off unless asked.
    static void operator delete(void* block, std::size_t, std::align_val_t align) noexcept {
        ::operator delete(block, align);
    }
};

}  // namespace engine
