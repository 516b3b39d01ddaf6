#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/model/float_text.h"
#include "game/model/gem_amount.h"

namespace {

TEST(DamageTextTest, DamageIsWrittenAsGemAmountsAre) {
    struct Case {
        float value;
        const char* text;
    };
    const Case cases[] = {
        {0, "0"},
        {-5, "0"},
        {0.004f, "0"},
        {0.29f, "0,29"},  // cut from the shortest text, not from 0.289999...
        {3.14159f, "3,14"},
        {12.56f, "12,56"},
        {1.2f, "1,2"},
        {7, "7"},
        {125, "125"},
        {125.27f, "125,2"},  // a third whole digit leaves room for one fraction digit
        {999.99f, "999,9"},
        {1000, "1,00k"},
        {1005, "1,00k"},
        {12345.6f, "12,34k"},
        {123456, "123,4k"},
        {1e6f, "1,00Ml"},
        {2.058e10f, "20,57Bl"},  // the float is 20 579 999 744: cut, as every amount is
        {1e36f, "999,9g"},  // the damage ceiling: the float just below 10^36, 12 groups
        {std::numeric_limits<float>::infinity(), "340,2h"},  // the largest float
        {std::nanf(""), "0"},
    };
    for (const Case& c : cases) EXPECT_EQ(game::DamageText(c.value), c.text) << c.value;
}

TEST(DamageTextTest, FromAThousandUpItIsThePriceTextOfTheWholePart) {
    for (float v = 1000; v < 1e36f; v *= 7.3f)
        EXPECT_EQ(game::DamageText(v), game::GemShortText(game::GemFromWhole(v))) << v;
}

}  // namespace
