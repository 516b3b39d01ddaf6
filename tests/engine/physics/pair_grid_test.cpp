#include "engine/physics/pair_grid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <utility>
#include <vector>

namespace {
using engine::Aabb;
using engine::PairGrid;
using Pairs = std::vector<std::pair<uint32_t, uint32_t>>;

Pairs EveryPair(const std::vector<PairGrid::Box>& boxes) {
    Pairs out;
    auto finite = [](const Aabb& b) {
        return std::isfinite(b.min.x) && std::isfinite(b.min.y) && std::isfinite(b.max.x) &&
               std::isfinite(b.max.y);
    };
    for (uint32_t i = 0; i < boxes.size(); ++i)
        for (uint32_t j = i + 1; j < boxes.size(); ++j)
            if ((boxes[i].trigger || boxes[j].trigger) && finite(boxes[i].bounds) &&
                finite(boxes[j].bounds) && boxes[i].bounds.Overlaps(boxes[j].bounds))
                out.emplace_back(i, j);
    return out;
}

PairGrid::Box At(float x, float y, float w, float h, bool trigger = true) {
    return {{{x, y}, {x + w, y + h}}, trigger};
}

struct Layout {
    const char* name;
    int count;
    float spread;  // boxes lie in [-spread, spread]^2
    float min_side, max_side;
    double trigger_share;
    bool hashed;  // which form of the grid this layout should get
};

class PairGridLayouts : public testing::TestWithParam<Layout> {};

TEST_P(PairGridLayouts, FindsExactlyTheOverlappingPairsWithATrigger) {
    const Layout& l = GetParam();
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> pos(-l.spread, l.spread), side(l.min_side, l.max_side);
    std::bernoulli_distribution trigger(l.trigger_share);
    std::vector<PairGrid::Box> boxes;
    for (int i = 0; i < l.count; ++i)
        boxes.push_back(At(pos(rng), pos(rng), side(rng), side(rng), trigger(rng)));
    // A few that need care: a box covering everything, one that touches another only at an edge, a
    // box of zero size, and one with coordinates that mean nothing.
    boxes.push_back(At(-l.spread * 2, -l.spread * 2, l.spread * 4, l.spread * 4, false));
    boxes.push_back(At(boxes[0].bounds.max.x, boxes[0].bounds.min.y, 1, 1, true));
    boxes.push_back(At(0, 0, 0, 0, true));
    boxes.push_back(At(std::numeric_limits<float>::quiet_NaN(), 0, 1, 1, true));

    PairGrid grid;
    Pairs found;
    for (int round = 0; round < 2; ++round) {  // the second round reuses the storage
        grid.FindPairs(boxes, found);
        std::sort(found.begin(), found.end());
        EXPECT_EQ(found, EveryPair(boxes)) << l.name << " round " << round;
        EXPECT_EQ(std::adjacent_find(found.begin(), found.end()), found.end()) << "each pair once";
    }
    EXPECT_EQ(grid.usedHash(), l.hashed) << l.name;
}

INSTANTIATE_TEST_SUITE_P(Layouts, PairGridLayouts,
                         testing::Values(Layout{"sparse", 300, 100, 0.5f, 2, 0.5, true},
                                         Layout{"crowded", 300, 5, 0.5f, 2, 0.5, false},
                                         Layout{"mixed sizes", 200, 30, 0.01f, 12, 0.3, false},
                                         Layout{"triggers only", 200, 10, 1, 1, 1.0, false},
                                         Layout{"no triggers", 200, 10, 1, 1, 0.0, false},
                                         Layout{"far from the origin", 200, 1e6f, 1e3f, 1e5f, 0.5, false}),
                         [](const testing::TestParamInfo<Layout>& p) {
                             std::string n = p.param.name;
                             std::replace(n.begin(), n.end(), ' ', '_');
                             return n;
                         });

TEST(PairGrid, FewerThanTwoBoxesHaveNoPairs) {
    PairGrid grid;
    Pairs found{{1, 2}};
    grid.FindPairs({}, found);
    EXPECT_TRUE(found.empty());
    grid.FindPairs({At(0, 0, 1, 1)}, found);
    EXPECT_TRUE(found.empty());
}

}  // namespace
