// A document whose elements have not changed keeps its boxes from the last layout; these tests change
// one thing after a layout and check the next layout is the one a fresh document would get.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/flex_layout.h"
#include "engine/ui/text_element.h"
#include "tests/engine/ui/ui_fixture.h"

namespace {
using namespace engine;
using namespace engine::ui;
using ui_testing::Box;
using ui_testing::Boxes;
using ui_testing::ExpectRect;
using ui_testing::Find;
using ui_testing::SameBoxes;
using ui_testing::TreeChange;
using ui_testing::TreeChangeName;
using ui_testing::UITest;

constexpr const char* kHud = R"(<UI>
  <VisualElement name="Bar" style="flex-direction: row; padding: 4px; border-width: 2px; align-items: center">
    <VisualElement name="Gem" style="width: 40px; height: 30px; margin: 2px"/>
    <Label name="Count" text="120" style="font-size: 20px"/>
    <VisualElement name="Spare" style="display: none">
      <VisualElement name="SpareChild" style="width: 60px; height: 60px"/>
    </VisualElement>
  </VisualElement>
  <VisualElement name="Corner" style="position: absolute; top: 10px; right: 10px; padding: 3px">
    <Label name="Kills" text="3/10"/>
  </VisualElement>
</UI>)";

class UILayoutReuseTest : public UITest, public ::testing::WithParamInterface<TreeChange> {};

// The same change made to a document already laid out and to one laid out for the first time gives
// the same boxes, and they differ from those before the change.
TEST_P(UILayoutReuseTest, AChangeAfterALayoutShowsInTheNext) {
    VisualElement& laid = *Document(kHud).rootVisualElement();
    Layout();
    Layout();  // nothing changed: the boxes are kept
    const std::vector<Box> before = Boxes(laid);

    VisualElement& fresh = *Document(kHud).rootVisualElement();
    GetParam().apply(laid);
    GetParam().apply(fresh);
    Layout();

    const std::vector<Box> after = Boxes(laid);
    EXPECT_FALSE(SameBoxes(before, after)) << GetParam().what << " moved nothing";
    EXPECT_TRUE(SameBoxes(after, Boxes(fresh))) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Changes, UILayoutReuseTest,
    ::testing::Values(
        TreeChange{"a width", [](VisualElement& r) { Find(r, "Gem").style().width = Length::Px(90); }},
        TreeChange{"one side of padding", [](VisualElement& r) { Find(r, "Bar").style().padding.left = 30; }},
        TreeChange{"a border width", [](VisualElement& r) { Find(r, "Bar").style().borderWidth.top = 9; }},
        TreeChange{"a margin", [](VisualElement& r) { Find(r, "Gem").style().margin.right = 11; }},
        TreeChange{"a longer text", [](VisualElement& r) { Find<Label>(r, "Count").text = "1200000"; }},
        TreeChange{"a font size", [](VisualElement& r) { Find<Label>(r, "Count").style().fontSize = 31; }},
        TreeChange{"display none", [](VisualElement& r) { Find(r, "Gem").style().display = Display::None; }},
        TreeChange{"display again",
                   [](VisualElement& r) { Find(r, "Spare").style().display = Display::Flex; }},
        TreeChange{"an absolute offset",
                   [](VisualElement& r) { Find(r, "Corner").style().right = Length::Px(50); }},
        TreeChange{"absolute to relative",
                   [](VisualElement& r) { Find(r, "Corner").style().position = Position::Relative; }},
        TreeChange{"flex-grow", [](VisualElement& r) { Find(r, "Gem").style().flexGrow = 1; }},
        TreeChange{"justify-content",
                   [](VisualElement& r) { Find(r, "Bar").style().justifyContent = Justify::Center; }},
        TreeChange{"align-self",
                   [](VisualElement& r) { Find(r, "Count").style().alignSelf = Align::FlexEnd; }},
        TreeChange{"flex-direction",
                   [](VisualElement& r) { Find(r, "Bar").style().flexDirection = FlexDirection::Column; }},
        TreeChange{"declarations",
                   [](VisualElement& r) { ApplyDeclarations("height: 50%", Find(r, "Bar").style()); }},
        TreeChange{"a child added",
                   [](VisualElement& r) {
                       auto label = std::make_shared<Label>();
                       label->text = "new";
                       Find(r, "Bar").Insert(0, label);
                   }},
        TreeChange{"a child removed", [](VisualElement& r) { Find(r, "Bar").Remove(Find(r, "Gem")); }},
        TreeChange{"a child moved to another parent",
                   [](VisualElement& r) { Find(r, "Corner").Add(Find(r, "Gem").shared_from_this()); }},
        TreeChange{"children cleared", [](VisualElement& r) { Find(r, "Bar").Clear(); }},
        TreeChange{"a scale",
                   [](VisualElement& r) {
                       Find(r, "Bar").style().scale = {2, 1};
                   }},
        TreeChange{"a transform origin",
                   [](VisualElement& r) {
                       Find(r, "Gem").style().scale = {0.5f, 1};
                       Find(r, "Gem").style().transformOrigin = {0, 0};
                   }}),
    TreeChangeName);

using UILayoutReuseCases = UITest;

TEST_F(UILayoutReuseCases, ANewWindowSizeLaysTheDocumentOutAgain) {
    VisualElement& root = *Document(kHud).rootVisualElement();
    Layout();
    EXPECT_FLOAT_EQ(root.Q("Corner")->layout().x + root.Q("Corner")->layout().w, 1280 - 10);
    run->backend().SetScreenSize({1680, 720});  // 21:9
    Layout();
    ExpectRect(root.layout(), {0, 0, 1680, 720});
    EXPECT_FLOAT_EQ(root.Q("Bar")->layout().w, 1680);
    EXPECT_FLOAT_EQ(root.Q("Corner")->layout().x + root.Q("Corner")->layout().w, 1680 - 10);
}

// Laying out part of a tree on its own moves its boxes; the next layout of the whole tree puts them back.
TEST_F(UILayoutReuseCases, ASubtreeLaidOutAloneIsPutBackByTheWholeTree) {
    VisualElement& root = *Document(kHud).rootVisualElement();
    Layout();
    const std::vector<Box> whole = Boxes(root);
    FlexLayout::Run(*root.Q("Bar"), {300, 300, 100, 100});
    ExpectRect(root.Q("Bar")->layout(), {300, 300, 100, 100});
    Layout();
    EXPECT_TRUE(SameBoxes(whole, Boxes(root)));
}

// Under display: none nothing is laid out, so changes there wait until the element is shown again.
TEST_F(UILayoutReuseCases, AChangeUnderDisplayNoneShowsWhenDisplayedAgain) {
    VisualElement& root = *Document(kHud).rootVisualElement();
    Layout();
    root.Q("SpareChild")->style().width = Length::Px(25);
    Layout();
    root.Q("Spare")->style().display = Display::Flex;
    Layout();
    EXPECT_FLOAT_EQ(root.Q("SpareChild")->layout().w, 25);
}

// Through whole frames, as the game uses it: a bar that follows a point, changes size and shows and
// hides is drawn each frame where and as it is.
TEST_F(UILayoutReuseCases, EachFrameDrawsTheCurrentSizePositionAndVisibility) {
    VisualElement& root = *Document(R"(<UI>
      <VisualElement name="Bar" style="position: absolute; left: -20px; top: -5px; width: 40px; height: 10px;
          background-color: #ff0000; visibility: hidden"/>
    </UI>)")
                               .rootVisualElement();
    VisualElement& bar = *root.Q("Bar");
    auto drawn = [&] {
        const DrawList& list = world().LastDrawList();
        EXPECT_LE(list.commands.size(), 1u);
        return list.commands.empty() ? nullptr : &list.commands[0];
    };
    run->Frame();
    EXPECT_EQ(drawn(), nullptr);

    bar.style().visibility = Visibility::Visible;
    bar.style().translate = {100, 200};
    run->Frame();
    ASSERT_NE(drawn(), nullptr);
    ExpectRect(drawn()->dst, {80, 195, 40, 10});

    bar.style().translate = {300, 50};
    run->Frame();
    ExpectRect(drawn()->dst, {280, 45, 40, 10});

    bar.style().width = Length::Px(60);
    run->Frame();
    ExpectRect(drawn()->dst, {280, 45, 60, 10});

    bar.style().visibility = Visibility::Hidden;
    run->Frame();
    EXPECT_EQ(drawn(), nullptr);
    bar.style().height = Length::Px(4);
    bar.style().visibility = Visibility::Visible;
    run->Frame();
    ExpectRect(drawn()->dst, {280, 45, 60, 4});
}

}  // namespace

// Boxes kept, transforms redone only where something moved: a parent's move still carries its
// children, a child's own scale or origin still shows, and going back to an earlier place is drawn too.
// A hidden card with a text in it (the status strip's cards before their figures come) is walked by
// every pass; its bounds still follow each move above it and inside it as a fresh document's do.
TEST_F(UILayoutReuseCases, AHiddenCardWithATextFollowsEveryMoveAboveAndInsideIt) {
    constexpr const char* kStrip = R"(<UI>
      <VisualElement name="Strip" style="position: absolute; left: 10px; top: 20px; flex-direction: row">
        <VisualElement name="Card" style="display: none; width: 80px; height: 30px; padding: 2px">
          <Label name="Value" text="12"/>
          <VisualElement name="Bar" style="width: 40px; height: 6px"/>
        </VisualElement>
        <Label name="Shown" text="3"/>
      </VisualElement>
    </UI>)";
    const std::vector<TreeChange> steps = {
        {"the strip moves", [](VisualElement& r) { Find(r, "Strip").style().translate = {15, -5}; }},
        {"a bar in the card moves", [](VisualElement& r) { Find(r, "Bar").style().translate = {3, 4}; }},
        {"the card scales", [](VisualElement& r) { Find(r, "Card").style().scale = {2, 2}; }},
        {"the strip moves back", [](VisualElement& r) { Find(r, "Strip").style().translate = {0, 0}; }},
        {"the card shows", [](VisualElement& r) { Find(r, "Card").style().display = Display::Flex; }},
    };
    VisualElement& laid = *Document(kStrip).rootVisualElement();
    run->Frames(2);
    for (size_t upto = 0; upto < steps.size(); ++upto) {
        const std::vector<Box> before = Boxes(laid);
        steps[upto].apply(laid);
        run->Frames(2);  // the second with nothing written
        VisualElement& fresh = *Document(kStrip).rootVisualElement();
        for (size_t k = 0; k <= upto; ++k) steps[k].apply(fresh);
        run->Frame();
        EXPECT_FALSE(SameBoxes(before, Boxes(laid))) << steps[upto].what << " moved nothing";
        EXPECT_TRUE(SameBoxes(Boxes(laid), Boxes(fresh))) << steps[upto].what;
    }
}

TEST_F(UILayoutReuseCases, KeptBoxesStillFollowEveryMoveDownTheTree) {
    VisualElement& root = *Document(R"(<UI>
      <VisualElement name="Frame" style="position: absolute; left: 0; top: 0; width: 100px; height: 20px">
        <VisualElement name="Fill" style="width: 50px; height: 10px"/>
      </VisualElement>
    </UI>)")
                               .rootVisualElement();
    VisualElement& frame = *root.Q("Frame");
    VisualElement& fill = *root.Q("Fill");
    run->Frame();
    ExpectRect(fill.worldBound(), {0, 0, 50, 10});

    frame.style().translate = {30, 40};
    run->Frame();
    ExpectRect(frame.worldBound(), {30, 40, 100, 20});
    ExpectRect(fill.worldBound(), {30, 40, 50, 10});

    run->Frame();  // nothing moved: the same bounds
    ExpectRect(fill.worldBound(), {30, 40, 50, 10});

    fill.style().scale = {0.5f, 1};
    run->Frame();
    ExpectRect(fill.worldBound(), {42.5f, 40, 25, 10});

    fill.style().transformOrigin = {0, 0};
    run->Frame();
    ExpectRect(fill.worldBound(), {30, 40, 25, 10});

    frame.style().scale = {2, 1};
    run->Frame();
    ExpectRect(frame.worldBound(), {-20, 40, 200, 20});
    ExpectRect(fill.worldBound(), {-20, 40, 50, 10});

    frame.style().scale = {1, 1};
    frame.style().translate = {0, 0};
    run->Frame();
    ExpectRect(frame.worldBound(), {0, 0, 100, 20});
    ExpectRect(fill.worldBound(), {0, 0, 25, 10});
}
