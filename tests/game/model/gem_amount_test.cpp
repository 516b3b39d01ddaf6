/*
 * Checks the arithmetic and the texts of amounts held as base-1000 groups, lowest group first, so
 * {500, 2} is 2 500. Some tests run a table, one row at a time through GetParam; the others walk a
 * local case array or call the functions directly. GemAdd, GemSubtract, GemMultiply and GemCarry
 * change their first argument in place. Zero is the empty amount, and results are compared group
 * by group, so a zero group left on top fails the comparison.
 */
#include "game/model/gem_amount.h"

#include <gtest/gtest.h>

#include <limits>

namespace game {
namespace {

struct AddCase {
    GemAmount amount;
    GemAmount cost;
    GemAmount expected;
};

class GemAddTable : public testing::TestWithParam<AddCase> {};

TEST_P(GemAddTable, AddsWithCarries) {
    GemAmount amount = GetParam().amount;
    GemAdd(amount, GetParam().cost);
    EXPECT_EQ(amount, GetParam().expected);
}

// In {0, 999, 999} + {0, 1} the middle group reaches 1 000, leaves 0 and carries 1, and the next
// does the same, so the result has more groups than either input.
INSTANTIATE_TEST_SUITE_P(Sums, GemAddTable,
                         testing::Values(AddCase{{999, 999}, {1}, {0, 0, 1}},  // 999 999 + 1
                                         AddCase{{999}, {5}, {4, 1}},          // 999 + 5
                                         AddCase{{}, {5, 7}, {5, 7}},          // empty wallet grows
                                         AddCase{{1, 2, 3}, {}, {1, 2, 3}},    //
                                         AddCase{{500}, {1000, 1}, {500, 2}},  // a price group of 1000
                                         AddCase{{0, 999, 999}, {0, 1}, {0, 0, 0, 1}},
                                         AddCase{{0}, {0, 0, 2500}, {0, 0, 500, 2}}));  // top group above 999

// Each operand fits an int32_t group but their sum does not, so adding them in that type would
// overflow before the carry could be taken.
TEST(GemAdd, HugeGroupsDoNotOverflow) {
    GemAmount amount = {0, std::numeric_limits<int32_t>::max()};
    GemAdd(amount, {0, std::numeric_limits<int32_t>::max()});
    // 2 * (2^31 - 1) = 4 294 967 294 thousands.
    EXPECT_EQ(amount, (GemAmount{0, 294, 967, 294, 4}));
}

TEST(GemCovers, ComparesFromTheTopAndTrimsBoth) {
    struct Case {
        GemAmount amount, cost;
        bool covers;
    } cases[] = {
        {{}, {}, true},
        {{5}, {}, true},
        {{}, {1}, false},
        {{0, 1}, {999}, true},
        {{999}, {0, 1}, false},
        {{1, 2}, {2, 1}, true},
        {{1, 2}, {2, 2}, false},
        {{7, 3}, {7, 3}, true},
        {{7, 3}, {7, 3, 0, 0}, true},  // zero top groups compare as the same number
    };
    for (Case& c : cases) {
        // The call gets copies because GemCovers trims the cost it is given; the row stays whole
        // until its own trim below yields the expected cost, {7, 3} from {7, 3, 0, 0}.
        GemAmount amount = c.amount, cost = c.cost;
        EXPECT_EQ(GemCovers(amount, cost), c.covers)
            << testing::PrintToString(c.amount) << " vs " << testing::PrintToString(c.cost);
        GemTrimTop(c.cost);
        EXPECT_EQ(cost, c.cost) << "the cost loses its zero top groups";
    }
}

// Each row's amount is at least its cost. In {1, 0, 0, 4} - {2, 0, 1}, 1 - 2 gives 999 and a
// borrow, 0 - 0 - 1 gives 999 and a borrow, 0 - 1 - 1 gives 998 and a borrow, and the top is left
// at 3. Top groups that reach zero are dropped.
TEST(GemSubtract, BorrowsAcrossEmptyGroups) {
    struct Case {
        GemAmount amount, cost, expected;
    } cases[] = {
        {{100, 1}, {200}, {900}},      // 1 100 - 200
        {{0, 0, 1}, {1}, {999, 999}},  // 1 000 000 - 1
        {{5, 7}, {5, 7}, {}},          // the whole amount
        {{1, 0, 0, 4}, {2, 0, 1}, {999, 999, 998, 3}},
        {{250, 3}, {250}, {0, 3}},
    };
    for (const Case& c : cases) {
        GemAmount amount = c.amount;
        GemSubtract(amount, c.cost);
        EXPECT_EQ(amount, c.expected)
            << testing::PrintToString(c.amount) << " - " << testing::PrintToString(c.cost);
    }
}

TEST(GemCarry, NormalisesPriceGroups) {
    GemAmount price = {1000, 1};
    GemCarry(price);
    EXPECT_EQ(price, (GemAmount{0, 2}));
    // The top group has nothing above it, so its carry opens a new group: 123 456 leaves 456 and
    // puts 123 above.
    GemAmount top = {5, 123456};
    GemCarry(top);
    EXPECT_EQ(top, (GemAmount{5, 456, 123}));
}

TEST(GemFromCount, SplitsIntoGroups) {
    EXPECT_EQ(GemFromCount(0), GemAmount{});
    EXPECT_EQ(GemFromCount(-4), GemAmount{});
    EXPECT_EQ(GemFromCount(999), GemAmount{999});
    EXPECT_EQ(GemFromCount(1000), (GemAmount{0, 1}));
    EXPECT_EQ(GemFromCount(std::numeric_limits<int32_t>::max()), (GemAmount{647, 483, 147, 2}));
}

TEST(GemFromWhole, TakesTheWholePartOfAnyFloatExactly) {
    EXPECT_EQ(GemFromWhole(0), GemAmount{});
    EXPECT_EQ(GemFromWhole(0.99f), GemAmount{});
    EXPECT_EQ(GemFromWhole(-5), GemAmount{});
    EXPECT_EQ(GemFromWhole(std::numeric_limits<float>::quiet_NaN()), GemAmount{});
    EXPECT_EQ(GemFromWhole(2500.9f), (GemAmount{500, 2}));
    EXPECT_EQ(GemFromWhole(16777216), (GemAmount{216, 777, 16}));                  // 2^24
    EXPECT_EQ(GemFromWhole(1099511627776.0f), (GemAmount{776, 627, 511, 99, 1}));  // 2^40
    // Floats are 1 024 apart at this size and 15 000 000 000 lies midway between two of them, so
    // the literal itself is rounded. The groups must show the value the float holds, not the
    // digits typed.
    EXPECT_EQ(GemFromWhole(1.5e10f), (GemAmount{512, 0, 0, 15}));  // the float nearest it: 15 000 000 512
    // The largest float, 340 282 346 638 528 859 811 704 183 484 516 925 440; infinity counts as it.
    const GemAmount largest = {440, 925, 516, 484, 183, 704, 811, 859, 528, 638, 346, 282, 340};
    EXPECT_EQ(GemFromWhole(std::numeric_limits<float>::max()), largest);
    EXPECT_EQ(GemFromWhole(std::numeric_limits<float>::infinity()), largest);
}

// How far a wallet is on its way to a price, as the waiting buy button's bar shows it.
struct FractionCase {
    GemAmount part, whole;
    float expected;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FractionCase; a failing row is then shown by its amounts.
void PrintTo(const FractionCase& c, std::ostream* os) { *os << GemFullText(c.part) << " of " << GemFullText(c.whole); }
class GemFractionTable : public ::testing::TestWithParam<FractionCase> {};

TEST_P(GemFractionTable, IsThePartOfThePriceTheWalletHolds) {
    const FractionCase& c = GetParam();
    EXPECT_NEAR(GemFraction(c.part, c.whole), c.expected, 1e-5f);
}

// A wallet above the price is capped at 1, and an empty price counts as reached. In the last row
// 500 stands one group below 2, which makes 500 / 2 000 = 0.25; both amounts are far beyond the
// float range, so turning each into a float first would divide infinity by infinity.
INSTANTIATE_TEST_SUITE_P(Amounts, GemFractionTable,
                         ::testing::Values(FractionCase{{}, {500}, 0}, FractionCase{{250}, {500}, 0.5f},
                                           FractionCase{{500}, {500}, 1}, FractionCase{{0, 2}, {500}, 1},
                                           FractionCase{{887}, {540, 2}, 887.0f / 2540},
                                           // groups beyond 999 and zero top groups count as normalised
                                           FractionCase{{1250, 0, 0}, {0, 5}, 0.25f},
                                           FractionCase{{7}, {}, 1},
                                           // far apart: nothing yet, without overflowing
                                           FractionCase{{999}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, 0},
                                           FractionCase{{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 500},
                                                        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2},
                                                        0.25f}));

TEST(GemMultiply, CarriesAsFarUpAsNeeded) {
    GemAmount amount = {500, 2};
    GemMultiply(amount, 60);
    EXPECT_EQ(amount, (GemAmount{0, 150}));  // 2 500 * 60
    GemMultiply(amount, 2);
    EXPECT_EQ(amount, (GemAmount{0, 300}));
    // Each group product is 999 * 14 400 = 14 385 600, so the carries themselves exceed 999: the
    // lowest group leaves 600 and carries 14 385, and the last carry, 14 399, splits into two new
    // groups, 399 and 14.
    GemAmount big = {999, 999, 999};
    GemMultiply(big, 14400);
    EXPECT_EQ(big, (GemAmount{600, 985, 999, 399, 14}));  // 999 999 999 * 14 400
    GemMultiply(big, 0);
    EXPECT_TRUE(big.empty());
}

struct TextCase {
    GemAmount amount;
    const char* full;
    // Two digits follow the comma, or one when three stand before it, and the rest is cut, not
    // rounded: 123 456 is 123,4k.
    const char* shortText;
};

class GemTextTable : public testing::TestWithParam<TextCase> {};

TEST_P(GemTextTable, WritesBothForms) {
    EXPECT_EQ(GemFullText(GetParam().amount), GetParam().full);
    EXPECT_EQ(GemShortText(GetParam().amount), GetParam().shortText);
    // This is longer than any expected text, so leftovers or an append would show.
    std::string reused = "a longer text that was shown before";
    GemFullTextInto(GetParam().amount, reused);
    EXPECT_EQ(reused, GetParam().full);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, GemTextTable,
    testing::Values(TextCase{{}, "0", "0"}, TextCase{{0}, "0", "0"}, TextCase{{999}, "999", "999"},
                    // the group after the comma is a fraction: it keeps its leading zeros
                    TextCase{{7, 5}, "5,007k", "5,00k"}, TextCase{{70, 5}, "5,070k", "5,07k"},
                    TextCase{{700, 5}, "5,700k", "5,70k"}, TextCase{{5, 1}, "1,005k", "1,00k"},
                    TextCase{{50, 1}, "1,050k", "1,05k"}, TextCase{{345, 12}, "12,345k", "12,34k"},
                    TextCase{{456, 123}, "123,456k", "123,4k"}, TextCase{{0, 150}, "150,000k", "150,0k"},
                    TextCase{{0, 0, 1}, "1,000Ml", "1,00Ml"}, TextCase{{1, 2, 3, 4}, "4,003Bl", "4,00Bl"},
                    TextCase{{1, 2, 3, 4, 5}, "5,004T", "5,00T"},
                    TextCase{{0, 0, 0, 0, 0, 1}, "1,000a", "1,00a"},
                    TextCase{{0, 0, 0, 0, 0, 0, 2}, "2,000b", "2,00b"},
                    // texts are made from the normalised amount: carries taken, zero top groups dropped
                    TextCase{{1000, 1}, "2,000k", "2,00k"}, TextCase{{5, 1000}, "1,000Ml", "1,00Ml"},
                    TextCase{{1500}, "1,500k", "1,50k"}, TextCase{{7, 5, 0, 0}, "5,007k", "5,00k"},
                    TextCase{{0, 0}, "0", "0"}));

// The letter's code is the argument plus 91: 31 gives 122, which is z, and 40 gives 131, which is
// U+0083 and takes two bytes in UTF-8. 1 200 000 lands above U+10FFFF, where no character exists.
TEST(GemSuffix, LettersRunOnAsValidText) {
    EXPECT_EQ(GemSuffix(31), "z");
    EXPECT_EQ(GemSuffix(32), "{");
    // Past the ASCII range the letter is still one well-formed UTF-8 character.
    EXPECT_EQ(GemSuffix(40), "\xC2\x83");           // U+0083
    EXPECT_EQ(GemSuffix(1200000), "\xEF\xBF\xBD");  // beyond Unicode: the replacement character
}

}  // namespace
}  // namespace game
