#include "game/model/character_cost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace game::character_cost {
namespace {

struct PriceCase {
    GemAmount baseCost;
    float costMultiplie;
    int32_t level;
    int32_t levels;
    GemAmount expected;
};

class ReceiptsTable : public testing::TestWithParam<PriceCase> {};

TEST_P(ReceiptsTable, PricesTheLevels) {
    const PriceCase& c = GetParam();
    const GemAmount base = c.baseCost;
    EXPECT_EQ(Receipts(c.baseCost, c.costMultiplie, c.level, c.levels), c.expected);
    EXPECT_EQ(c.baseCost, base) << "the base cost must not change";
}

INSTANTIATE_TEST_SUITE_P(Prices, ReceiptsTable,
                         testing::Values(PriceCase{{10}, 1.5f, 1, 1, {15}},         //
                                         PriceCase{{10}, 1.5f, 1, 10, {825}},       //
                                         PriceCase{{10}, 1.5f, 1, 100, {750, 75}},  //
                                         PriceCase{{500}, 3.0f, 1, 1, {1000, 1}},   // no carry at 1000
                                         PriceCase{{500}, 3.0f, 1, 10, {500, 42}},  //
                                         PriceCase{{0, 2}, 1.1f, 5, 1, {0, 3}},     // low zero kept
                                         PriceCase{{10}, 1.5f, 1, 0, {}},           // nothing priced
                                         PriceCase{{10}, 1.5f, 1, -3, {}},          //
                                         PriceCase{{7, 3}, 1.0f, 1, 5, {105, 45}},  // 3007 * 15
                                         PriceCase{{}, 2.0f, 4, 10, {}},
                                         // Past 2^24 the level is rounded to a float before the power:
                                         // 16777217 prices as 16777216, 16777219 as 16777220.
                                         PriceCase{{1}, 1.000001f, 16777216, 1, {86, 8886}},
                                         PriceCase{{1}, 1.000001f, 16777217, 1, {86, 8886}},
                                         PriceCase{{1}, 1.000001f, 16777219, 1, {154, 8886}}));

TEST(Receipts, NoLevelsGivesAnEmptyPriceText) {
    EXPECT_EQ(ConvertPoins(Receipts({10}, 1.5f, 1, 0)), "");
}

// A price as a double, from its groups (top first), after carries.
double Magnitude(GemAmount price) {
    GemCarry(price);
    double m = 0;
    for (size_t i = price.size(); i-- > 0;) m = m * 1000 + price[i];
    return m;
}

TEST(Receipts, LatePricesKeepGrowingPastWhatOneGroupHolds) {
    // 10 * 1.95^level passes a group's range (2^31 thousands) near level 41 and the float range after
    // level 129: in between every level costs more than the one before, as it should.
    double previous = 0;
    for (int32_t level = 1; level <= 129; ++level) {
        SCOPED_TRACE(level);
        const double price = Magnitude(Receipts({10}, 1.95f, level, 1));
        // Whole groups and the remainder counted twice (as the price rules have it) matter only
        // while the price is small.
        if (level >= 20) {
            EXPECT_NEAR(price / (10 * std::pow(1.95, level)), 1.0, 1e-3);
        }
        EXPECT_GT(price, previous);
        previous = price;
    }
    // Priced for a hundred levels at once, the thousands of the unit price count once a level.
    EXPECT_NEAR(Magnitude(Receipts({999}, 10.0f, 12, 100)) / (999e12 * 100), 1.0, 1e-5);
}

TEST(Receipts, InfinitePricesAreTheLargestAmountNeverWrapped) {
    // 1.5^400 is far beyond float range: the price is the largest float's amount, above any late one.
    const GemAmount infinite = Receipts({10, 10}, 1.5f, 400, 1);
    ASSERT_FALSE(infinite.empty());
    for (int32_t group : infinite) EXPECT_GE(group, 0);
    EXPECT_GE(Magnitude(infinite), 1e41);
    EXPECT_GT(Magnitude(infinite), Magnitude(Receipts({10, 10}, 1.5f, 200, 1)));
}

TEST(Receipts, ZeroGroupsTimesInfiniteGrowthStayZero) {
    // inf * 0 is NaN; the zero group must not turn into garbage.
    const GemAmount price = Receipts({0, 5}, 1.5f, 400, 1);
    ASSERT_GE(price.size(), 2u);
    EXPECT_EQ(price[0], 0);
}

TEST(TruncSaturated, ConvertsLikeACastInsideTheRange) {
    EXPECT_EQ(TruncSaturated(12.9f), 12);
    EXPECT_EQ(TruncSaturated(-12.9f), -12);
    EXPECT_EQ(TruncSaturated(2147483520.0f), 2147483520);  // largest float below 2^31
    EXPECT_EQ(TruncSaturated(2147483648.0f), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(TruncSaturated(std::numeric_limits<float>::infinity()), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(TruncSaturated(-std::numeric_limits<float>::infinity()), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(TruncSaturated(std::numeric_limits<float>::quiet_NaN()), 0);
}

struct TextCase {
    GemAmount amount;
    const char* text;
};

class ConvertPoinsTable : public testing::TestWithParam<TextCase> {};

TEST_P(ConvertPoinsTable, WritesThePriceText) {
    const TextCase& c = GetParam();
    const GemAmount before = c.amount;
    EXPECT_EQ(ConvertPoins(c.amount), c.text);
    EXPECT_EQ(c.amount, before);
}

INSTANTIATE_TEST_SUITE_P(Texts, ConvertPoinsTable,
                         testing::Values(TextCase{{}, ""}, TextCase{{7}, "7"}, TextCase{{234, 1}, "1,23k"},
                                         TextCase{{5, 1}, "1,00k"}, TextCase{{50, 1}, "1,05k"},
                                         TextCase{{345, 12}, "12,34k"}, TextCase{{456, 123}, "123,4k"},
                                         TextCase{{678, 345, 12}, "12,34Ml"},
                                         TextCase{{1, 2, 3, 4}, "4,00Bl"}, TextCase{{1, 22, 3, 4}, "4,00Bl"},
                                         TextCase{{1, 2, 3, 4, 5}, "5,00T"},
                                         TextCase{{1, 2, 3, 4, 55, 6}, "6,05a"},
                                         TextCase{{1, 2, 3, 4, 5, 6, 7}, "7,00b"},
                                         // a price group of 1000 is carried before the text is made
                                         TextCase{{1000, 1}, "2,00k"}, TextCase{{0, 3}, "3,00k"}));

}  // namespace
}  // namespace game::character_cost
