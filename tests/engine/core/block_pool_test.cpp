#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/block_pool.h"

namespace {
using namespace engine;

template <size_t N>
struct Blob : Pooled {
    unsigned char bytes[N];
};

// Asks for 64-byte alignment, more than the 16 that raw blocks are checked for.
struct alignas(64) Wide : Pooled {
    float lanes[16];
};

// Blocks of many sizes, made and freed in a jumble, never overlap and keep the pool's alignment.
TEST(BlockPoolTest, BlocksOfMixedSizesNeverOverlap) {
    struct Held {
        void* block;
        size_t size;
        unsigned char mark;
    };
    const size_t sizes[] = {1, 15, 16, 17, 48, 56, 80, 160, 1000, 1024, 1025, 5000};
    std::vector<Held> held;
    unsigned char mark = 0;
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 200; ++i) {
            const size_t size = sizes[(i * 7 + round) % std::size(sizes)];
            void* block = detail::PoolAllocate(size);
            // What any type of that size needs: 16 where the rounded size is a multiple of 16, else 8.
            const size_t rounded = (size + 7) / 8 * 8;
            ASSERT_EQ(reinterpret_cast<uintptr_t>(block) % (rounded % 16 == 0 ? 16 : 8), 0u) << size;
            std::memset(block, ++mark, size);
            held.push_back({block, size, mark});
        }
        // Give back every third block: the next round reuses them.
        for (size_t i = held.size(); i-- > 0;)
            if (i % 3 == 0) {
                detail::PoolFree(held[i].block, held[i].size);
                held.erase(held.begin() + long(i));
            }
    }
    for (const Held& h : held) {
        const auto* bytes = static_cast<const unsigned char*>(h.block);
        EXPECT_TRUE(std::all_of(bytes, bytes + h.size, [&](unsigned char b) { return b == h.mark; }))
            << "a block of " << h.size << " bytes was overwritten";
    }
    for (const Held& h : held) detail::PoolFree(h.block, h.size);
}

TEST(BlockPoolTest, PooledTypesAreMadeAndFreedByNewAndDeleteAtTheirAlignment) {
    std::vector<std::unique_ptr<Blob<72>>> blobs;
    for (int i = 0; i < 1000; ++i) {
        blobs.push_back(std::make_unique<Blob<72>>());
        std::memset(blobs.back()->bytes, i & 0xff, sizeof blobs.back()->bytes);
    }
    for (int i = 0; i < 1000; ++i) EXPECT_EQ(blobs[size_t(i)]->bytes[71], i & 0xff);
    blobs.clear();
    auto wide = std::make_unique<Wide>();
    EXPECT_EQ(reinterpret_cast<uintptr_t>(wide.get()) % 64, 0u);
}

}  // namespace
