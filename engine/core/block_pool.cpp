#include "engine/core/block_pool.h"

#include <atomic>
#include <mutex>

namespace engine::detail {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooling = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooling = false;
#else
constexpr bool kPooling = true;
#endif
#else
constexpr bool kPooling = true;
#endif

// Block sizes are multiples of this, and so are their addresses; a size that is a multiple of 16 (as
// is that of any type aligned to 16) gets addresses that are too, since chunks start at 64.
constexpr std::size_t kGrain = 8;
constexpr std::size_t kLargest = 1024;  // larger things are rare: they take the heap
constexpr std::size_t kChunk = 64 * 1024;
constexpr std::align_val_t kChunkAlign{64};

struct FreeBlock {
    FreeBlock* next;
};

struct SizeClass {
    FreeBlock* free = nullptr;  // blocks given back, the latest first
    char* next = nullptr;       // the unused rest of the newest chunk
    char* end = nullptr;
};

// Scenes are built on the main thread, but nothing forbids another. A lock held for a few
// instructions at a time: a spin is far cheaper than a mutex's calls when no one else wants it.
class SpinLock {
public:
    static void Relax() noexcept {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#elif defined(__aarch64__)
        asm volatile("yield");
#endif
    }
    void lock() noexcept {
        while (held_.exchange(true, std::memory_order_acquire))
            while (held_.load(std::memory_order_relaxed)) Relax();
    }
    void unlock() noexcept { held_.store(false, std::memory_order_release); }

private:
    std::atomic<bool> held_{false};
};

struct Pools {
    SpinLock lock;
    SizeClass classes[kLargest / kGrain];
};

Pools& GetPools() {
    // Never destroyed: objects of a scene that outlives the statics still give their blocks back.
    static Pools* pools = new Pools;
    return *pools;
}

bool Pooled(std::size_t size) {
    return kPooling && size != 0 && size <= kLargest;
}

}  // namespace

void* PoolAllocate(std::size_t size) {
    if (!Pooled(size)) return ::operator new(size);
    const std::size_t rounded = (size + kGrain - 1) / kGrain * kGrain;
    Pools& pools = GetPools();
    std::lock_guard guard(pools.lock);
    SizeClass& c = pools.classes[rounded / kGrain - 1];
    if (FreeBlock* b = c.free) {
        c.free = b->next;
        return b;
    }
    if (c.next == nullptr || std::size_t(c.end - c.next) < rounded) {
        // A new chunk; the tail of the old one (less than a block) is left unused.
        c.next = static_cast<char*>(::operator new(kChunk, kChunkAlign));
        c.end = c.next + kChunk / rounded * rounded;
    }
    void* block = c.next;
    c.next += rounded;
    return block;
}

void PoolFree(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (!Pooled(size)) {
        ::operator delete(block);
        return;
    }
    const std::size_t rounded = (size + kGrain - 1) / kGrain * kGrain;
    Pools& pools = GetPools();
    std::lock_guard guard(pools.lock);
    SizeClass& c = pools.classes[rounded / kGrain - 1];
    c.free = new (block) FreeBlock{c.free};
}

}  // namespace engine::detail
