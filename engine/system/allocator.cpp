#include "engine/system/allocator.h"

// Any C library header defines __GLIBC__; without one first the test below is always false.
#include <cstddef>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

void UseCompactAllocator() {
#if defined(__GLIBC__)
    mallopt(M_ARENA_MAX, 1);
    // A fixed threshold also stops glibc from raising it after each large free.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
}

}  // namespace engine
