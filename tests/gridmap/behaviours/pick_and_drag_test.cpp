/*
 * Follows contents through clicks and drags, first on their own and then on a whole board with
 * pool, picker and locator. A click on a content toggles its pick and its marker; the event goes
 * through the pool to the picker, which unpicks the content held before. A click on a cell moves
 * the picked content there if it fits. The end of a drag tries to place the content under its last
 * position, and a refused drop sends it back to where the drag began. Scenes are loaded from JSON,
 * and the input is sent by the test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/system/log.h"
#include "gridmap/behaviours/grid_content_locator.h"
#include "tests/gridmap/behaviours/board_fixture.h"

namespace gridmap_testing {
namespace {

using GridMap::Behaviours::IGridContentBehaviour;

// One shape with the marker it should get. The position is local to the content, whose origin is
// the centre of its anchor cell.
struct MarkerCase {
    const char* name;
    Shape shape;
    float cellSize;
    float padding;
    engine::Vec2 size;
    engine::Vec3 position;
};

// GoogleTest finds this overload through the argument's namespace and prints the case name in
// failures instead of the raw bytes.
void PrintTo(const MarkerCase& c, std::ostream* os) {
    *os << c.name;
}

// BoardTest is already a test fixture, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class MarkerLayoutTest : public BoardTest, public ::testing::WithParamInterface<MarkerCase> {};

TEST_P(MarkerLayoutTest, FramesTheShapesBoundingBox) {
    const MarkerCase& c = GetParam();
    Load(BoardJson({}, {ContentJson("a", c.shape, {0, 0, 0}, c.cellSize, c.padding)}));
    EXPECT_FLOAT_EQ(MarkerSprite("a").size.x, c.size.x);
    EXPECT_FLOAT_EQ(MarkerSprite("a").size.y, c.size.y);
    const engine::Vec3 local = loaded.Object("aMarker")->localPosition();
    EXPECT_FLOAT_EQ(local.x, c.position.x);
    EXPECT_FLOAT_EQ(local.y, c.position.y);
    EXPECT_FLOAT_EQ(local.z, c.position.z);
    EXPECT_FALSE(MarkerShown("a")) << "hidden until picked";
}

// Size is the number of columns or rows spanned times the cell size, plus the padding on both
// sides. The position is the middle of the span times the cell size, with y negated because rows
// grow downwards. Corner spans 2 columns: 2 * 1.5 + 2 * 0.1 = 3.2, with its middle at 0.5 * 1.5 =
// 0.75. Gaps count as part of the span, so TallWithAGap is 3 * 1.5 + 0.2 = 4.7 high, and repeated
// offsets add nothing.
INSTANTIATE_TEST_SUITE_P(
    Shapes, MarkerLayoutTest,
    ::testing::Values(
        MarkerCase{"SingleCell", {{0, 0}}, 1.5f, 0.0f, {1.5f, 1.5f}, {0, 0, 0}},
        MarkerCase{"Corner", {{0, 0}, {1, 0}, {1, 1}}, 1.5f, 0.1f, {3.2f, 3.2f}, {0.75f, -0.75f, 0}},
        MarkerCase{"WideAroundTheAnchor", {{-1, 0}, {1, 0}}, 1.5f, 0.1f, {4.7f, 1.7f}, {0, 0, 0}},
        MarkerCase{"TallWithAGap", {{0, 0}, {0, 2}}, 1.5f, 0.1f, {1.7f, 4.7f}, {0, -1.5f, 0}},
        MarkerCase{"RepeatedOffsets", {{2, 1}, {2, 1}}, 1.0f, 0.0f, {1, 1}, {2, -1, 0}}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(BoardTest, EmptyShapeKeepsItsMarkerHiddenEvenWhenPicked) {
    // An empty shape has no bounding box to frame. Only the marker depends on that: the content is
    // still picked and the picker still holds it.
    Load(BoardJson({}, {ContentJson("a", {}, {0, 0, 0})}));
    SendClick("a");
    EXPECT_TRUE(PickableOf("a").IsPicked());
    EXPECT_FALSE(MarkerShown("a"));
    EXPECT_EQ(picker->PickedContent(), &Content("a"));
}

TEST_F(BoardTest, MarkerNotDrawnSlicedIsWarnedAbout) {
    // The last argument sets the marker's draw mode, and loading the scene is enough to bring the
    // warning.
    Load(BoardJson({}, {ContentJson("a", {{0, 0}}, {0, 0, 0}, 1.0f, 0.0f, "Simple")}));
    EXPECT_TRUE(engine::Log::Contains("drawMode of PickMarker's renderer in aMarker should be Sliced",
                                      engine::LogLevel::Warning));
}

TEST_F(BoardTest, ClicksTogglePickingAndRaiseEachEventOnce) {
    Load(BoardJson({}, {ContentJson("a", {{0, 0}}, {0, 0, 0})}));
    std::vector<std::string> heard;
    Content("a").Picked().Add(
        [&](IGridContentBehaviour& c) { heard.push_back("picked " + c.gameObject().name()); });
    Content("a").Unpicked().Add(
        [&](IGridContentBehaviour& c) { heard.push_back("unpicked " + c.gameObject().name()); });
    SendClick("a");
    EXPECT_TRUE(MarkerShown("a"));
    EXPECT_EQ(heard, (std::vector<std::string>{"picked a"}));
    // The same click handler both picks and unpicks, depending on the current state. The list must
    // grow by one entry per click.
    SendClick("a");
    EXPECT_FALSE(MarkerShown("a"));
    EXPECT_EQ(heard, (std::vector<std::string>{"picked a", "unpicked a"}));
    EXPECT_EQ(picker->PickedContent(), nullptr);
}

TEST_F(BoardTest, DragNeitherPicksNorUnpicksAndIgnoresClicksMeanwhile) {
    // Both contents lie off the board, so the drops are refused and only the pick state is of
    // interest: a stays unpicked and b stays picked.
    Load(BoardJson({}, {ContentJson("a", {{0, 0}}, {5, 0, 0}), ContentJson("b", {{0, 0}}, {6, 0, 0})}));
    SendDrag("a", {{5.5f, 0}});
    EXPECT_FALSE(PickableOf("a").IsPicked());
    SendClick("b");
    SendDrag("b", {{6.5f, 0}});
    EXPECT_TRUE(PickableOf("b").IsPicked());
    EXPECT_TRUE(MarkerShown("b"));

    // The drag is begun and ended by hand, so that a click can fall between the two. Once the drag
    // has ended, clicks count again.
    for (engine::Component* c : loaded.Object("a")->GetComponents<engine::Component>()) c->OnBeginDrag({});
    SendClick("a");
    EXPECT_FALSE(PickableOf("a").IsPicked()) << "a click during a drag is ignored";
    for (engine::Component* c : loaded.Object("a")->GetComponents<engine::Component>()) c->OnEndDrag({});
    SendClick("a");
    EXPECT_TRUE(PickableOf("a").IsPicked());
}

TEST_F(BoardTest, DraggedContentKeepsItsDepthUntilItIsLocated) {
    Load(BoardJson({}, {ContentJson("a", {{0, 0}}, {5, 0, -2})}));
    engine::GameObject& a = *loaded.Object("a");
    for (engine::Component* c : a.GetComponents<engine::Component>()) c->OnBeginDrag({});
    engine::PointerEvent e;
    // The pointer's own z is 0, so the -2 expected below can only be the content's depth from
    // before the drag.
    e.world = {7.25f, 1.0f, 0};
    for (engine::Component* c : a.GetComponents<engine::Component>()) c->OnDrag(e);
    EXPECT_EQ(a.position(), (engine::Vec3{7.25f, 1.0f, -2})) << "the object jumps to the pointer";
    Content("a").Locate({1, 2});
    EXPECT_EQ(a.position(), (engine::Vec3{1, 2, 0}));
}

TEST_F(BoardTest, DestroyingContentRaisesDestroyedOnceWithIt) {
    Load(BoardJson({}, {ContentJson("a", {{0, 0}}, {0, 0, 0})}));
    std::vector<IGridContentBehaviour*> destroyed;
    Content("a").Destroyed().Add([&](IGridContentBehaviour& c) { destroyed.push_back(&c); });
    IGridContentBehaviour* a = &Content("a");
    scene().Destroy(loaded.Object("a"));
    // The second request for the same object, and the extra frame after it, must not raise the
    // event again.
    scene().Destroy(loaded.Object("a"));
    run->Frames(2);
    EXPECT_EQ(destroyed, (std::vector<IGridContentBehaviour*>{a}));
}

// --- the locator and picker on a whole board ---

class BoardFlowTest : public BoardTest {
  protected:
    // Puts a, two cells wide, and b, two cells high, beside the 4 x 4 board. Neither covers a cell
    // until a test places it.
    void LoadTwo(engine::Vec3 bAt = {5, -3, 0}) {
        Load(BoardJson(
            {}, {ContentJson("a", {{0, 0}, {1, 0}}, {5, 0, 0}), ContentJson("b", {{0, 0}, {0, 1}}, bAt)}));
    }
};

TEST_F(BoardFlowTest, DropOverFreeCellsSnapsToTheAnchorCell) {
    LoadTwo();
    // Only the last point decides: column -0.3 + 1.5 = 1.2 and row 1.5 - 0.6 = 0.9 both round to
    // 1. The first point merely passes over the board.
    SendDrag("a", {{2, 0}, {-0.3f, 0.6f}});
    EXPECT_EQ(PositionOf("a"), (engine::Vec3{-0.5f, 0.5f, 0}));
    EXPECT_EQ(CoveredBy("a"), (Shape{{1, 1}, {2, 1}}));
}

// Covers both reasons for a refusal, the edge of the board and a cell taken by another content. In
// each case the content must get back its position and also its cells.
TEST_F(BoardFlowTest, DropThatDoesNotFitGoesBackToWhereTheDragBegan) {
    LoadTwo();
    SendDrag("a", {{-0.5f, 0.5f}});
    ASSERT_EQ(CoveredBy("a"), (Shape{{1, 1}, {2, 1}}));
    SendDrag("a", {{1.5f, 0.5f}});  // its second cell would be column 4
    EXPECT_EQ(PositionOf("a"), (engine::Vec3{-0.5f, 0.5f, 0}));
    EXPECT_EQ(CoveredBy("a"), (Shape{{1, 1}, {2, 1}}));

    SendDrag("b", {{0.5f, -0.5f}});
    ASSERT_EQ(CoveredBy("b"), (Shape{{2, 2}, {2, 3}}));
    SendDrag("b", {{0.5f, 1.5f}});  // its second cell would be a's (2, 1)
    EXPECT_EQ(PositionOf("b"), (engine::Vec3{0.5f, -0.5f, 0}));
    EXPECT_EQ(CoveredBy("b"), (Shape{{2, 2}, {2, 3}}));
    EXPECT_EQ(CoveredBy("a"), (Shape{{1, 1}, {2, 1}}));
}

TEST_F(BoardFlowTest, RefusedDropFromOffTheBoardReturnsThereWithDepthZero) {
    // A start depth of 4 shows that the return restores x and y only, and sets z to 0 as a
    // placement does.
    LoadTwo({5, -3, 4});
    SendDrag("b", {{9, 9}});
    EXPECT_EQ(PositionOf("b"), (engine::Vec3{5, -3, 0}));
    EXPECT_TRUE(CoveredBy("b").empty());
}

TEST_F(BoardFlowTest, DropOverItsOwnCellsOneColumnRightMovesIt) {
    LoadTwo();
    SendDrag("a", {{-1.5f, 1.5f}});
    ASSERT_EQ(CoveredBy("a"), (Shape{{0, 0}, {1, 0}}));
    // The target cells (1, 0) and (2, 0) overlap a's own cell (1, 0), which must not count as
    // taken.
    SendDrag("a", {{-0.5f, 1.5f}});
    EXPECT_EQ(CoveredBy("a"), (Shape{{1, 0}, {2, 0}}));
}

TEST_F(BoardFlowTest, ClickedCellMovesThePickedContentWhichStaysPicked) {
    LoadTwo();
    SendClick("a");
    SendCellClick(0, 0);
    EXPECT_EQ(PositionOf("a"), (engine::Vec3{-1.5f, 1.5f, 0}));
    EXPECT_EQ(CoveredBy("a"), (Shape{{0, 0}, {1, 0}}));
    EXPECT_TRUE(PickableOf("a").IsPicked());
    // The anchor cell (3, 3) is free, but the second cell would be column 4. The refusal must also
    // leave the pick as it was.
    SendCellClick(3, 3);  // does not fit: nothing happens
    EXPECT_EQ(CoveredBy("a"), (Shape{{0, 0}, {1, 0}}));
    EXPECT_EQ(picker->PickedContent(), &Content("a"));
}

// Clicking b while a is picked runs nested: b shows its marker and reports its pick, the picker
// unpicks a within that call, and only after a's event does it store b.
TEST_F(BoardFlowTest, PickingBUnpicksAInTheStatedOrder) {
    LoadTwo();
    std::vector<std::string> seen;
    // Heard at the end of A's unpick: B already shows its marker, and the picker has let A go.
    Content("a").Unpicked().Add([&](IGridContentBehaviour&) {
        seen.push_back(std::string("a unpicked; b marker ") + (MarkerShown("b") ? "on" : "off") +
                       "; picked " +
                       (picker->PickedContent() ? picker->PickedContent()->gameObject().name() : "none"));
    });
    SendClick("a");
    SendClick("b");
    EXPECT_EQ(seen, (std::vector<std::string>{"a unpicked; b marker on; picked none"}));
    EXPECT_FALSE(MarkerShown("a"));
    EXPECT_TRUE(MarkerShown("b"));
    EXPECT_FALSE(PickableOf("a").IsPicked());
    EXPECT_EQ(picker->PickedContent(), &Content("b"));
}

TEST_F(BoardFlowTest, ClickingThePickedContentAgainUnpicksIt) {
    LoadTwo();
    SendClick("a");
    SendClick("a");
    EXPECT_EQ(picker->PickedContent(), nullptr);
    // Cell (0, 0) is free and a would fit there, so a picker that still held a would move it.
    SendCellClick(0, 0);
    EXPECT_EQ(PositionOf("a"), (engine::Vec3{5, 0, 0})) << "with nothing picked a cell click does nothing";
    EXPECT_TRUE(CoveredBy("a").empty());
}

TEST_F(BoardFlowTest, DestroyedPickedContentIsNeverMoved) {
    LoadTwo();
    SendClick("a");
    scene().Destroy(loaded.Object("a"));
    run->Frame();
    EXPECT_EQ(picker->PickedContent(), nullptr);
    SendCellClick(0, 0);
    // b needs cells (0, 0) and (0, 1), so this drop fails if the cell click before it had placed
    // anything there.
    SendDrag("b", {{-1.5f, 1.5f}});
    EXPECT_EQ(CoveredBy("b"), (Shape{{0, 0}, {0, 1}})) << "cell (0, 0) was never taken by the dead content";
}

TEST_F(BoardFlowTest, SecondRegistrationOfAContentIsRefusedAndLogged) {
    // The added object registers a's content with the same pool a second time, so one of the two
    // registrations must be refused during Load.
    json doc = BoardJson({}, {ContentJson("a", {{0, 0}}, {5, 0, 0})});
    doc["objects"].push_back(
        {{"name", "Again"},
         {"components",
          {{{"type", "ExistingGridContentBehaviour"},
            {"fields", {{"_gridContent", "@aContent"}, {"_gridContentPool", "@pool"}}}}}}});
    Load(doc);
    EXPECT_TRUE(engine::Log::Contains("Cannot add a to pool", engine::LogLevel::Error));
    std::vector<std::string> heard;
    pool->ContentPicked().Add([&](IGridContentBehaviour& c) { heard.push_back(c.gameObject().name()); });
    SendClick("a");
    EXPECT_EQ(heard, (std::vector<std::string>{"a"})) << "still heard once";
}

TEST_F(BoardFlowTest, ReactivatedBoardObjectsHearEachDropOnce) {
    LoadTwo();
    engine::GameObject& board = *loaded.Object("board");
    board.SetActive(false);
    board.SetActive(true);
    int finished = 0;
    pool->DraggingFinished().Add([&](IGridContentBehaviour&) { ++finished; });
    SendDrag("a", {{-1.5f, 1.5f}});
    // The list of cells alone would not show a doubled subscription, because placing the same
    // content twice gives the same result.
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(CoveredBy("a"), (Shape{{0, 0}, {1, 0}}));
}

TEST_F(BoardFlowTest, ValidationFillsOnlyEmptyReferences) {
    json doc = BoardJson({});
    // The second pool gives the loose locator a reference that differs from the one validation
    // would find, so overwriting it would show.
    doc["objects"].push_back(
        {{"name", "SecondPool"}, {"components", {{{"type", "GridContentPool"}, {"id", "pool2"}}}}});
    doc["objects"].push_back({{"name", "Loose"},
                              {"components",
                               {{{"type", "GridContentLocator"},
                                 {"id", "loose"},
                                 {"fields", {{"_gridContentPool", "@pool2"}}}}}}});
    Load(doc);
    auto& locator = *loaded.Get<GridMap::Behaviours::GridContentLocator>("loose");
    locator.OnValidate();
    // The references are compared in their dumped form, with the fixture's fully wired locator as
    // the model for the two that were empty.
    const json fields = engine::DumpFields(locator);
    const json expected = engine::DumpFields(*loaded.Get<GridMap::Behaviours::GridContentLocator>("locator"));
    EXPECT_EQ(fields["_gridBehaviour"], expected["_gridBehaviour"]) << "filled with the scene's board";
    EXPECT_EQ(fields["_gridContentPicker"], expected["_gridContentPicker"]);
    EXPECT_NE(fields["_gridContentPool"], expected["_gridContentPool"]) << "a set reference stays";
}

}  // namespace
}  // namespace gridmap_testing
