// A document with nothing written since its last layout is not walked again. These tests write one
// thing into such a document (deep in it, a child added, a text changed, a slide started) and check
// the next layout or frame shows it just as a document laid out for the first time would.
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

// Boxes only, as a zombie's health bar: no text, so nothing asks to be measured each pass.
constexpr const char* kBars = R"(<UI>
  <VisualElement name="Panel" style="position: absolute; left: 100px; top: 50px; padding: 2px">
    <VisualElement name="Row" style="flex-direction: row">
      <VisualElement name="Frame" style="width: 60px; height: 10px; border-width: 1px">
        <VisualElement name="Fill" style="width: 30px; height: 8px; background-color: #ff0000"/>
      </VisualElement>
      <VisualElement name="Other" style="width: 20px; height: 20px"/>
    </VisualElement>
  </VisualElement>
</UI>)";

std::shared_ptr<VisualElement> Sized(float w, float h) {
    auto e = std::make_shared<VisualElement>();
    e->style().width = Length::Px(w);
    e->style().height = Length::Px(h);
    return e;
}

class UIChangeMarksTest : public UITest, public ::testing::WithParamInterface<TreeChange> {};

TEST_P(UIChangeMarksTest, AWriteIntoACleanDocumentShowsInTheNextLayout) {
    VisualElement& laid = *Document(kBars).rootVisualElement();
    Layout();
    Layout();  // nothing written: the document is left as it is
    const std::vector<Box> before = Boxes(laid);

    VisualElement& fresh = *Document(kBars).rootVisualElement();
    GetParam().apply(laid);
    GetParam().apply(fresh);
    Layout();

    const std::vector<Box> after = Boxes(laid);
    EXPECT_FALSE(SameBoxes(before, after)) << GetParam().what << " moved nothing";
    EXPECT_TRUE(SameBoxes(after, Boxes(fresh))) << GetParam().what;
    Layout();  // and it stays
    EXPECT_TRUE(SameBoxes(after, Boxes(laid))) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Writes, UIChangeMarksTest,
    ::testing::Values(
        TreeChange{"the deepest width",
                   [](VisualElement& r) { Find(r, "Fill").style().width = Length::Px(50); }},
        TreeChange{"the deepest scale",
                   [](VisualElement& r) {
                       Find(r, "Fill").style().scale = {0.25f, 1};
                   }},
        TreeChange{"a scale about a corner halfway down",
                   [](VisualElement& r) {
                       Find(r, "Frame").style().scale = {2, 1};
                       Find(r, "Frame").style().transformOrigin = {0, 0};
                   }},
        TreeChange{"display none deep down",
                   [](VisualElement& r) { Find(r, "Other").style().display = Display::None; }},
        TreeChange{"the top element's offset",
                   [](VisualElement& r) { Find(r, "Panel").style().left = Length::Px(9); }},
        TreeChange{"a child added under the root", [](VisualElement& r) { r.Add(Sized(40, 40)); }},
        TreeChange{"a child added deep down",
                   [](VisualElement& r) { Find(r, "Frame").Insert(0, Sized(10, 4)); }},
        TreeChange{"a child removed", [](VisualElement& r) { Find(r, "Row").Remove(Find(r, "Frame")); }},
        TreeChange{"a child moved up",
                   [](VisualElement& r) { Find(r, "Panel").Insert(0, Find(r, "Fill").shared_from_this()); }}),
    TreeChangeName);

using UIChangeMarksCases = UITest;

// A text is a plain field, so a document holding one is measured every pass; that holds also for a
// label put into a document after it was laid out, and after the label's own document let it go.
TEST_F(UIChangeMarksCases, ATextChangeShowsInTheNextLayout) {
    VisualElement& root = *Document(R"(<UI>
      <VisualElement name="Panel" style="flex-direction: row; align-items: flex-start">
        <VisualElement name="Holder"><Label name="Count" text="12" style="font-size: 20px"/></VisualElement>
        <VisualElement name="After" style="width: 10px; height: 10px"/>
      </VisualElement>
    </UI>)")
                               .rootVisualElement();
    auto& count = *root.Q<Label>("Count");
    Layout();
    Layout();
    const float narrow = count.layout().w;
    const float after_x = root.Q("After")->layout().x;

    count.text = "12000";
    Layout();
    EXPECT_FLOAT_EQ(count.layout().w, narrow * 5 / 2);
    EXPECT_FLOAT_EQ(root.Q("After")->layout().x, after_x + narrow * 3 / 2) << "its neighbour moves over";

    // The label moves to a box-only document laid out before; its text still shows there.
    VisualElement& bars = *Document(kBars).rootVisualElement();
    Layout();
    Layout();
    Find(bars, "Row").Add(count.shared_from_this());
    Layout();
    count.text = "1";
    Layout();
    EXPECT_FLOAT_EQ(count.layout().w, narrow / 2);
    EXPECT_FLOAT_EQ(count.worldBound().w, narrow / 2);
}

// A slide started deep in a clean document moves on every frame until it is there, with nothing
// written meanwhile, and carries the children of the sliding element with it.
TEST_F(UIChangeMarksCases, ASlideDeepInACleanDocumentRunsToItsEnd) {
    VisualElement& root = *Document(kBars).rootVisualElement();
    VisualElement& frame = Find(root, "Frame");
    VisualElement& fill = Find(root, "Fill");
    run->Frames(3, 0.1);
    const Rect fill_at = fill.worldBound();

    frame.style().transitionDuration = 1;
    frame.style().translate = {100, 0};
    run->Frames(5, 0.1);
    EXPECT_NEAR(frame.shownTranslate().x, 50, 0.01);
    EXPECT_NEAR(fill.worldBound().x, fill_at.x + 50, 0.01);
    run->Frames(6, 0.1);
    EXPECT_EQ(frame.shownTranslate(), (Vec2{100, 0}));
    ExpectRect(fill.worldBound(), {fill_at.x + 100, fill_at.y, fill_at.w, fill_at.h});
    run->Frames(3, 0.1);
    ExpectRect(fill.worldBound(), {fill_at.x + 100, fill_at.y, fill_at.w, fill_at.h});
}

// An element taken into another document part way through its slide goes on sliding there.
TEST_F(UIChangeMarksCases, ASlideMovedToAnotherDocumentGoesOn) {
    VisualElement& from = *Document(kBars).rootVisualElement();
    VisualElement& to = *Document(kBars).rootVisualElement();
    VisualElement& other = Find(from, "Other");
    run->Frames(2, 0.1);

    other.style().transitionDuration = 1;
    other.style().translate = {0, 80};
    run->Frames(4, 0.1);
    EXPECT_NEAR(other.shownTranslate().y, 32, 0.01);
    Find(to, "Panel").Add(other.shared_from_this());
    run->Frames(4, 0.1);
    EXPECT_NEAR(other.shownTranslate().y, 64, 0.01);
    EXPECT_NEAR(other.worldBound().y, other.layout().y + 64, 0.01) << "drawn where it is shown";
    run->Frames(3, 0.1);
    EXPECT_EQ(other.shownTranslate(), (Vec2{0, 80}));
}

}  // namespace
