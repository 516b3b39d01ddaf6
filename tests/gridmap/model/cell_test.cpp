/*
 * Checks that a cell holds at most one content, accepts that one again, and refuses others until
 * it is removed.
 */
#include "gridmap/model/cell.h"

#include <gtest/gtest.h>

#include "gridmap/model/grid_content.h"

namespace GridMap::Model {
namespace {

// Both contents have the same shape, so a cell can tell them apart only by identity, not by value.
struct CellTest : ::testing::Test {
    Cell cell;
    GridContent a{{{0, 0}}};
    GridContent b{{{0, 0}}};
};

TEST_F(CellTest, EmptyCellTakesAnyContentAndKeepsIt) {
    EXPECT_TRUE(cell.CanLocate(a));
    EXPECT_TRUE(cell.TryLocate(a));
    EXPECT_TRUE(cell.TryLocate(a)) << "locating the same content again is fine";
    EXPECT_TRUE(cell.CanLocate(a));
    EXPECT_FALSE(cell.CanLocate(b));
}

TEST_F(CellTest, CoveredCellRefusesAnotherContentAndKeepsTheFirst) {
    ASSERT_TRUE(cell.TryLocate(a));
    EXPECT_FALSE(cell.TryLocate(b));
    EXPECT_FALSE(cell.TryRemove(b));
    EXPECT_FALSE(cell.CanLocate(b));
    EXPECT_TRUE(cell.TryRemove(a));
    EXPECT_TRUE(cell.CanLocate(b));
    EXPECT_FALSE(cell.TryRemove(a)) << "an empty cell has nothing to remove";
}

}  // namespace
}  // namespace GridMap::Model
