#include "engine/physics/pair_grid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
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
               std::isfinite(b.max.y) && b.min.x <= b.max.x && b.min.y <= b.max.y;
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
    // box of zero size, one with coordinates that mean nothing, and inverted ones (minimum beyond
    // maximum), which take part in nothing either.
    boxes.push_back(At(-l.spread * 2, -l.spread * 2, l.spread * 4, l.spread * 4, false));
    boxes.push_back(At(boxes[0].bounds.max.x, boxes[0].bounds.min.y, 1, 1, true));
    boxes.push_back(At(0, 0, 0, 0, true));
    boxes.push_back(At(std::numeric_limits<float>::quiet_NaN(), 0, 1, 1, true));
    boxes.push_back(At(l.spread / 2, 0, -l.spread / 2, 0.9f, true));
    boxes.push_back(At(0, l.spread / 2, 0.9f, -l.spread / 2, false));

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

// Crowds on layers that may or may not touch: each cell's boxes are compared group by group, and
// boxes nothing present may touch are left out; the pairs must be those a plain search finds.
struct LayeredField {
    const char* name;
    int count;
    float spread;
    int layers;  // the boxes' layers run from 0 to layers - 1
    double trigger_share;
    double ignored_share;     // the share of layer pairs that never touch
    double odd_share;         // boxes with a mask of their own, no layer, or several layer bits
    float trigger_scale = 1;  // small triggers among larger solid boxes, or the other way round
};

Pairs EveryTouchingPair(const std::vector<PairGrid::Box>& boxes) {
    Pairs out;
    for (const auto& [i, j] : EveryPair(boxes))
        if ((boxes[i].touches & boxes[j].layer_bit) && (boxes[j].touches & boxes[i].layer_bit))
            out.emplace_back(i, j);
    return out;
}

class PairGridLayers : public testing::TestWithParam<LayeredField> {};

TEST_P(PairGridLayers, FindsExactlyThePairsWhoseLayersTouch) {
    const LayeredField& f = GetParam();
    std::mt19937 rng(13);
    std::uniform_real_distribution<float> pos(-f.spread, f.spread), side(0.3f, 1.6f);
    std::bernoulli_distribution trigger(f.trigger_share), ignored(f.ignored_share), odd(f.odd_share);
    std::uniform_int_distribution<int> layer(0, f.layers - 1);
    uint32_t touches[32];
    std::fill(std::begin(touches), std::end(touches), ~0u);
    for (int a = 0; a < f.layers; ++a)
        for (int b = a; b < f.layers; ++b)
            if (ignored(rng)) {
                touches[a] &= ~(1u << b);
                touches[b] &= ~(1u << a);
            }
    std::vector<PairGrid::Box> boxes;
    for (int i = 0; i < f.count; ++i) {
        const int l = layer(rng);
        const bool t = trigger(rng);
        const float scale = t ? f.trigger_scale : 1;
        PairGrid::Box box = At(pos(rng), pos(rng), side(rng) * scale, side(rng) * scale, t);
        box.layer_bit = 1u << l;
        box.touches = touches[l];
        if (odd(rng)) {
            switch (rng() % 3) {
                case 0:
                    box.touches = uint32_t(rng());
                    break;
                case 1:
                    box.layer_bit = 0;
                    break;
                default:
                    box.layer_bit |= 1u << layer(rng);
                    break;
            }
        }
        boxes.push_back(box);
    }
    // A large trigger and a large solid box over the field, and boxes that mean nothing.
    boxes.push_back(At(-f.spread, -f.spread, f.spread * 2, f.spread * 2, true));
    boxes.back().layer_bit = 1u << layer(rng);
    boxes.push_back(At(-f.spread, -f.spread, f.spread, f.spread * 2, false));
    boxes.push_back(At(std::numeric_limits<float>::infinity(), 0, 1, 1, true));
    boxes.push_back(At(0, std::numeric_limits<float>::quiet_NaN(), 1, 1, false));

    PairGrid grid;
    Pairs found;
    for (int round = 0; round < 2; ++round) {
        grid.FindPairs(boxes, found);
        Pairs sorted = found;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, EveryTouchingPair(boxes)) << f.name << " round " << round;
        EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "each pair once";
    }
    // The same boxes give the same pairs in the same order, whatever came before.
    PairGrid fresh;
    Pairs again;
    fresh.FindPairs(boxes, again);
    EXPECT_EQ(again, found) << f.name;
}

INSTANTIATE_TEST_SUITE_P(Fields, PairGridLayers,
                         testing::Values(LayeredField{"one layer", 400, 6, 1, 0.5, 0, 0},
                                         LayeredField{"a crowd that ignores itself", 400, 3, 2, 0.7, 0.5, 0},
                                         LayeredField{"many layers", 600, 10, 12, 0.4, 0.4, 0.05},
                                         LayeredField{"every layer", 600, 10, 32, 0.5, 0.3, 0.1},
                                         LayeredField{"nothing touches", 300, 4, 3, 0.5, 1, 0},
                                         LayeredField{"sparse", 300, 200, 4, 0.5, 0.3, 0.05},
                                         LayeredField{"small triggers", 600, 8, 3, 0.5, 0.3, 0, 0.2f},
                                         LayeredField{"small triggers far apart", 400, 30, 2, 0.5, 0.3, 0,
                                                      0.2f},
                                         LayeredField{"large triggers", 600, 8, 3, 0.2, 0.3, 0, 3}),
                         [](const testing::TestParamInfo<LayeredField>& p) {
                             std::string n = p.param.name;
                             std::replace(n.begin(), n.end(), ' ', '_');
                             return n;
                         });

// The combat scene's matrix: zombie triggers (8) crowd the figures (0) among gold (9); 8-8, 8-9
// and 9-9 never touch.
TEST(PairGrid, ACrowdThatIgnoresItselfStillMeetsTheFigures) {
    constexpr uint32_t kFigure = 1u << 0, kZombie = 1u << 8, kGold = 1u << 9;
    std::vector<PairGrid::Box> boxes;
    auto add = [&](float x, float y, float w, float h, bool trigger, uint32_t layer, uint32_t touches) {
        boxes.push_back({{{x, y}, {x + w, y + h}}, trigger, layer, touches});
    };
    add(0, 0, 1, 1.6f, true, kFigure, ~0u);
    for (int i = 0; i < 50; ++i)
        add(0.5f + 0.01f * float(i), 0.1f, 1, 1.6f, true, kZombie, ~(kZombie | kGold));
    add(2.0f, 0.2f, 0.7f, 0.7f, false, kGold, ~(kZombie | kGold));  // touches a zombie only
    add(0.2f, 0.2f, 0.7f, 0.7f, false, kGold, ~(kZombie | kGold));  // and the figure
    PairGrid grid;
    Pairs found;
    grid.FindPairs(boxes, found);
    std::sort(found.begin(), found.end());
    Pairs expected;
    for (uint32_t z = 1; z <= 50; ++z) expected.emplace_back(0, z);
    expected.emplace_back(0, 52);
    EXPECT_EQ(found, expected);
}

// Crowds that can meet only a few boxes (zombie triggers and gold that only the figures meet) are
// compared with those few outside the grid; the pairs must come in the order the grid gives when
// the few are too many for that. The extra figures lie apart, at the end, and meet nothing.
struct FewField {
    const char* name;
    float spread;  // the crowds lie within [-spread, spread] across
    bool hashed;
};

class PairGridFew : public testing::TestWithParam<FewField> {};

TEST_P(PairGridFew, ACrowdMeetingAFewGivesItsPairsInTheGridsOrder) {
    const FewField& f = GetParam();
    constexpr uint32_t kFigure = 1u << 0, kZombie = 1u << 8, kGold = 1u << 9;
    constexpr uint32_t kCrowd = ~(kZombie | kGold);
    std::mt19937 rng(5);
    auto range = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };
    std::vector<PairGrid::Box> boxes;
    auto add = [&](float x, float y, float w, float h, bool trigger, uint32_t layer, uint32_t touches) {
        boxes.push_back({{{x, y}, {x + w, y + h}}, trigger, layer, touches});
    };
    // Figures among the crowd, made before and after some of it, two of them side by side; the
    // zombies and half the gold about them, the rest of the gold anywhere.
    const float figures[] = {-0.8f, -0.2f, 0.1f, 0.12f, 0.7f};
    auto near_a_figure = [&] { return figures[rng() % 5] * f.spread + range(-1.5f, 1.5f); };
    for (int i = 0; i < 600; ++i) {
        if (i % 120 == 0) add(figures[i / 120] * f.spread, -0.5f, 1, 1.6f, true, kFigure, ~0u);
        if (i % 3 == 0)
            add(near_a_figure(), range(-1, 0.5f), 1, 1.6f, true, kZombie, kCrowd);
        else
            add(i % 2 ? near_a_figure() : range(-f.spread, f.spread), range(-3, 3), 0.7f, 0.7f, false, kGold,
                kCrowd);
    }
    PairGrid grid;
    Pairs direct;
    grid.FindPairs(boxes, direct);
    Pairs sorted = direct;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, EveryTouchingPair(boxes)) << f.name;
    EXPECT_GT(direct.size(), 50u) << f.name << ": the crowds meet the figures";
    EXPECT_EQ(grid.usedHash(), f.hashed) << f.name;

    for (int i = 0; i < 5; ++i)
        add(range(-f.spread, f.spread), -9.0f - 2.0f * float(i), 1, 1.6f, true, kFigure, ~0u);
    PairGrid many;
    Pairs in_grid;
    many.FindPairs(boxes, in_grid);
    EXPECT_EQ(direct, in_grid) << f.name;
    EXPECT_EQ(many.usedHash(), f.hashed) << f.name;
}

INSTANTIATE_TEST_SUITE_P(Fields, PairGridFew,
                         testing::Values(FewField{"one screen", 8, false}, FewField{"far apart", 3000, true}),
                         [](const testing::TestParamInfo<FewField>& p) {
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
