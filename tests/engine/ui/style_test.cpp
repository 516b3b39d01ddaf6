/*
 * Checks how style text turns into values, first on a bare Style and then on elements. The
 * declaration tests pass a string to ApplyDeclarations and look at the fields it fills, its bool
 * result and the problem text it collects. The sheet tests give rules to Parse, then call ApplyTo
 * on hand-built elements and read their style(). Type, name and classes are set before ApplyTo,
 * since selectors match on them.
 */
#include <gtest/gtest.h>

#include "engine/ui/style.h"
#include "engine/ui/style_sheet.h"
#include "engine/ui/visual_element.h"

namespace {
using namespace engine;
using namespace engine::ui;

TEST(UIStyle, DeclarationsSetTheirFields) {
    Style s;
    ASSERT_TRUE(ApplyDeclarations(
        "display: none; visibility: hidden; width: 20px; height: 50%; flex-direction: row;"
        "margin: 1px 2px; padding: 4px; border-width: 1px 2px 3px 4px; border-left-color: #ff0000;"
        "background-color: rgba(0, 128, 255, 0.5); color: #fff; font-size: 24px; translate: 10px -5px;"
        "scale: 0.25 1; transform-origin: left center; transition-duration: 500ms; position: absolute;"
        "right: 10px; justify-content: space-between; align-items: center; flex-grow: 2;"
        "background-image: url(\"ui/panel\"); text-align: right; text-overflow: shrink",
        s));
    EXPECT_EQ(s.display, Display::None);
    EXPECT_EQ(s.visibility, Visibility::Hidden);
    EXPECT_EQ(s.width, Length::Px(20));
    EXPECT_EQ(s.height, Length::Percent(50));
    EXPECT_EQ(s.flexDirection, FlexDirection::Row);
    // Two values expand as in CSS: 1px 2px gives 1, 2, 1, 2, and the single 4px of padding fills
    // all four sides.
    EXPECT_EQ(s.margin, (Sides<float>{1, 2, 1, 2}));
    EXPECT_EQ(s.padding, (Sides<float>{4, 4, 4, 4}));
    EXPECT_EQ(s.borderWidth, (Sides<float>{1, 2, 3, 4}));
    EXPECT_EQ(s.borderColor.left, (Color{1, 0, 0, 1}));
    // Only border-left-color was declared, so the top side keeps its default, opaque black.
    EXPECT_EQ(s.borderColor.top, (Color{0, 0, 0, 1}));
    // Colour channels are scaled from 0-255 to 0-1, so 128 becomes about 0.502, while alpha is
    // already a fraction.
    EXPECT_FLOAT_EQ(s.backgroundColor.g, 128 / 255.0f);
    EXPECT_FLOAT_EQ(s.backgroundColor.a, 0.5f);
    EXPECT_EQ(s.color, (Color{1, 1, 1, 1}));
    EXPECT_FLOAT_EQ(s.fontSize, 24);
    EXPECT_EQ(s.translate, (Vec2{10, -5}));
    EXPECT_EQ(s.scale, (Vec2{0.25f, 1}));
    // Keywords become fractions of the box: left is 0, center is 0.5.
    EXPECT_EQ(s.transformOrigin, (Vec2{0, 0.5f}));
    // Stored in seconds, so 500ms reads back as 0.5.
    EXPECT_FLOAT_EQ(s.transitionDuration, 0.5f);
    EXPECT_EQ(s.position, Position::Absolute);
    EXPECT_EQ(s.right, Length::Px(10));
    EXPECT_EQ(s.justifyContent, Justify::SpaceBetween);
    EXPECT_EQ(s.alignItems, Align::Center);
    EXPECT_FLOAT_EQ(s.flexGrow, 2);
    EXPECT_EQ(s.backgroundImage, "ui/panel");
    EXPECT_EQ(s.textAlign, TextAlign::Right);
    // This declaration ends the string without a semicolon, so the last one must be read without
    // it.
    EXPECT_TRUE(s.shrinkTextToFit);
}

TEST(UIStyle, BadDeclarationsAreReportedAndLeaveTheStyleAlone) {
    struct Case {
        const char* text;
        // Matched as a substring, so an entry may hold just part of the message.
        const char* problem;
    };
    const Case cases[] = {
        {"width: wide", "bad value 'wide' for 'width'"},
        {"colour: red", "unknown style property 'colour'"},
        {"border-color: #12345", "bad value"},
        {"font-size: -3px", "bad value"},
        {"transition-duration: 1 hour", "bad value"},
        {"width 20px", "is not 'property: value'"},
        {"background-color: rgb(300, 0, 0)", "bad value"},
        {"text-overflow: ellipsis", "bad value"},
    };
    for (const Case& c : cases) {
        Style s;
        // A value no case writes, so a partly applied width, such as 20 from "width 20px", would
        // show.
        s.width = Length::Px(7);
        std::string problems;
        // False means at least one declaration was bad, not that nothing was applied.
        EXPECT_FALSE(ApplyDeclarations(std::string(c.text) + "; height: 9px", s, &problems)) << c.text;
        EXPECT_NE(problems.find(c.problem), std::string::npos) << c.text << " -> " << problems;
        EXPECT_EQ(s.width, Length::Px(7)) << c.text;
        EXPECT_EQ(s.height, Length::Px(9)) << "later declarations still apply after " << c.text;
    }
}

TEST(UIStyleSheet, RulesApplyFromTypesToClassesToNames) {
    StyleSheet sheet;
    std::string problems;
    sheet.Parse(R"(
        /* the most specific rule wins, whatever the order in the file */
        #Text_Level_1 { width: 20px; }
        .marker { width: 15px; height: 15px; }
        Label { width: 10px; height: 10px; color: #00ff00; }
        HudElement.HealthBar, .bar { height: 3px; }
    )",
                problems);
    EXPECT_EQ(problems, "");

    VisualElement label;
    label.SetTypeName("Label");
    label.name = "Text_Level_1";
    label.AddToClassList("marker");
    sheet.ApplyTo(label);
    // Width is set by all three matching rules: 10 from the type, 15 from the class, 20 from the
    // name. Height stops at the class's 15, and the colour comes from the type alone.
    EXPECT_EQ(label.style().width, Length::Px(20));
    EXPECT_EQ(label.style().height, Length::Px(15));
    EXPECT_EQ(label.style().color, (Color{0, 1, 0, 1}));

    VisualElement bar;
    // The dot belongs to the type name here. The element has no class, so the height of 3 can't
    // come from .bar.
    bar.SetTypeName("HudElement.HealthBar");
    sheet.ApplyTo(bar);
    EXPECT_EQ(bar.style().height, Length::Px(3));
    EXPECT_TRUE(bar.style().width.IsAuto());
}

TEST(UIStyleSheet, ReportsWhatItCannotRead) {
    StyleSheet sheet;
    std::string problems;
    // Two faults in one text: reading must go on past the unknown property to find the unclosed
    // block.
    sheet.Parse(".a { colr: red; } .b { width: 1px", problems);
    EXPECT_NE(problems.find("unknown style property 'colr'"), std::string::npos) << problems;
    EXPECT_NE(problems.find("closing brace"), std::string::npos) << problems;
}

// Each selector of a block is a rule of its own: a short file of many selectors must not become
// millions of rules that every element is matched against.
TEST(UIStyleSheet, RulesPastTheBoundAreLeftOutWithOneProblem) {
    StyleSheet sheet;
    std::string problems;
    std::string text;
    for (int i = 0; i < 5000; ++i) text += ".c" + std::to_string(i) + ", ";
    text += ".last { width: 7px; } .after { width: 8px; }";
    sheet.Parse(text, problems);
    // Exact equality: 5002 selectors leave 906 over the bound, yet they share one message.
    EXPECT_EQ(problems, "more than 4096 rules; the rest are left out");

    VisualElement kept, dropped;
    // Counting from c0, c4095 is the 4096th selector and the last one kept; c4096 is the first
    // left out.
    kept.AddToClassList("c4095");
    dropped.AddToClassList("c4096");
    sheet.ApplyTo(kept);
    sheet.ApplyTo(dropped);
    EXPECT_EQ(kept.style().width, Length::Px(7));
    EXPECT_TRUE(dropped.style().width.IsAuto());
}

}  // namespace
