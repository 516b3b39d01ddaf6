#include <gtest/gtest.h>

#include <vector>

#include "engine/core/handle.h"
#include "engine/core/id_list.h"

namespace {
using engine::ComponentId;
using engine::IdList;

std::vector<uint32_t> Indices(const IdList<ComponentId, 4>& list) {
    std::vector<uint32_t> out;
    for (ComponentId id : list) out.push_back(id.index);
    return out;
}

// Lists that stay in place, fill it exactly, and move to the heap (once or more) keep every handle
// in order, and removals keep the order of the rest wherever the list lives.
TEST(IdList, KeepsItsHandlesInOrderInPlaceAndOnTheHeapThroughRemovals) {
    for (uint32_t count : {0u, 1u, 3u, 4u, 5u, 8u, 9u, 40u}) {
        SCOPED_TRACE(count);
        IdList<ComponentId, 4> list;
        std::vector<uint32_t> expected;
        for (uint32_t i = 1; i <= count; ++i) {
            list.push_back({i, 7});
            expected.push_back(i);
        }
        ASSERT_EQ(list.size(), count);
        EXPECT_EQ(list.empty(), count == 0);
        EXPECT_EQ(Indices(list), expected);
        for (uint32_t i = 0; i < count; ++i) EXPECT_EQ(list[i], (ComponentId{i + 1, 7}));
        // The first, a middle one and the last go; a handle that is not there changes nothing.
        for (uint32_t gone : {1u, count / 2 + 1, count}) {
            list.Erase({gone, 7});
            std::erase(expected, gone);
        }
        list.Erase({count + 1, 7});
        list.Erase({2, 8});  // same slot, another generation: another handle
        EXPECT_EQ(Indices(list), expected);
        // What is left grows again in the same list.
        list.push_back({100, 1});
        expected.push_back(100);
        EXPECT_EQ(Indices(list), expected);
    }
}

TEST(IdList, ReserveMovesToTheHeapOnlyPastWhatFitsInPlaceAndKeepsTheHandles) {
    IdList<ComponentId, 4> list;
    list.push_back({1, 1});
    list.push_back({2, 1});
    const ComponentId* in_place = list.begin();
    list.reserve(4);
    EXPECT_EQ(list.begin(), in_place) << "four fit in place";
    list.reserve(6);
    EXPECT_NE(list.begin(), in_place);
    EXPECT_EQ(Indices(list), (std::vector<uint32_t>{1, 2}));
    for (uint32_t i = 3; i <= 6; ++i) list.push_back({i, 1});
    const ComponentId* heap = list.begin();
    EXPECT_EQ(Indices(list), (std::vector<uint32_t>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(list.begin(), heap) << "six reserved: no move while they are added";
}

}  // namespace
