/*
 * Checks the grid model without an engine: size and bounds, placing, moving and removing shapes,
 * and looking up a cell's coordinates. Placing adds each offset of the shape to the anchor and
 * takes all of the cells or none; a content's own cells never block it, and a successful move
 * frees the old ones. What is covered is worked out by asking cells whether they would accept a
 * content, so these tests do not depend on how the grid stores anything.
 */
#include "gridmap/model/grid.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "gridmap/model/grid_content.h"

namespace GridMap::Model {
namespace {

using Cells = std::set<std::pair<int, int>>;

// The cells a content covers, seen only through the cells' public answers: a cell is covered by the
// content when it accepts the content but refuses a stranger.
Cells CoveredBy(Grid& grid, const IGridContent& content) {
    // This content is never placed, so a cell that refuses it must be held by something else.
    const GridContent stranger{{{0, 0}}};
    Cells covered;
    for (int x = 0; x < grid.Width(); ++x)
        for (int y = 0; y < grid.Height(); ++y)
            if (grid.Item(x, y).CanLocate(content) && !grid.Item(x, y).CanLocate(stranger))
                covered.insert({x, y});
    return covered;
}

// Counting free cells complements CoveredBy: it also notices cells left occupied by any other
// content.
Cells FreeCells(Grid& grid) {
    const GridContent stranger{{{0, 0}}};
    Cells free;
    for (int x = 0; x < grid.Width(); ++x)
        for (int y = 0; y < grid.Height(); ++y)
            if (grid.Item(x, y).CanLocate(stranger)) free.insert({x, y});
    return free;
}

struct GridTest : ::testing::Test {
    Grid grid{4, 4};
};

TEST(GridSize, ColumnsComeFirstAndBoundsAreHalfOpen) {
    // Unequal sides make swapped axes visible: (4, 2) is inside only when the column comes first.
    Grid grid(5, 3);
    EXPECT_EQ(grid.Width(), 5);
    EXPECT_EQ(grid.Height(), 3);
    EXPECT_TRUE(grid.IsInsideGrid(0, 0));
    EXPECT_TRUE(grid.IsInsideGrid(4, 2));
    EXPECT_FALSE(grid.IsInsideGrid(5, 0));
    EXPECT_FALSE(grid.IsInsideGrid(0, 3));
    EXPECT_FALSE(grid.IsInsideGrid(-1, 0));
    EXPECT_FALSE(grid.IsInsideGrid(0, -1));
    EXPECT_EQ(FreeCells(grid).size(), 15u);
}

TEST(GridSize, EveryCellIsItsOwnObject) {
    Grid grid(3, 2);
    std::set<const Cell*> cells;
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 2; ++y) cells.insert(&grid.Item(x, y));
    EXPECT_EQ(cells.size(), 6u);
}

TEST(GridSize, NegativeCountsAreRefused) {
    EXPECT_THROW(Grid(-1, 4), std::invalid_argument);
    EXPECT_THROW(Grid(4, -1), std::invalid_argument);
    // Zero is a valid count, unlike a negative one, and gives a grid on which no shape with a cell
    // fits.
    Grid empty(0, 0);
    const GridContent single{{{0, 0}}};
    EXPECT_FALSE(empty.TryLocate(0, 0, single));
}

struct FitCase {
    const char* name;
    std::vector<GridCoordinates> shape;
    GridCoordinates anchor;
    bool fits;
    // A set, so repeated offsets count once. It is empty for a refused placement and also for an
    // empty shape that fits.
    Cells covered;
};

void PrintTo(const FitCase& c, std::ostream* os) {
    *os << c.name;
}

class GridFitTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(GridFitTest, PlacesWholeShapeOrNothing) {
    const FitCase& c = GetParam();
    Grid grid(4, 4);
    GridContent content{c.shape};
    EXPECT_EQ(grid.TryLocate(c.anchor.x, c.anchor.y, content), c.fits);
    EXPECT_EQ(CoveredBy(grid, content), c.covered);
    // Shows that a refused shape left no part of itself behind, since the whole board must then
    // still be free.
    EXPECT_EQ(FreeCells(grid).size(), 16u - c.covered.size());
}

// Only the resulting cells must be inside, not the anchor: (-1, -1) with offset (1, 1) covers (0,
// 0). The far cases guard the addition: INT_MIN + (INT_MIN + 1) wrapped to 32 bits would be 1, a
// column on the board.
INSTANTIATE_TEST_SUITE_P(
    FourByFour, GridFitTest,
    ::testing::Values(FitCase{"PairInLastRow", {{0, 0}, {1, 0}}, {2, 3}, true, {{2, 3}, {3, 3}}},
                      FitCase{"PairPastLastColumn", {{0, 0}, {1, 0}}, {3, 3}, false, {}},
                      FitCase{"NegativeOffsetAboveTopRow", {{0, 0}, {0, -1}}, {1, 0}, false, {}},
                      FitCase{"NegativeOffsetInside", {{0, 0}, {0, -1}}, {1, 1}, true, {{1, 1}, {1, 0}}},
                      FitCase{"AnchorOutsideButShapeInside", {{1, 1}}, {-1, -1}, true, {{0, 0}}},
                      FitCase{"RepeatedOffsets", {{0, 0}, {0, 0}, {1, 0}}, {0, 0}, true, {{0, 0}, {1, 0}}},
                      FitCase{"EmptyShapeAnywhere", {}, {100, -7}, true, {}},
                      FitCase{"FarAnchorDoesNotWrapOntoBoard", {{0, 0}, {1, 0}}, {INT_MAX, 0}, false, {}},
                      FitCase{"FarNegativeOffsetDoesNotWrap", {{INT_MIN, 0}}, {INT_MIN + 1, 0}, false, {}}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(GridTest, MovingOntoOwnCellsFreesTheOldOnes) {
    GridContent content{{{0, 0}, {1, 0}}};
    ASSERT_TRUE(grid.TryLocate(0, 0, content));
    EXPECT_TRUE(grid.TryLocate(1, 0, content));
    EXPECT_EQ(CoveredBy(grid, content), (Cells{{1, 0}, {2, 0}}));
    EXPECT_TRUE(grid.Item(0, 0).CanLocate(GridContent{{{0, 0}}})) << "the old leftmost cell is free";
}

TEST_F(GridTest, OtherContentsCellsBlockAndBothKeepTheirCells) {
    GridContent a{{{0, 0}, {1, 0}}};
    GridContent b{{{0, 0}, {0, 1}}};
    ASSERT_TRUE(grid.TryLocate(0, 0, a));
    ASSERT_TRUE(grid.TryLocate(3, 2, b));
    EXPECT_FALSE(grid.TryLocate(1, 0, b)) << "(1, 0) belongs to a";
    // The first target cell (2, 2) is free and only the second is taken, so the check has to cover
    // the whole shape before a cell changes.
    EXPECT_FALSE(grid.TryLocate(2, 2, a)) << "(3, 2) belongs to b";
    EXPECT_EQ(CoveredBy(grid, a), (Cells{{0, 0}, {1, 0}}));
    EXPECT_EQ(CoveredBy(grid, b), (Cells{{3, 2}, {3, 3}}));
}

TEST_F(GridTest, RefusedMoveLeavesContentWhereItWas) {
    GridContent content{{{0, 0}, {1, 0}}};
    ASSERT_TRUE(grid.TryLocate(0, 0, content));
    // Column 4 is off the board. Freeing the old cells before knowing that the new ones fit would
    // lose them here.
    EXPECT_FALSE(grid.TryLocate(3, 0, content));
    EXPECT_EQ(CoveredBy(grid, content), (Cells{{0, 0}, {1, 0}}));
}

TEST_F(GridTest, EmptyShapeStillClearsWhatTheContentCoveredBefore) {
    GridContent content{{{0, 0}, {1, 0}}};
    ASSERT_TRUE(grid.TryLocate(0, 0, content));
    // The shape no longer tells which cells were taken, so the grid must find them by the content
    // itself and not by its current offsets.
    content.ShapeField().clear();
    EXPECT_TRUE(grid.TryLocate(-5, 9, content));
    EXPECT_EQ(FreeCells(grid).size(), 16u);
}

TEST_F(GridTest, TryRemoveReportsWhetherAnythingWasCovered) {
    GridContent content{{{0, 0}, {1, 0}, {1, 1}}};
    GridContent other{{{0, 0}}};
    EXPECT_FALSE(grid.TryRemove(content));
    ASSERT_TRUE(grid.TryLocate(2, 2, content));
    ASSERT_TRUE(grid.TryLocate(0, 0, other));
    EXPECT_TRUE(grid.TryRemove(content));
    EXPECT_EQ(CoveredBy(grid, content), Cells{});
    EXPECT_EQ(CoveredBy(grid, other), (Cells{{0, 0}})) << "other contents keep their cells";
    EXPECT_FALSE(grid.TryRemove(content));
}

TEST_F(GridTest, TryGetCoordinatesKnowsOnlyItsOwnCells) {
    GridCoordinates coordinates{7, 7};
    EXPECT_TRUE(grid.TryGetCoordinates(grid.Item(3, 1), coordinates));
    EXPECT_EQ(coordinates, (GridCoordinates{3, 1}));

    Grid other(4, 4);
    // The preset value shows that a failed lookup resets the output to (0, 0). That is also a real
    // cell, so callers must go by the returned bool.
    coordinates = {7, 7};
    EXPECT_FALSE(grid.TryGetCoordinates(other.Item(3, 1), coordinates));
    EXPECT_EQ(coordinates, (GridCoordinates{0, 0}));

    const Cell loose;
    coordinates = {7, 7};
    EXPECT_FALSE(grid.TryGetCoordinates(loose, coordinates));
    EXPECT_EQ(coordinates, (GridCoordinates{0, 0}));
}

TEST(GridIndexing, CellsAreAddressedByColumnThenRow) {
    // Five columns and three rows, so an index built with the wrong side would map some cell back
    // to other coordinates.
    Grid grid(5, 3);
    GridContent content{{{0, 0}}};
    ASSERT_TRUE(grid.TryLocate(4, 1, content));
    GridCoordinates where;
    for (int x = 0; x < 5; ++x)
        for (int y = 0; y < 3; ++y) {
            ASSERT_TRUE(grid.TryGetCoordinates(grid.Item(x, y), where));
            EXPECT_EQ(where, (GridCoordinates{x, y}));
        }
    EXPECT_EQ(CoveredBy(grid, content), (Cells{{4, 1}}));
}

}  // namespace
}  // namespace GridMap::Model
