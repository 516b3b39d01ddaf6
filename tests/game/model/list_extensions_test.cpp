/*
 * Checks the random pick and the in-place shuffle of ListExtensions against the engine's seeded
 * generator. That generator is state shared by all calls, so each test seeds it first and can
 * replay the same draws by seeding again with the same number. The shuffle is pinned to its exact
 * sequence of draws, not just to its outcome.
 */
#include "game/model/list_extensions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <vector>

#include "engine/system/random.h"

namespace {

using Infrastructure::Shared::Extensions::ListExtensions;

TEST(ListExtensionsRandom, DrawsEveryPositionAndOnlyThose) {
    engine::Random::Seed(7);
    const std::vector<int> one = {42};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(ListExtensions::Random(one), 42);

    const std::vector<int> four = {10, 20, 30, 40};
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) seen.insert(ListExtensions::Random(four));
    EXPECT_EQ(seen, (std::set<int>{10, 20, 30, 40}));

    const std::vector<int> none;
    EXPECT_THROW(ListExtensions::Random(none), std::out_of_range);
}

TEST(ListExtensionsShuffle, SwapsEachPositionWithADrawFromTheRest) {
    for (uint32_t seed : {1u, 2u, 3u, 99u}) {
        std::vector<int> list = {0, 1, 2, 3, 4, 5, 6};
        std::vector<int> expected = list;
        engine::Random::Seed(seed);
        // The reference shuffle: position i swaps with a draw from i to 6, as the upper bound 7 is
        // exclusive. Drawing i itself leaves the element in place.
        for (int32_t i = 0; i < 6; ++i) std::swap(expected[i], expected[engine::Random::Range(i, 7)]);
        const int32_t nextExpected = engine::Random::Range(0, 1000);

        engine::Random::Seed(seed);
        EXPECT_EQ(&ListExtensions::Shuffle(list), &list);
        EXPECT_EQ(list, expected);
        // The last position is never drawn for: the next draw is the one that followed the six.
        EXPECT_EQ(engine::Random::Range(0, 1000), nextExpected);
    }
}

TEST(ListExtensionsShuffle, ShortListsStayAsTheyAre) {
    engine::Random::Seed(5);
    std::vector<int> empty;
    std::vector<int> one = {3};
    // The first draw after this seed; meeting it again after both shuffles proves that neither
    // used up a number.
    const int32_t before = engine::Random::Range(0, 1000);
    engine::Random::Seed(5);
    EXPECT_TRUE(ListExtensions::Shuffle(empty).empty());
    EXPECT_EQ(ListExtensions::Shuffle(one), std::vector<int>{3});
    EXPECT_EQ(engine::Random::Range(0, 1000), before) << "nothing drawn";
}

TEST(ListExtensionsShuffle, WorksOnOtherIndexableLists) {
    engine::Random::Seed(11);
    std::array<char, 5> letters = {'a', 'b', 'c', 'd', 'e'};
    ListExtensions::Shuffle(letters);
    std::array<char, 5> sorted = letters;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::array<char, 5>{'a', 'b', 'c', 'd', 'e'}));
    // vector<bool> hands out proxy objects instead of bool&, so the swap must cope with those too.
    std::vector<bool> flags = {true, false, false, false};
    ListExtensions::Shuffle(flags);
    EXPECT_EQ(std::count(flags.begin(), flags.end(), true), 1);
}

}  // namespace
