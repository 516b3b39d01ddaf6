/*
 * Feeds pointer downs, moves and releases into a running scene and checks which bodies hear which
 * events, and in what order. Tests turn world points into screen pixels, send input through the
 * runner, then compare what each body's listener recorded. The fixture puts one figure in the
 * world before a test starts, and the derived fixture adds a zombie over it on a tap-first layer.
 * Hover and press are tracked apart: a body can keep a press after the pointer leaves it, while
 * another is entered.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/scene_loader.h"
#include "engine/physics/physics_system.h"
#include "engine/render/sprite_renderer.h"
#include "tests/engine/physics/physics_test_support.h"

namespace {
using namespace engine;
using Events = std::vector<std::string>;

// Sees what the physics lets through.
struct Behind : System {
    // One past the physics' own order, so this system is asked after it and counts only the
    // presses that no collider took.
    int PointerOrder() const override { return PhysicsSystem::kPointerOrder + 1; }
    bool HandlePointer(World&, const PointerInput& in) override {
        if (in.phase == PointerPhase::Down) ++downs;
        return false;
    }
    int downs = 0;
};

class PointerTest : public physics_testing::PhysicsTest {
  protected:
    PointerTest() : figure(Make("figure", {2, 1, 0})) {}
    Body figure;
};

TEST_F(PointerTest, PressAndReleaseInPlaceIsAClick) {
    const Vec2 at = Screen({2, 1, 0});
    run->PointerDown(at);
    run->PointerUp(at);
    // Presses() leaves the "Held" events out. A press gives one in its first frame as well, so
    // tests of holding use Count("Held") instead.
    EXPECT_EQ(figure.heard->Presses(), (Events{"Enter", "Down", "Up", "Click"}));
    EXPECT_EQ(figure.heard->pointer[1].world, (Vec3{2, 1, 0})) << "the press carries its world position";
}

TEST_F(PointerTest, SmallMovesStayAClickAndLargerOnesBeginADrag) {
    const Vec2 at = Screen({2, 1, 0});
    run->PointerDown(at);
    // The distance is measured along the diagonal: 5 by 5 pixels is about 7.1, under 8. The 9
    // pixels sideways further down are over it and begin a drag.
    run->PointerMove(at + Vec2{5, 5});  // under 8 pixels from the press
    run->PointerUp(at + Vec2{5, 5});
    EXPECT_EQ(figure.heard->Presses(), (Events{"Enter", "Down", "Up", "Click"}));

    figure.heard->events.clear();
    run->PointerDown(at);
    run->PointerMove(at + Vec2{9, 0});
    run->PointerMove(at + Vec2{60, 0});
    run->PointerMove(at + Vec2{200, 0});  // off the collider: the drag goes on
    run->PointerUp(at + Vec2{200, 0});
    // No Enter leads the list, because the pointer was still over the figure after the first
    // click. The move that crosses the threshold gives both BeginDrag and a first Drag, and each
    // later move gives one more. Up comes before EndDrag.
    EXPECT_EQ(figure.heard->Presses(),
              (Events{"Down", "BeginDrag", "Drag", "Exit", "Drag", "Drag", "Up", "EndDrag"}));

    figure.heard->events.clear();
    // The last release was off the collider, so this move enters it again and Enter comes before
    // the next Down.
    run->PointerMove(at);
    run->PointerDown(at);
    run->PointerMove(at + Vec2{20, 0});
    run->PointerUp(at);  // dragged back onto it: still no click
    EXPECT_EQ(figure.heard->Presses(), (Events{"Enter", "Down", "BeginDrag", "Drag", "Up", "EndDrag"}));
}

TEST_F(PointerTest, ReleaseElsewhereIsNoClick) {
    run->PointerDown(Screen({2, 1, 0}));
    run->PointerUp(Screen({-3, -2, 0}));  // no move event between: no drag either
    // The release moves the pointer too, so Exit comes first. Up still goes to the body that was
    // pressed, not to whatever lies at the release point.
    EXPECT_EQ(figure.heard->Presses(), (Events{"Enter", "Down", "Exit", "Up"}));
}

TEST_F(PointerTest, APressIsHeldEveryFrameUntilRelease) {
    const Vec2 at = Screen({2, 1, 0});
    run->PointerDown(at);
    run->Frames(5);
    EXPECT_EQ(figure.heard->Count("Held"), 6) << "the press frame and five more";
    run->PointerMove(at + Vec2{30, 0});
    // The move brings one more Held, so turning into a drag does not stop the holding.
    EXPECT_EQ(figure.heard->Count("Held"), 7);
    EXPECT_EQ(figure.heard->pointer.back().world, camera->ScreenToWorldPoint(at + Vec2{30, 0}, {1280, 720}));
    run->PointerUp(at);
    run->Frames(3);
    EXPECT_EQ(figure.heard->Count("Held"), 7);
}

TEST_F(PointerTest, EnterAndExitFollowThePointerPressedOrNot) {
    Body other = Make("other", {-2, 1, 0});
    run->PointerMove(Screen({0, 1, 0}));
    EXPECT_TRUE(figure.heard->events.empty());
    run->PointerMove(Screen({2.2f, 1, 0}));
    run->PointerMove(Screen({1.8f, 1.1f, 0}));  // moving within it: no new enter
    run->PointerMove(Screen({-2, 1, 0}));
    EXPECT_EQ(figure.heard->Presses(), (Events{"Enter", "Exit"}));
    EXPECT_EQ(other.heard->Presses(), (Events{"Enter"}));

    run->PointerDown(Screen({-2, 1, 0}));
    run->PointerMove(Screen({2, 1, 0}));
    EXPECT_EQ(figure.heard->Presses(), (Events{"Enter", "Exit", "Enter"}));
    // Hover is brought up to date before the drag begins, hence Exit ahead of BeginDrag. The press
    // still belongs to `other`, so figure gets an Enter but no drag events.
    EXPECT_EQ(other.heard->Presses(), (Events{"Enter", "Down", "Exit", "BeginDrag", "Drag"}));
}

TEST_F(PointerTest, SomethingMovingUnderAHeldPointerIsEntered) {
    run->PointerDown(Screen({0, 0, 0}));
    EXPECT_TRUE(figure.heard->events.empty());
    figure.object->SetPosition({0, 0, 0});
    // No pointer event is sent here: the frame itself looks again at what lies under the pointer.
    // The press began on empty space, so the figure is entered but gets no Down.
    run->Frame();
    EXPECT_EQ(figure.heard->Presses(), (Events{"Enter"}));
}

TEST_F(PointerTest, TheFrontMostColliderTakesThePress) {
    Body behind = Make("behind", {2, 1, 1});
    Body front = Make("front", {2.3f, 1, -1});
    // Smaller z is nearer here. At equal depth the body made later wins, so `front` does not even
    // get an Enter at x = 2, where both lie under the pointer.
    Body later = Make("same depth as front, made later", {1.7f, 1, -1});
    run->Click(Screen({2, 1, 0}));
    EXPECT_EQ(later.heard->Presses(), (Events{"Enter", "Down", "Up", "Click"}));
    EXPECT_TRUE(front.heard->events.empty());
    EXPECT_TRUE(behind.heard->events.empty());
    EXPECT_TRUE(figure.heard->events.empty());

    run->Click(Screen({2.4f, 1, 0}));  // past `later`, still on figure, behind and front
    EXPECT_EQ(front.heard->Count("Click"), 1) << "front is nearer than figure and behind";
    EXPECT_EQ(figure.heard->Count("Down"), 0);
}

TEST_F(PointerTest, ASpriteDrawnInFrontWinsOverDepth) {
    // A piece lying on a board cell: same spot, the cell nearer and newer, the piece drawn on top.
    figure.object->AddComponent<SpriteRenderer>().sortingOrder = 2;
    Body cell = Make("cell", {2, 1, -1});
    // Sorting order is compared before depth: 2 beats 1 although the cell's z of -1 is nearer.
    cell.object->AddComponent<SpriteRenderer>().sortingOrder = 1;
    run->Click(Screen({2, 1, 0}));
    EXPECT_EQ(figure.heard->Count("Click"), 1);
    EXPECT_EQ(cell.heard->Count("Down"), 0);
}

TEST_F(PointerTest, OnlyPressesOnAColliderAreTaken) {
    auto& behind = world().AddSystem<Behind>();
    run->Click(Screen({2, 1, 0}));
    EXPECT_EQ(behind.downs, 0) << "the collider took it";
    run->Click(Screen({-4, -3, 0}));
    EXPECT_EQ(behind.downs, 1) << "empty space lets it through";
}

TEST_F(PointerTest, ADisabledColliderHearsNothing) {
    auto& behind = world().AddSystem<Behind>();
    figure.collider->SetEnabled(false);
    run->PointerMove(Screen({2, 1, 0}));
    run->Click(Screen({2, 1, 0}));
    EXPECT_TRUE(figure.heard->events.empty());
    // With the collider off the press finds nothing to take it, so it reaches the system behind.
    EXPECT_EQ(behind.downs, 1);

    figure.collider->SetEnabled(true);
    run->Click(Screen({2, 1, 0}));
    EXPECT_EQ(figure.heard->Presses(), (Events{"Enter", "Down", "Up", "Click"}));
}

TEST_F(PointerTest, SwitchingTheColliderOffEndsItsPressAtOnce) {
    const Vec2 at = Screen({2, 1, 0});
    run->PointerDown(at);
    run->PointerMove(at + Vec2{20, 0});
    figure.collider->SetEnabled(false);
    run->Frames(3);
    run->PointerMove(at + Vec2{40, 0});
    figure.collider->SetEnabled(true);  // back, but the press is gone
    run->PointerUp(at);
    EXPECT_EQ(figure.heard->Presses(), (Events{"Enter", "Down", "BeginDrag", "Drag", "Enter"}))
        << "no up, drag end or click; only the pointer over it again";
    // One Held for the press frame and one for the move. The three frames with the collider off
    // add none.
    EXPECT_EQ(figure.heard->Count("Held"), 2);
    EXPECT_FALSE(world().GetSystem<PhysicsSystem>()->IsPressing());
}

TEST_F(PointerTest, AnInactiveObjectOrADisabledComponentHearsNothing) {
    // A second listener on the same object shows that the enabled state is checked for each
    // component: the first one still hears the click.
    auto& quiet = figure.object->AddComponent<physics_testing::Heard>();
    quiet.SetEnabled(false);
    run->Click(Screen({2, 1, 0}));
    EXPECT_EQ(figure.heard->Count("Click"), 1);
    EXPECT_TRUE(quiet.events.empty());

    figure.object->SetActive(false);
    run->Click(Screen({2, 1, 0}));
    figure.object->SetActive(true);
    EXPECT_EQ(figure.heard->Count("Click"), 1);
}

TEST_F(PointerTest, WithoutACameraNothingIsUnderThePointer) {
    camera->gameObject().SetActive(false);
    run->Click(Screen({2, 1, 0}));
    EXPECT_TRUE(figure.heard->events.empty());
}

TEST_F(PointerTest, OtherButtonsPressNothing) {
    run->PointerDown(Screen({2, 1, 0}), 1);
    run->PointerUp(Screen({2, 1, 0}), 1);
    // Only Down and Click are ruled out; hover events may still arrive with another button.
    EXPECT_EQ(figure.heard->Count("Down"), 0);
    EXPECT_EQ(figure.heard->Count("Click"), 0);
}

// A zombie (tap-first layer 8, drawn behind) standing on a figure (drawn in front, a bigger box).
class TapFirstTest : public PointerTest {
  protected:
    // Members are set in declaration order after the base class, so `figure` and `on_both` are
    // ready before the zombie is made.
    TapFirstTest() : zombie(Make("zombie", {2.2f, 1, 0})) {
        figure.object->AddComponent<SpriteRenderer>().sortingOrder = 12;
        // Two units wide about x = 2, the box covers x from 1 to 3. That leaves 1.3 on the figure
        // alone, while 2.2 lies on both bodies.
        figure.collider->size = {2, 2};
        zombie.object->AddComponent<SpriteRenderer>().sortingOrder = 5;
        zombie.object->SetLayer(8);
        physics().SetTapFirstLayers(LayerBit(8));
    }
    // The pointer is dereferenced without a check, so the world must already hold a PhysicsSystem.
    PhysicsSystem& physics() { return *world().GetSystem<PhysicsSystem>(); }
    const Vec2 on_both = Screen({2.2f, 1, 0});
    Body zombie;
};

TEST_F(TapFirstTest, ATapOnAZombieStandingOnAFigureHitsTheZombie) {
    // With an empty mask the usual front-most rule decides. This shows that the later result comes
    // from the mask and not from how the bodies are placed.
    physics().SetTapFirstLayers(0);
    run->Click(on_both);
    ASSERT_EQ(figure.heard->Count("Click"), 1) << "without the rule the figure in front takes it";
    figure.heard->events.clear();

    physics().SetTapFirstLayers(LayerBit(8));
    run->Click(on_both);
    run->PointerDown(on_both);
    run->PointerMove(on_both + Vec2{6, 0});  // a finger that wobbles, inside the threshold
    run->PointerUp(on_both + Vec2{6, 0});
    EXPECT_EQ(zombie.heard->Presses(), (Events{"Down", "Up", "Click", "Down", "Up", "Click"}))
        << "hover stays with the figure in front";
    EXPECT_EQ(figure.heard->Count("Down"), 0);
    EXPECT_EQ(figure.heard->Count("Click"), 0);

    run->Click(Screen({1.3f, 1, 0}));  // on the figure alone
    EXPECT_EQ(figure.heard->Count("Click"), 1);
}

TEST_F(TapFirstTest, APressThatBecomesADragPassesToTheFigureBeneath) {
    run->PointerDown(on_both);
    // Twenty pixels pass the threshold, so this one move ends the zombie's press with Up and gives
    // the figure Down, BeginDrag and Drag. The figure's Enter came earlier, with the press, since
    // hover ignores the tap-first rule.
    run->PointerMove(on_both + Vec2{20, 0});
    run->PointerMove(on_both + Vec2{60, 0});
    run->Frame();
    run->PointerUp(on_both + Vec2{60, 0});
    EXPECT_EQ(zombie.heard->Presses(), (Events{"Down", "Up"})) << "its tap, then no click";
    EXPECT_EQ(figure.heard->Presses(), (Events{"Enter", "Down", "BeginDrag", "Drag", "Exit", "Drag", "Up", "EndDrag"}));
    ASSERT_FALSE(figure.heard->pointer.empty());
    EXPECT_EQ(figure.heard->pointer.front().screen, on_both) << "the drag starts where the finger went down";
    EXPECT_GE(figure.heard->Count("Held"), 2) << "held from the hand-over on";
    EXPECT_FALSE(physics().IsPressing());
}

TEST_F(TapFirstTest, TheDragStillPassesWhenTheTapFelledTheZombie) {
    run->PointerDown(on_both);
    // This ends the zombie's press without an Up, but the figure beneath goes on waiting. The 30
    // pixel move then still hands it the drag.
    zombie.collider->SetEnabled(false);  // the tap killed it: its collider goes off
    run->Frames(2);
    run->PointerMove(on_both + Vec2{30, 0});
    run->PointerUp(on_both + Vec2{30, 0});
    EXPECT_EQ(zombie.heard->Presses(), (Events{"Down"}));
    EXPECT_EQ(figure.heard->Presses(), (Events{"Enter", "Down", "BeginDrag", "Drag", "Up", "EndDrag"}));
}

TEST_F(TapFirstTest, WithNothingBeneathTheZombieKeepsItsDragAndAReleaseEndsAWaitingHandOver) {
    // With the figure inactive the zombie is the only body under the pointer, so it gets the hover
    // as well as the press, and the drag has nowhere else to go.
    figure.object->SetActive(false);
    run->PointerDown(on_both);
    run->PointerMove(on_both + Vec2{30, 0});
    run->PointerUp(on_both + Vec2{30, 0});
    EXPECT_EQ(zombie.heard->Presses(), (Events{"Enter", "Down", "BeginDrag", "Drag", "Up", "EndDrag"}));
    figure.object->SetActive(true);

    // Released before moving: nothing waits for a drag any more.
    zombie.heard->events.clear();
    run->PointerDown(on_both);
    run->PointerUp(on_both);
    // Forty pixels would be enough to begin a drag if the release had left the hand-over waiting.
    run->PointerMove(on_both + Vec2{40, 0});
    run->Frame();
    EXPECT_EQ(figure.heard->Count("Down"), 0);
    EXPECT_EQ(zombie.heard->Count("Click"), 1);
}

TEST_F(TapFirstTest, TheSceneNamesTheTapFirstLayers) {
    // Clears the mask set by the fixture, so the bits checked below can only come from the loaded
    // scene.
    physics().SetTapFirstLayers(0);
    const auto doc = nlohmann::json::parse(
        R"({"objects": [{"components": [{"type": "PhysicsLayerSettings",
            "fields": {"tapFirstLayers": [8, 3, 40]}}]}]})");
    const SceneLoadResult r = SceneLoader::LoadJson(scene(), doc);
    // The layer outside the range does not fail the load: it is skipped with a warning, and the
    // two valid ones still take effect.
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(physics().TapFirstLayers(), LayerBit(8) | LayerBit(3));
    EXPECT_TRUE(Log::Contains("PhysicsLayerSettings: layers run from 0 to 31, not 40", LogLevel::Warning));
}

}  // namespace
