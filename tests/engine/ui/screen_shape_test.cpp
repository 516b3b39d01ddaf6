// The view at any screen shape, documents inside the safe-area insets, the narrow view's smaller
// panel, and documents switching between their default and phone layouts.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/view_shape.h"
#include "engine/ui/text_element.h"
#include "tests/engine/ui/ui_fixture.h"

namespace {
using namespace engine;
using namespace engine::ui;
using ui_testing::ExpectRect;
using ui_testing::UITest;

TEST(ViewShape, TheViewIs720HighAndAsWideAsTheScreenFromFourThirdsToTwentyOneNinths) {
    struct Case {
        Vec2 screen, view;
        float points_per_view_pixel;
    };
    const Case cases[] = {
        {{1280, 720}, {1280, 720}, 1},            // the reference
        {{2560, 1440}, {1280, 720}, 2},           // the same shape, twice as large
        {{844, 390}, {1558, 720}, 390.0f / 720},  // 19.5:9
        {{740, 360}, {1480, 720}, 0.5f},          // 18.5:9
        {{800, 360}, {1600, 720}, 0.5f},          // 20:9
        {{1680, 720}, {1680, 720}, 1},            // 21:9
        {{1024, 768}, {960, 720}, 768.0f / 720},  // 4:3
        {{2000, 720}, {1680, 720}, 1},            // wider than 21:9: bars at the sides
        {{1000, 1000}, {960, 720}, 1000.0f / 960},  // narrower than 4:3: bars above and below
        {{0, 0}, {1280, 720}, 1},                 // no screen yet
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.screen.x) + "x" + std::to_string(c.screen.y));
        const Vec2 view = ViewForScreen(c.screen);
        EXPECT_EQ(view, c.view);
        EXPECT_NEAR(PointsPerViewPixel(c.screen, view), c.points_per_view_pixel, 1e-4);
    }
}

TEST(ViewShape, InsetsAreViewPixelsAndTheBarsTakeTheirShare) {
    // 844 x 390 with a notch of 47 points at the left and 34 at the bottom: no bars, the view is 1558.
    const Insets phone = ViewInsets({844, 390}, {1558, 720}, {0, 0, 34, 47});
    EXPECT_NEAR(phone.left, 47 * 720.0f / 390, 0.5f);
    EXPECT_NEAR(phone.bottom, 34 * 720.0f / 390, 0.5f);
    EXPECT_EQ(phone.right, 0);
    // 2000 x 720 shows a 1680 view with bars of 160 at each side: an inset of 100 lies in the bar.
    const Insets wide = ViewInsets({2000, 720}, {1680, 720}, {0, 200, 0, 100});
    EXPECT_EQ(wide.left, 0);
    EXPECT_FLOAT_EQ(wide.right, 40);
}

constexpr const char* kHud = R"(<UI>
  <Style>
    #Gems { position: absolute; right: 20px; top: 10px; width: 200px; height: 50px; font-size: 14px; }
    #Big { width: 100px; height: 30px; }
  </Style>
  <Style layout="phone">
    #Gems { right: 30px; width: 300px; height: 80px; font-size: 24px; }
    #Big { height: 80px; }
  </Style>
  <Label name="Gems" text="12" style="top: 12px"/>
  <Button name="Big" text="x10" style="margin: 4px"/>
  <VisualElement name="Plain" style="width: 10px; height: 10px"/>
</UI>)";

class ScreenShapeTest : public UITest {};

TEST_F(ScreenShapeTest, AWiderViewAnchorsRightEdgedElementsToTheRightEdge) {
    VisualElement& root = *Document(kHud).rootVisualElement();
    for (const Vec2 view : {Vec2{1280, 720}, Vec2{1680, 720}, Vec2{1558, 720}}) {
        run->backend().SetScreenSize(view);
        Layout();
        ExpectRect(root.Q("Gems")->worldBound(), {view.x - 20 - 200, 12, 200, 50});
    }
}

TEST_F(ScreenShapeTest, AViewNarrowerThanTheReferenceDrawsTheReferenceWidthSmaller) {
    VisualElement& root = *Document(kHud).rootVisualElement();
    run->backend().SetScreenSize({960, 720});  // 4:3
    Layout();
    // Laid out 1280 x 960 and drawn at 3/4: the right edge is the view's.
    ExpectRect(root.layout(), {0, 0, 1280, 960});
    ExpectRect(root.Q("Gems")->worldBound(), {(1280 - 220) * 0.75f, 9, 150, 37.5f});
    EXPECT_EQ(UISystem::PickAt(world(), {50 * 0.75f, 20 * 0.75f}), root.Q("Big"));  // (4, 4) 100 x 30 as laid out
}

TEST_F(ScreenShapeTest, ADocumentOnTheSafeAreaKeepsOutOfTheInsetsAndOthersCoverThem) {
    UIDocument& hud = Document(kHud);
    hud.safeArea = true;
    UIDocument& shade = Document(R"(<UI><VisualElement name="Shade" style="flex-grow: 1"/></UI>)");
    run->backend().SetScreenPoints({844, 390}, {0, 0, 20, 39});  // 72 view pixels at the left
    Layout();
    const Rect gems = hud.rootVisualElement()->Q("Gems")->worldBound();
    EXPECT_NEAR(gems.x + gems.w, 1558 - 30, 0.01f);  // the right has no inset (phone layout: 30 from it)
    EXPECT_NEAR(hud.rootVisualElement()->Q("Big")->worldBound().x, 72 + 4, 0.2f);
    EXPECT_NEAR(hud.rootVisualElement()->worldBound().h, 720 - 20 * 720.0f / 390, 0.2f);
    ExpectRect(shade.rootVisualElement()->Q("Shade")->worldBound(), {0, 0, 1558, 720});
}

TEST_F(ScreenShapeTest, ASmallScreenShowsThePhoneLayoutAndALargeOneTheDefaultAgain) {
    UIDocument& doc = Document(kHud);
    VisualElement& root = *doc.rootVisualElement();
    VisualElement& gems = *root.Q("Gems");
    VisualElement& big = *root.Q("Big");
    // What the game writes while playing, which no layout rule names, stays through the switches.
    gems.style().color = Color{1, 0, 0, 1};
    big.style().visibility = Visibility::Hidden;

    struct Case {
        Vec2 points;
        const char* layout;
        float gems_width, gems_font, gems_top, big_height, big_width;
    };
    const Case cases[] = {
        {{1280, 720}, "", 200, 14, 12, 30, 100},
        {{844, 390}, "phone", 300, 24, 12, 80, 100},  // top: the inline style, no phone rule
        {{740, 360}, "phone", 300, 24, 12, 80, 100},
        {{1680, 720}, "", 200, 14, 12, 30, 100},
        {{960, 530}, "phone", 300, 24, 12, 80, 100},  // a small desktop window
        {{1920, 1080}, "", 200, 14, 12, 30, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.points.x) + "x" + std::to_string(c.points.y));
        run->backend().SetScreenPoints(c.points);
        Layout();
        EXPECT_EQ(doc.layout(), c.layout);
        EXPECT_FLOAT_EQ(gems.layout().w, c.gems_width);
        EXPECT_FLOAT_EQ(gems.style().fontSize, c.gems_font);
        EXPECT_FLOAT_EQ(gems.layout().y, c.gems_top);
        EXPECT_FLOAT_EQ(big.layout().h, c.big_height);
        EXPECT_FLOAT_EQ(big.layout().w, c.big_width);
        EXPECT_FLOAT_EQ(big.style().margin.left, 4);
        EXPECT_EQ(gems.style().color, (Color{1, 0, 0, 1}));
        EXPECT_EQ(big.style().visibility, Visibility::Hidden);
        EXPECT_EQ(root.Q("Plain")->layouts(), nullptr);  // no rule for it: nothing kept
    }
}

// A document built while the phone layout shows gets it too, and a rebuilt tree starts afresh.
TEST_F(ScreenShapeTest, ADocumentBuiltOnAPhoneShowsThePhoneLayoutFromItsFirstFrame) {
    run->backend().SetScreenPoints({844, 390});
    Layout();
    UIDocument& doc = Document(kHud);
    Layout();
    EXPECT_FLOAT_EQ(doc.rootVisualElement()->Q("Big")->layout().h, 80);
    auto asset = UIAsset::FromString(kHud, "again.xml");
    ASSERT_TRUE(asset);
    doc.LoadAsset(*asset);
    EXPECT_EQ(doc.layout(), "");
    Layout();
    EXPECT_FLOAT_EQ(doc.rootVisualElement()->Q("Big")->layout().h, 80);
}

}  // namespace

namespace {

// A hostile file naming many layouts makes no more than LayoutVariants::kMaxLayouts sheets.
TEST_F(ScreenShapeTest, ADocumentKeepsAtMostEightLayoutsAndSaysWhatItLeftOut) {
    std::string xml = "<UI>";
    for (int i = 0; i < 12; ++i)
        xml += "<Style layout=\"l" + std::to_string(i) + "\"> #Big { height: " + std::to_string(40 + i) +
               "px; } </Style>";
    xml += R"(<Button name="Big" text="x" style="width: 100px; height: 30px"/></UI>)";
    UIDocument& doc = Document(xml);
    VisualElement& big = *doc.rootVisualElement()->Q("Big");
    EXPECT_TRUE(ui_testing::LogHas("the rules of layout 'l8' are left out", LogLevel::Warning));
    doc.UseLayout("l7");
    EXPECT_FLOAT_EQ(big.style().height.value, 47);
    doc.UseLayout("l9");
    EXPECT_FLOAT_EQ(big.style().height.value, 30);
}

}  // namespace
