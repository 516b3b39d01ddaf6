/*
 * Loads scenes built from JSON and checks the board from outside: where the cell objects lie, what
 * is logged, which cell clicks are passed on and which contents are accepted. Load has to run
 * first, because the board and its model come from the loaded scene. Cell (x, y) counts columns to
 * the right and rows downwards from the left-top point. Placing a content both moves its object
 * and marks cells in the model, so the placement tests look at the position and the covered cells
 * together.
 */
#include "gridmap/behaviours/grid_behaviour.h"

#include <gtest/gtest.h>

#include "engine/system/log.h"
#include "tests/gridmap/behaviours/board_fixture.h"

namespace gridmap_testing {
namespace {

using GridMap::Model::Cell;

TEST_F(BoardTest, DefaultBoardLaysOutSixteenCellsColumnByColumn) {
    Load(BoardJson({}));
    ASSERT_EQ(grid->Cells().size(), 16u);
    EXPECT_EQ(Model().Width(), 4);
    EXPECT_EQ(Model().Height(), 4);
    EXPECT_EQ(loaded.Object("leftTop")->localPosition(), (engine::Vec3{-1.5f, 1.5f, 0}));
    EXPECT_EQ(loaded.Object("leftTop")->parent(), loaded.Object("board"));
    const float xs[] = {-1.5f, -0.5f, 0.5f, 1.5f};
    // Row 0 is at the top, so y falls as the row grows. The outermost centres lie (4 - 1) / 2 * 1
    // = 1.5 from the middle.
    const float ys[] = {1.5f, 0.5f, -0.5f, -1.5f};
    for (int x = 0; x < 4; ++x) {
        for (int y = 0; y < 4; ++y) {
            // Cells() runs down one column before the next, so the index is x * height + y: cell
            // (2, 1) is 2 * 4 + 1 = 9.
            const GridMap::Behaviours::CellBehaviour& view = *grid->Cells()[static_cast<size_t>(x * 4 + y)];
            EXPECT_EQ(view.ShownCell(), &CellAt(x, y)) << x << ", " << y;
            EXPECT_EQ(view.gameObject().position(), (engine::Vec3{xs[x], ys[y], 0})) << x << ", " << y;
            EXPECT_EQ(view.gameObject().parent(), loaded.Object("board"));
        }
    }
    EXPECT_EQ(grid->Cells()[9]->gameObject().position(), (engine::Vec3{0.5f, 0.5f, 0})) << "cell (2, 1)";
}

TEST_F(BoardTest, NarrowBoardIsCentredOnAMovedContainer) {
    Load(BoardJson({.width = 3, .height = 2, .side = 2.0f, .sideY = 2.0f, .container = {10, 5, 0}}));
    ASSERT_EQ(grid->Cells().size(), 6u);
    EXPECT_EQ(loaded.Object("leftTop")->localPosition(), (engine::Vec3{-2.0f, 1.0f, 0})) << "(-s, s / 2)";
    // Index 5 is 2 * 2 + 1. World x is 10 - 2 + 2 * 2 = 12 and world y is 5 + 1 - 1 * 2 = 4.
    EXPECT_EQ(grid->Cells()[5]->gameObject().position(), (engine::Vec3{12.0f, 4.0f, 0})) << "cell (2, 1)";
}

TEST_F(BoardTest, SizesBelowOneBecomeOne) {
    Load(BoardJson({.width = 0, .height = -3, .side = 1.0f, .sideY = 1.0f, .container = {}}));
    EXPECT_EQ(Model().Width(), 1);
    EXPECT_EQ(Model().Height(), 1);
    EXPECT_EQ(grid->Cells().size(), 1u);
}

// A board of millions of cells, each an object, would take the game down: it is cut to the largest
// allowed, with an error.
TEST_F(BoardTest, AHugeBoardIsCutToTheLargestAllowed) {
    Load(BoardJson({.width = 100000, .height = 2147483647, .side = 1.0f, .sideY = 1.0f, .container = {}}));
    ASSERT_NE(grid, nullptr);
    // One factor is widened before multiplying, so that the product of two large ints cannot
    // overflow and slip under the limit.
    EXPECT_LE(static_cast<int64_t>(Model().Width()) * Model().Height(), GridMap::Behaviours::GridBehaviour::MaxCells);
    EXPECT_EQ(grid->Cells().size(), static_cast<size_t>(Model().Width() * Model().Height()));
    bool said = false;
    for (const auto& line : engine::Log::Captured())
        said = said || (line.level == engine::LogLevel::Error && line.text.find("is cut to fit") != std::string::npos);
    EXPECT_TRUE(said);
}

TEST_F(BoardTest, CellClicksArePassedOnOnceAcrossReactivation) {
    Load(BoardJson({}));
    std::vector<const Cell*> clicked;
    grid->CellClicked().Add([&](const Cell& cell) { clicked.push_back(&cell); });
    engine::GameObject& board = *loaded.Object("board");
    board.SetActive(false);
    SendCellClick(1, 2);
    EXPECT_TRUE(clicked.empty()) << "an inactive board passes nothing on";
    board.SetActive(true);
    SendCellClick(1, 2);
    // Comparing the whole list catches a lost click as well as one delivered twice after the board
    // subscribed again.
    EXPECT_EQ(clicked, (std::vector<const Cell*>{&CellAt(1, 2)}));
}

TEST_F(BoardTest, ContentOffTheBoardIsRefusedAndUntouched) {
    // x = 5 gives column (5 + 1.5) / 1 = 6.5, rounded to 6, beyond the last column 3. The depth of
    // 3 shows that a refusal leaves z alone, while a placement sets it to 0.
    Load(BoardJson({}, {ContentJson("a", {{0, 0}}, {5, 0, 3})}));
    EXPECT_FALSE(grid->TryLocate(Content("a")));
    EXPECT_EQ(PositionOf("a"), (engine::Vec3{5, 0, 3}));
    EXPECT_TRUE(CoveredBy("a").empty());
    EXPECT_EQ(grid->WatchedContentCount(), 0u);
}

TEST_F(BoardTest, PlacedContentSnapsToItsAnchorCellAndIsWatchedOnce) {
    // The position picks the anchor: column -0.4 + 1.5 = 1.1 and row 1.5 - 0.3 = 1.2 both round to
    // 1.
    Load(BoardJson({}, {ContentJson("a", {{0, 0}, {1, 0}}, {-0.4f, 0.3f, 2})}));
    ASSERT_TRUE(grid->TryLocate(Content("a")));
    EXPECT_EQ(PositionOf("a"), (engine::Vec3{-0.5f, 0.5f, 0})) << "centre of cell (1, 1), z 0";
    EXPECT_EQ(CoveredBy("a"), (Shape{{1, 1}, {2, 1}}));
    ASSERT_TRUE(grid->TryLocate(Content("a"), CellAt(0, 3)));
    EXPECT_EQ(PositionOf("a"), (engine::Vec3{-1.5f, -1.5f, 0}));
    EXPECT_EQ(CoveredBy("a"), (Shape{{0, 3}, {1, 3}}));
    EXPECT_EQ(grid->WatchedContentCount(), 1u);

    const GridMap::Model::IGridContent& model = Content("a").Model();
    scene().Destroy(loaded.Object("a"));
    run->Frame();
    EXPECT_TRUE(Model().Item(0, 3).CanLocate(GridMap::Model::GridContent{}) &&
                Model().Item(1, 3).CanLocate(model))
        << "its cells are free";
    EXPECT_EQ(grid->WatchedContentCount(), 0u);
    EXPECT_FALSE(engine::Log::Contains("Cannot remove", engine::LogLevel::Error));
}

TEST_F(BoardTest, ForeignCellIsRefused) {
    Load(BoardJson({}, {ContentJson("a", {{0, 0}}, {0, 0, 0})}));
    // The other grid has the same size and its cell the same coordinates, so only the identity of
    // the cell can tell them apart.
    GridMap::Model::Grid other(4, 4);
    EXPECT_FALSE(grid->TryLocate(Content("a"), other.Item(0, 0)));
    EXPECT_TRUE(CoveredBy("a").empty());
}

TEST_F(BoardTest, DestroyingContentThatCoversNothingIsLogged) {
    // The content is placed without covering a cell, so its removal finds nothing to free and ends
    // in the error. It already stands on the centre of cell (2, 1), which keeps the logged
    // position at (0.50, 0.50).
    Load(BoardJson({}, {ContentJson("a", {}, {0.5f, 0.5f, 0})}));
    ASSERT_TRUE(grid->TryLocate(Content("a"))) << "an empty shape fits anywhere";
    scene().Destroy(loaded.Object("a"));
    run->Frame();
    EXPECT_TRUE(
        engine::Log::Contains("Cannot remove content in (0.50, 0.50) from grid", engine::LogLevel::Error));
}

TEST_F(BoardTest, ContentDestroyedWhileTheBoardSleepsFreesItsCellsOnWaking) {
    // Both contents stand over cell (0, 0), so b can be placed only if a's cell was released.
    Load(BoardJson(
        {}, {ContentJson("a", {{0, 0}}, {-1.5f, 1.5f, 0}), ContentJson("b", {{0, 0}}, {-1.5f, 1.5f, 0})}));
    ASSERT_TRUE(grid->TryLocate(Content("a")));
    engine::GameObject& board = *loaded.Object("board");
    board.SetActive(false);
    scene().Destroy(loaded.Object("a"));
    run->Frame();
    board.SetActive(true);
    EXPECT_TRUE(grid->TryLocate(Content("b"))) << "cell (0, 0) is free again";
}

TEST_F(BoardTest, CellTemplateThatIsNotSquareIsWarnedAbout) {
    Load(BoardJson({.width = 4, .height = 4, .side = 1.0f, .sideY = 2.0f, .container = {}}));
    EXPECT_TRUE(engine::Log::Contains("Cell should be square", engine::LogLevel::Warning));
}

TEST_F(BoardTest, SquareCellTemplateIsNotWarnedAbout) {
    Load(BoardJson({}));
    EXPECT_FALSE(engine::Log::Contains("Cell should be square", engine::LogLevel::Warning));
}

}  // namespace
}  // namespace gridmap_testing
