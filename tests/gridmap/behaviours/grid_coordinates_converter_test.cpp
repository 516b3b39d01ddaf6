/*
 * Checks the conversion between world points and cell positions. A column is (x - left) / side and
 * a row is (top - y) / side, both rounded to the nearest integer with halves going to the even
 * one; the way back multiplies and adds. The converter refers to the left-top object and does not
 * know the board's size, so results may be negative or beyond the last cell, and callers have to
 * check the bounds.
 */
#include "gridmap/behaviours/grid_coordinates_converter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/scene.h"
#include "tests/support/engine_test.h"

namespace GridMap::Behaviours {
namespace {

using GridMap::Model::GridCoordinates;

TEST(RoundToEven, HalvesGoToTheEvenNeighbour) {
    struct Case {
        float value;
        std::int32_t expected;
    };
    // 0.49999997f is there for rounding by adding 0.5 and cutting off: in single precision that
    // sum becomes 1, so the result would be 1 and not 0.
    const Case cases[] = {{0.5f, 0},          {1.5f, 2},   {2.5f, 2},        {-0.5f, 0},
                          {-1.5f, -2},        {-2.5f, -2}, {0.49999997f, 0}, {0.50000006f, 1},
                          {-0.50000006f, -1}, {3.0f, 3},   {-7.25f, -7}};
    for (const Case& c : cases)
        EXPECT_EQ(GridCoordinatesConverter::RoundToEven(c.value), c.expected) << c.value;
}

// Converting a float that does not fit into an int32 is undefined in C++, so the limits must be
// applied before the cast. NaN compares false with every number and needs a defined result too,
// here the minimum.
TEST(RoundToEven, OutOfRangeSaturatesInsteadOfWrapping) {
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
    EXPECT_EQ(GridCoordinatesConverter::RoundToEven(1e10f), kMax);
    EXPECT_EQ(GridCoordinatesConverter::RoundToEven(-1e10f), kMin);
    EXPECT_EQ(GridCoordinatesConverter::RoundToEven(std::numeric_limits<float>::infinity()), kMax);
    EXPECT_EQ(GridCoordinatesConverter::RoundToEven(std::nanf("")), kMin);
}

class ConverterTest : public testing_support::EngineTest {
  protected:
    // The left-top point of a 4 x 4 board with side 1 centred on the origin.
    engine::GameObject& leftTop = scene().CreateObject("LeftTop");
    ConverterTest() { leftTop.SetPosition({-1.5f, 1.5f, 0}); }
};

TEST_F(ConverterTest, WorldToGridOnTheDefaultBoard) {
    const GridCoordinatesConverter converter(leftTop.ref(), 1.0f);
    struct Case {
        engine::Vec2 world;
        GridCoordinates grid;
    };
    // The first point gives column 0.1 + 1.5 = 1.6, rounded to 2, and row 1.5 - 0.2 = 1.3, rounded
    // to 1. Ties go to the even side, so a point midway between two cells may land on either: 0.5
    // becomes 0 but 1.5 becomes 2.
    const Case cases[] = {
        {{0.1f, 0.2f}, {2, 1}},    {{-1.0f, 1.5f}, {0, 0}},  // between columns 0 and 1
        {{0.0f, 1.5f}, {2, 0}},                              // between columns 1 and 2
        {{1.0f, 1.0f}, {2, 0}},                              // x at 2.5, y at 0.5
        {{-2.0f, 0.0f}, {0, 2}},                             // x at -0.5, y at 1.5
        {{-3.0f, -1.0f}, {-2, 2}},                           // x at -1.5, y at 2.5
        {{5.0f, 0.0f}, {6, 2}},                              // off the board is still a cell position
    };
    for (const Case& c : cases) {
        EXPECT_EQ(converter.ConvertToGridCoordinates(c.world), c.grid) << c.world.x << ", " << c.world.y;
    }
}

TEST_F(ConverterTest, GridToWorldAndBack) {
    const GridCoordinatesConverter converter(leftTop.ref(), 1.0f);
    const engine::Vec2 world = converter.ConvertToWorldCoordinates({2, 1});
    EXPECT_EQ(world, (engine::Vec2{0.5f, 0.5f}));
    EXPECT_EQ(converter.ConvertToGridCoordinates(world), (GridCoordinates{2, 1}));
    EXPECT_EQ(converter.ConvertToWorldCoordinates({0, 0}), (engine::Vec2{-1.5f, 1.5f}));
}

TEST_F(ConverterTest, FollowsTheLeftTopPointWhenItMoves) {
    engine::GameObject& container = scene().CreateObject("Container");
    leftTop.SetParent(container.ref());
    const GridCoordinatesConverter converter(leftTop.ref(), 2.0f);
    // The converter was built before this move, so it must read the world position on each call.
    // The left-top point is now at (8.5, 1.5), and cell (1, 1) with side 2 lies at (10.5, -0.5).
    container.SetPosition({10, 0, 0});
    EXPECT_EQ(converter.ConvertToWorldCoordinates({1, 1}), (engine::Vec2{10.5f, -0.5f}));
    EXPECT_EQ(converter.ConvertToGridCoordinates({10.5f, -0.5f}), (GridCoordinates{1, 1}));
}

TEST_F(ConverterTest, QuotientIsRoundedInSinglePrecision) {
    // 0.35f / 0.1f is 3.4999998... exactly, but 3.5 once held in a float, which rounds to the even 4.
    leftTop.SetPosition({0, 0, 0});
    const GridCoordinatesConverter converter(leftTop.ref(), 0.1f);
    // Guards the premise: were this quotient not below 3.5, the test could not tell single from
    // double precision, where the column would be 3.
    ASSERT_LT(static_cast<double>(0.35f) / static_cast<double>(0.1f), 3.5)
        << "the exact quotient lies below the half";
    EXPECT_EQ(converter.ConvertToGridCoordinates({0.35f, 0}).x, 4);
}

}  // namespace
}  // namespace GridMap::Behaviours
