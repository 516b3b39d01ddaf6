// The snap rule: where a released or new figure goes, and who changes places with whom.
#include <ostream>
#include <string>

#include "tests/game/placement/placement_fixture.h"

namespace game {
namespace {

using placement_testing::PlacementTest;

class SnapRuleTest : public PlacementTest {};

TEST_F(SnapRuleTest, NewFiguresTakeTheNearestFreePointHoweverFarAndStayPutWhenAllAreTaken) {
    DraggablePlayers& a = Placed({-2.1f, -2, 0});
    EXPECT_EQ(a.SnapPoint(), Point(1));
    EXPECT_EQ(At(a), (engine::Vec3{-2, -2, 0}));
    // Nearest is taken: the next free one, however far (no range test for a figure without a point).
    DraggablePlayers& b = Placed({-2, -2, 0});
    EXPECT_EQ(b.SnapPoint(), Point(0));
    DraggablePlayers& c = Placed({40, 9, 0});
    EXPECT_EQ(c.SnapPoint(), Point(2));
    EXPECT_EQ(At(c), (engine::Vec3{-1, -2, 0}));
    DraggablePlayers& d = Placed({-2, -2, 0});
    EXPECT_FALSE(d.SnapPoint());
    EXPECT_EQ(At(d), (engine::Vec3{-2, -2, 0}));
    EXPECT_EQ(snap->Occupant(Point(1)), &a);
}

struct Drop {
    const char* what;
    engine::Vec3 drop;
    int pointA;        // the point a holds after the drop
    int pointB;        // the point b holds after the drop
    engine::Vec3 atA;  // where a stands
    engine::Vec3 atB;
};

void PrintTo(const Drop& d, std::ostream* os) {
    *os << d.what;
}

class DropTest : public PlacementTest, public ::testing::WithParamInterface<Drop> {};

// a stands on point 0 (x -3), b on point 2 (x -1); the range is the default 0.5.
TEST_P(DropTest, AFigureThatHoldsAPoint) {
    const Drop& c = GetParam();
    DraggablePlayers& a = Placed({-3, -2, 0});
    DraggablePlayers& b = Placed({-1, -2, 0});
    ASSERT_EQ(a.SnapPoint(), Point(0));
    ASSERT_EQ(b.SnapPoint(), Point(2));
    DropAt(a, c.drop);
    EXPECT_EQ(a.SnapPoint(), Point(static_cast<size_t>(c.pointA)));
    EXPECT_EQ(b.SnapPoint(), Point(static_cast<size_t>(c.pointB)));
    EXPECT_EQ(At(a), c.atA);
    EXPECT_EQ(At(b), c.atB);
    // The map agrees with the figures: each held point maps to its holder, a freed point to nobody.
    for (size_t i = 0; i < 3; ++i) {
        DraggablePlayers* expected = Point(i) == a.SnapPoint() ? &a : Point(i) == b.SnapPoint() ? &b : nullptr;
        EXPECT_EQ(snap->Occupant(Point(i)), expected) << "point " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    SnapRule, DropTest,
    ::testing::Values(
        Drop{"a tie between points 0 and 1 goes to the earlier", {-2.5f, -2, 0}, 0, 2, {-3, -2, 0}, {-1, -2, 0}},
        Drop{"0.4 from b's point: the two change places", {-1, -1.6f, 0}, 2, 0, {-1, -2, 0}, {-3, -2, 0}},
        Drop{"0.6 from the nearest point: a stays there, keeping its point", {-2, -1.4f, 0}, 0, 2, {-2, -1.4f, 0},
             {-1, -2, 0}},
        Drop{"released where it stands: nothing changes", {-3, -2, 0}, 0, 2, {-3, -2, 0}, {-1, -2, 0}},
        Drop{"0.3 from the free point: a moves there and frees its old one", {-2.3f, -2, 0}, 1, 2, {-2, -2, 0},
             {-1, -2, 0}}),
    [](const ::testing::TestParamInfo<Drop>& param) { return "Case" + std::to_string(param.index); });

TEST_F(SnapRuleTest, APointWhoseFigureIsGoneCountsAsFree) {
    DraggablePlayers& a = Placed({-3, -2, 0});
    DraggablePlayers& b = Placed({-2, -2, 0});
    scene().Destroy(b.object());  // b falls; the controller is not told
    run->Frame();
    ASSERT_EQ(snap->Registered().size(), 2u);
    // A new figure may take the fallen one's point...
    DraggablePlayers& c = Placed({-2.1f, -2, 0});
    EXPECT_EQ(c.SnapPoint(), Point(1));
    // ...and a drop next to a point whose holder is gone moves there instead of swapping with nothing.
    DraggablePlayers& d = Placed({-1, -2, 0});
    scene().Destroy(d.object());
    run->Frame();
    DropAt(a, {-1.2f, -2, 0});
    EXPECT_EQ(a.SnapPoint(), Point(2));
    EXPECT_EQ(At(a), (engine::Vec3{-1, -2, 0}));
    EXPECT_EQ(snap->Occupant(Point(0)), nullptr);
    EXPECT_EQ(snap->Occupant(Point(1)), &c);
}

TEST_F(SnapRuleTest, AFigurePlacedAgainAfterActivationKeepsItsPlaceAndADisabledControllerLetsGo) {
    DraggablePlayers& a = Placed({-3, -2, 0});
    // Every activation places the figure again: standing on its own point it stays.
    a.gameObject().SetActive(false);
    a.gameObject().SetActive(true);
    run->Seconds(0.12);
    EXPECT_EQ(a.SnapPoint(), Point(0));
    snap->gameObject().SetActive(false);  // the controller lets go of its figures
    DropAt(a, {-1.1f, -2, 0});
    EXPECT_EQ(a.SnapPoint(), Point(0));
    EXPECT_EQ(At(a), (engine::Vec3{-1.1f, -2, 0}));
}

// A return asks for the line as it was left: character 7 on point 2, character 3 on point 0.
class ExpectedLineTest : public PlacementTest {
  protected:
    DraggablePlayers& PlacedAs(int32_t character, engine::Vec3 at) {
        DraggablePlayers& f = Figure(at);
        f.characterNumber = character;
        run->Seconds(0.12);
        return f;
    }
};

TEST_F(ExpectedLineTest, ListedFiguresGoToTheirPointsAndOthersPassOverThoseWhileAnotherIsFree) {
    snap->ExpectLine({{2, 7}, {0, 3}});
    DraggablePlayers& seven = PlacedAs(7, {-3, -2, 0});  // standing on point 0, which is kept for 3
    EXPECT_EQ(seven.SnapPoint(), Point(2));
    EXPECT_EQ(At(seven), (engine::Vec3{-1, -2, 0}));
    DraggablePlayers& other = PlacedAs(5, {-3, -2, 0});  // not listed: point 0 is still kept for 3
    EXPECT_EQ(other.SnapPoint(), Point(1));
    DraggablePlayers& three = PlacedAs(3, {-1, -2, 0});
    EXPECT_EQ(three.SnapPoint(), Point(0));
    EXPECT_EQ(snap->Line(), (LineOrder{3, {{0, 3}, {1, 5}, {2, 7}}}));

    // The promises are used up: a drop changes places as ever, and the line follows.
    DropAt(three, {-1.1f, -2, 0});
    EXPECT_EQ(snap->Line(), (LineOrder{3, {{0, 7}, {1, 5}, {2, 3}}}));
}

TEST_F(ExpectedLineTest, AKeptPointGoesToAnotherFigureOnlyWhenNothingElseIsFree) {
    snap->ExpectLine({{1, 3}});
    DraggablePlayers& a = PlacedAs(8, {-2, -2, 0});
    DraggablePlayers& b = PlacedAs(9, {-2, -2, 0});
    EXPECT_EQ(a.SnapPoint(), Point(0));
    EXPECT_EQ(b.SnapPoint(), Point(2));
    DraggablePlayers& c = PlacedAs(10, {-2, -2, 0});
    EXPECT_EQ(c.SnapPoint(), Point(1)) << "nothing else was free";
    DraggablePlayers& three = PlacedAs(3, {-2, -2, 0});
    EXPECT_FALSE(three.SnapPoint()) << "its point was taken: it waits like any new figure";
    EXPECT_EQ(snap->Line(), (LineOrder{3, {{0, 8}, {1, 10}, {2, 9}}}));
}

TEST_F(ExpectedLineTest, TheLineListsOnlyLivingFiguresThatKnowTheirCharacter) {
    DraggablePlayers& a = PlacedAs(4, {-3, -2, 0});
    PlacedAs(-1, {-2, -2, 0});
    DraggablePlayers& c = PlacedAs(6, {-1, -2, 0});
    EXPECT_EQ(snap->Line(), (LineOrder{3, {{0, 4}, {2, 6}}}));
    scene().Destroy(c.gameObject().ref());
    run->Frame();
    EXPECT_EQ(snap->Line(), (LineOrder{3, {{0, 4}}}));
    EXPECT_EQ(a.SnapPoint(), Point(0));
}

}  // namespace
}  // namespace game
