// The game's allocator set-up must take effect: with glibc's defaults a thread's first allocation
// makes an arena of its own, and freeing a large block raises the size from which blocks are mapped
// on their own, so that later pictures of that size stay in the heap after they are freed.
#include "engine/system/allocator.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// Keeps the compiler from leaving out an allocation that nothing reads.
void* Touched(size_t size) {
    void* block = std::malloc(size);
    std::memset(block, 1, size);
    asm volatile("" : : "r"(block) : "memory");
    return block;
}

#if defined(__GLIBC__)
// The arenas glibc has made so far, from its own report.
int Arenas() {
    char* text = nullptr;
    size_t size = 0;
    std::FILE* out = open_memstream(&text, &size);
    if (!out) return -1;
    malloc_info(0, out);
    std::fclose(out);
    int count = 0;
    for (const char* at = text; (at = std::strstr(at, "<heap nr=")) != nullptr; ++at) ++count;
    std::free(text);
    return count;
}
#endif

TEST(CompactAllocator, ThreadsShareOneArenaAndLargeBlocksAreMappedOnTheirOwn) {
#if !defined(__GLIBC__)
    GTEST_SKIP() << "glibc only";
#else
    if (kSanitized) GTEST_SKIP() << "the sanitizer's allocator replaces glibc's";
    engine::UseCompactAllocator();
    const int before = Arenas();
    ASSERT_GE(before, 1);
    std::thread worker([] { std::free(Touched(1000)); });
    worker.join();
    EXPECT_EQ(Arenas(), before) << "a worker thread made an arena of its own";

    // Freeing a 1 MB block would raise glibc's own threshold past 300 KB.
    std::free(Touched(1 << 20));
    const size_t mapped_before = mallinfo2().hblkhd;
    void* picture = Touched(300 * 1024);
    EXPECT_GE(mallinfo2().hblkhd, mapped_before + 300 * 1024) << "a 300 KB block came from the heap";
    std::free(picture);
#endif
}

}  // namespace
