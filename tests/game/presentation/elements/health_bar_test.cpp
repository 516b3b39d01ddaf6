/*
 * Builds health bars from small inline UI documents and checks how they are sized, coloured,
 * filled and drawn. Tests get a bar through one helper, write its value, then read the scale of
 * the foreground part, which is how the fill is shown. Style and scale can be read as soon as the
 * document is loaded, while layout, world bounds and draw commands need a layout pass or a frame
 * first. The last two tests swap the content folder, one to give two copied objects their own bars
 * and one to leave the bar without its template.
 */
#include "game/presentation/health_bar.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <fstream>

#include "engine/system/content.h"
#include "engine/system/log.h"
#include "engine/ui/ui_asset.h"
#include "engine/ui/ui_document.h"
#include "engine/ui/ui_system.h"
#include "game/presentation/register_presentation.h"
#include "tests/support/engine_test.h"

namespace {
using namespace engine;
using namespace engine::ui;
using HudElement::HealthBar;

class HealthBarTest : public testing_support::EngineTest {
  protected:
    // Registration comes before any document is parsed, since the tests name the bar by its type
    // in the markup.
    HealthBarTest() { game::RegisterPresentationTypes(); }

    // A document holding one bar declared with `attributes`.
    HealthBar& Bar(const std::string& attributes = "") {
        // Each call makes another object with its own document, so a test can hold several bars
        // side by side.
        GameObject& o = scene().CreateObject("HUD");
        auto& doc = o.AddComponent<UIDocument>();
        auto asset = UIAsset::FromString("<UI><HudElement.HealthBar name=\"HPBar\" " + attributes + "/></UI>",
                                         "bar-test.xml");
        doc.LoadAsset(*asset);
        auto* bar = doc.rootVisualElement()->Q<HealthBar>();
        // An ASSERT cannot be used here: it returns nothing, and this function returns a
        // reference.
        EXPECT_NE(bar, nullptr);
        return *bar;
    }
    // The drawn fill, apart from the stored value: x shrinks for a horizontal bar and y for a
    // vertical one.
    static Vec2 Scale(HealthBar& bar) { return bar.hpforeground->style().scale; }
};

TEST_F(HealthBarTest, WithoutAttributesItIs300By50FullAndHorizontal) {
    HealthBar& bar = Bar();
    EXPECT_EQ(bar.typeName(), "HudElement.HealthBar");
    EXPECT_EQ(bar.width, 300);
    EXPECT_EQ(bar.height, 50);
    EXPECT_EQ(bar.fillType, HealthBar::FillType::Horizontal);
    EXPECT_FLOAT_EQ(bar.value(), 1);
    EXPECT_EQ(Scale(bar), (Vec2{1, 1}));

    // The template is its only child, with the three parts found by name.
    ASSERT_EQ(bar.childCount(), 1u);
    // The parts are checked first because the lines below dereference them.
    ASSERT_TRUE(bar.hpparent && bar.hpbackgraund && bar.hpforeground);
    EXPECT_EQ(bar.hpparent->name, "healthbar");
    EXPECT_EQ(bar.hpbackgraund->name, "backgraund");
    EXPECT_EQ(bar.hpforeground->name, "foregraund");
    EXPECT_TRUE(bar.ElementAt(0)->IsAncestorOf(*bar.hpforeground));

    // Sizes in layout() exist only after this pass; until then only the declared styles could be
    // compared.
    UISystem::UpdateLayout(world());
    EXPECT_FLOAT_EQ(bar.layout().w, 300);
    EXPECT_FLOAT_EQ(bar.layout().h, 50);
    EXPECT_FLOAT_EQ(bar.hpparent->layout().w, 300);
    EXPECT_FLOAT_EQ(bar.hpparent->layout().h, 50);
}

TEST_F(HealthBarTest, AttributesSetSizeValueAndFill) {
    HealthBar& bar = Bar("width=\"120\" height=\"14\" value=\"0.5\" fill-type=\"Vertical\"");
    EXPECT_EQ(bar.width, 120);
    EXPECT_EQ(bar.height, 14);
    EXPECT_EQ(bar.fillType, HealthBar::FillType::Vertical);
    EXPECT_FLOAT_EQ(bar.value(), 0.5f);
    // A vertical fill of 0.5 scales y alone, so the pair is {1, 0.5}; a horizontal one would give
    // {0.5, 1}.
    EXPECT_EQ(Scale(bar), (Vec2{1, 0.5f}));
    EXPECT_EQ(bar.style().width, Length::Px(120));
    EXPECT_EQ(bar.hpparent->style().height, Length::Px(14));
}

// The line's own figures show their health in their own colours; a colour that does not parse keeps the
// template's, with a warning.
TEST_F(HealthBarTest, FillAndBackColoursPaintThePartsAndABadOneKeepsTheTemplates) {
    // The template's own colours are read from a bar without attributes, so restyling the template
    // does not break this test.
    const Color templateFill = Bar().hpforeground->style().backgroundColor;
    const Color templateBack = Bar().hpbackgraund->style().backgroundColor;
    HealthBar& green = Bar("fill-color=\"#62c85a\" back-color=\"#1d3a1f\"");
    Color fill, back;
    ASSERT_TRUE(ParseColor("#62c85a", fill));
    ASSERT_TRUE(ParseColor("#1d3a1f", back));
    EXPECT_EQ(green.hpforeground->style().backgroundColor, fill);
    EXPECT_EQ(green.hpbackgraund->style().backgroundColor, back);
    // If the template already had this colour, the checks above would pass without the attribute
    // doing anything.
    EXPECT_NE(fill, templateFill);

    // Capture starts before the bad bar is built, because the warning is logged during that build.
    Log::StartCapture();
    HealthBar& bad = Bar("fill-color=\"greenish\"");
    EXPECT_EQ(bad.hpforeground->style().backgroundColor, templateFill);
    EXPECT_EQ(bad.hpbackgraund->style().backgroundColor, templateBack);
    EXPECT_TRUE(Log::Contains("HudElement.HealthBar: fill-color \"greenish\" is not a colour", LogLevel::Warning));
    Log::StopCapture();
}

TEST_F(HealthBarTest, ValuesAreClampedWhenDrawnAndRead) {
    struct Case {
        float written, drawn;
    };
    // Not a number (an infinite health over itself) is an empty bar.
    const float inf = std::numeric_limits<float>::infinity();
    // Not-a-number compares false with everything, so range checks alone do not place it. Here it
    // is written once after 1, where the fill must visibly drop to 0, and once after minus
    // infinity, where it is already 0.
    const Case cases[] = {{1.5f, 1}, {-0.2f, 0}, {0.25f, 0.25f}, {0, 0},   {1, 1},
                          {std::nanf(""), 0}, {inf, 1}, {0.5f, 0.5f}, {-inf, 0}, {std::nanf(""), 0}};
    HealthBar& bar = Bar("value=\"0.6\"");
    for (const Case& c : cases) {
        bar.value(c.written);
        EXPECT_FLOAT_EQ(Scale(bar).x, c.drawn) << c.written;
        EXPECT_FLOAT_EQ(Scale(bar).y, 1) << c.written;
        EXPECT_FLOAT_EQ(bar.value(), c.drawn) << c.written;
        // Writing 1.5 leaves 1 in the field, not 1.5 with a clamp on reading.
        EXPECT_FLOAT_EQ(bar.m_value, c.drawn) << "the clamped number is stored back";
    }
    bar.value(0.5f);
    // This way round the setter's clamp, the bad number reaches the redraw itself. The 0.5 drawn
    // before shows that the 0 comes from FillHealth.
    bar.SetValueWithoutNotify(std::nanf(""));
    bar.FillHealth();
    EXPECT_FLOAT_EQ(Scale(bar).x, 0);
    EXPECT_FLOAT_EQ(bar.value(), 0);
}

TEST_F(HealthBarTest, TheSameValueWrittenTwiceRedrawsOnce) {
    HealthBar& bar = Bar();
    bar.value(0.5f);
    ASSERT_FLOAT_EQ(Scale(bar).x, 0.5f);
    bar.hpforeground->style().scale = {0.9f, 1};  // a redraw would put it back
    // The value equals the stored one, so the setter leaves the 0.9 planted above alone; 0.4
    // differs and replaces it.
    bar.value(0.5f);
    EXPECT_FLOAT_EQ(Scale(bar).x, 0.9f);
    bar.value(0.4f);
    EXPECT_FLOAT_EQ(Scale(bar).x, 0.4f);
}

TEST_F(HealthBarTest, VerticalFillAtAQuarterKeepsTheWidth) {
    HealthBar& bar = Bar("width=\"20\" height=\"100\" fill-type=\"Vertical\"");
    bar.value(0.25f);
    EXPECT_EQ(Scale(bar), (Vec2{1, 0.25f}));
    // World bounds need a laid-out frame.
    run->Frame();
    // Inside the frame's 2 px border the foreground is 16 x 96; a quarter of it stays, at the bottom.
    const Rect fg = bar.hpforeground->worldBound();
    const Rect back = bar.hpbackgraund->worldBound();
    EXPECT_FLOAT_EQ(fg.w, back.w);
    // The bounds include the scale: 96 px of background times 0.25 gives a foreground 24 px high.
    EXPECT_FLOAT_EQ(fg.h, back.h * 0.25f);
    EXPECT_FLOAT_EQ(fg.y + fg.h, back.y + back.h);
}

TEST_F(HealthBarTest, SetValueWithoutNotifyWaitsForTheNextRedraw) {
    HealthBar& bar = Bar();
    bar.SetValueWithoutNotify(0.5f);
    // The drawing still shows the full bar although the value already reads 0.5.
    EXPECT_EQ(Scale(bar), (Vec2{1, 1}));
    EXPECT_FLOAT_EQ(bar.value(), 0.5f);
    bar.SetValueWithoutNotify(3);
    EXPECT_FLOAT_EQ(bar.m_value, 3) << "stored as given";
    // Back in range before the redraw, so that 0.5 is expected and not a clamped 3.
    bar.SetValueWithoutNotify(0.5f);
    bar.FillHealth();
    EXPECT_EQ(Scale(bar), (Vec2{0.5f, 1}));
}

TEST_F(HealthBarTest, SizeIsFixedOnceBuiltAndTheDrawingShowsTheValue) {
    HealthBar& bar = Bar("width=\"200\" height=\"20\" style=\"position: absolute; left: 100px; top: 50px\"");
    // The field is read when the bar is built; changing it later must leave the laid-out width at
    // 200.
    bar.width = 500;
    bar.value(0.5f);
    run->Frame();
    EXPECT_FLOAT_EQ(bar.layout().w, 200);
    // Frame, background and foreground are three rectangles; the foreground is half as wide and
    // starts at the left edge.
    std::vector<Rect> rects;
    // Commands come in paint order, so index 0 is the frame, 1 the background and 2 the
    // foreground.
    for (const auto& c : world().LastDrawList().commands)
        if (c.kind == DrawCommand::Kind::Rect) rects.push_back(c.dst);
    ASSERT_EQ(rects.size(), 3u);
    EXPECT_FLOAT_EQ(rects[0].w, 200);
    EXPECT_FLOAT_EQ(rects[2].x, rects[1].x);
    // With 2 px of border on each side the background is 196 px wide, so the foreground is 98.
    EXPECT_FLOAT_EQ(rects[2].w, rects[1].w / 2);
}

TEST_F(HealthBarTest, EachZombieCopiesItsOwnBarDocument) {
    // A content folder of the test's own, with the game's bar template and a one-bar document.
    const auto dir =
        std::filesystem::temp_directory_path() / ("holdline-bar-copy-" + std::to_string(::getpid()));
    // The process id in the folder name keeps test processes running at the same time out of each
    // other's files.
    std::filesystem::create_directories(dir / "ui" / "resources");
    // The template is copied while Content still points at the game's folder; after SetDir below,
    // Dir() would no longer lead to it.
    std::filesystem::copy_file(Content::Dir() / "ui" / "resources" / "HealthBar.xml",
                               dir / "ui" / "resources" / "HealthBar.xml",
                               std::filesystem::copy_options::overwrite_existing);
    // The temporary stream closes at the end of this statement, so the file is complete before a
    // document loads it.
    std::ofstream(dir / "ui" / "bar.xml") << "<UI><HudElement.HealthBar width=\"60\" height=\"8\"/></UI>";
    Content::SetDir(dir);

    GameObject& tmpl = scene().CreateTemplate("ZombieHud");
    tmpl.AddComponent<UIDocument>().source = "bar.xml";
    ObjectRef a = scene().Instantiate(tmpl.ref());
    ObjectRef b = scene().Instantiate(tmpl.ref());
    auto* bar_a = a->GetComponent<UIDocument>()->rootVisualElement()->Q<HealthBar>();
    auto* bar_b = b->GetComponent<UIDocument>()->rootVisualElement()->Q<HealthBar>();
    ASSERT_TRUE(bar_a && bar_b);
    EXPECT_NE(bar_a, bar_b);
    EXPECT_FLOAT_EQ(bar_a->value(), 1);
    bar_a->value(0.3f);
    EXPECT_FLOAT_EQ(bar_b->value(), 1);
    // The second bar's drawing is checked as well as its value, since a shared element tree would
    // show the first bar's 0.3 here.
    EXPECT_FLOAT_EQ(bar_b->hpforeground->style().scale.x, 1);
    std::filesystem::remove_all(dir);
}

TEST_F(HealthBarTest, WithoutItsTemplateTheBarDrawsNothingAndDoesNotFail) {
    // A content folder without the template: the bar keeps its value but has no parts.
    Content::SetDir(std::filesystem::temp_directory_path() / "holdline-no-such-content");
    HealthBar& bar = Bar("value=\"0.5\"");
    EXPECT_FALSE(bar.hpforeground);
    // Both the setter and the explicit redraw have to cope with a missing foreground.
    bar.value(0.2f);
    bar.FillHealth();
    EXPECT_FLOAT_EQ(bar.value(), 0.2f);
    EXPECT_TRUE(Log::Contains("UI template not found: ui/resources/HealthBar.xml", LogLevel::Error));
}

}  // namespace
