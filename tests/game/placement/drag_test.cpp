// Dragging a figure with the pointer: it follows with the offset of the press, the snap points show
// exactly while it is dragged, and the release places it. The bar under a figure.
#include "engine/core/scene.h"
#include "engine/render/slider.h"
#include "engine/render/sprite_renderer.h"
#include "game/placement/hp_bar.h"
#include "tests/game/placement/placement_fixture.h"

namespace game {
namespace {

using placement_testing::PlacementTest;

class DragTest : public PlacementTest {};

TEST_F(DragTest, TheFigureFollowsThePointerWithItsOffsetAndSnapsOnRelease) {
    DraggablePlayers& a = Placed({-3, -2, 0});
    DraggablePlayers& b = Placed({-1, -2, 0});
    EXPECT_FALSE(marker->activeSelf());  // hidden from the first frame on

    // Pressed 0.2 above its feet, the figure keeps that offset to the pointer.
    run->PointerDown(Screen({-3, -1.8f, 0}));
    EXPECT_TRUE(a.IsDragged());
    run->PointerMove(Screen({-2, -1.3f, 0}));
    run->Frame();
    EXPECT_NEAR(At(a).x, -2, 0.02);
    EXPECT_NEAR(At(a).y, -1.5f, 0.02);
    EXPECT_TRUE(marker->activeSelf());

    // Let go 0.2 from b's point: they change places and the points hide again.
    run->PointerMove(Screen({-1.05f, -1.6f, 0}));
    run->Frame();
    run->PointerUp(Screen({-1.05f, -1.6f, 0}));
    EXPECT_FALSE(a.IsDragged());
    EXPECT_FALSE(marker->activeSelf());
    EXPECT_EQ(a.SnapPoint(), Point(2));
    EXPECT_EQ(b.SnapPoint(), Point(0));
    EXPECT_EQ(At(a), (engine::Vec3{-1, -2, 0}));
    EXPECT_EQ(At(b), (engine::Vec3{-3, -2, 0}));
}

TEST_F(DragTest, APressBeforeThePlacementDragsWithoutShowingThePoints) {
    DraggablePlayers& a = Figure({-3, -2, 0});
    run->Frame();
    run->PointerDown(Screen({-3, -1.8f, 0}));
    run->PointerMove(Screen({-2.5f, -1.8f, 0}));
    run->Frame();
    EXPECT_NEAR(At(a).x, -2.5f, 0.02);
    EXPECT_FALSE(marker->activeSelf());
    run->PointerUp(Screen({-2.5f, -1.8f, 0}));
    EXPECT_TRUE(a.SnapPoint());  // a figure without a point is placed on release
}

TEST_F(DragTest, TheBarShowsTheFiguresHealthAsMaximumAndValue) {
    engine::GameObject& bar = scene().CreateObject("HpBar");
    engine::GameObject& fillObject = scene().CreateObject("Fill", bar.ref());
    auto& fill = fillObject.AddComponent<engine::SpriteRenderer>();
    auto& slider = bar.AddComponent<engine::Slider>();
    slider.width = 1;
    slider._fill = &fill;
    DraggablePlayers& figure = Figure({-3, -2, 0});
    figure.healthPlayer = 100;
    auto& hp = bar.AddComponent<HpBar>();
    hp._sliderBar = &slider;
    hp._draggablePlayers = &figure;
    run->Frame();
    EXPECT_FLOAT_EQ(slider.maxValue, 100);
    EXPECT_FLOAT_EQ(slider.value, 100);
    EXPECT_FLOAT_EQ(fill.size.x, 1);

    // The slider keeps its value within its range and fills from the bar's left edge.
    slider.SetValue(25);
    EXPECT_FLOAT_EQ(fill.size.x, 0.25f);
    EXPECT_NEAR(fillObject.position().x, -0.5f + 0.125f, 1e-5);
    slider.SetValue(-5);
    EXPECT_FALSE(fill.enabled());  // an empty bar draws no fill at all
    slider.SetValue(500);
    EXPECT_FLOAT_EQ(slider.value, 100);
    EXPECT_TRUE(fill.enabled());
    slider.SetMaxValue(0);
    EXPECT_FLOAT_EQ(slider.Fraction(), 0);
}

}  // namespace
}  // namespace game
