/*
 * Checks the flex layout against boxes worked out by hand for a 1280 x 720 screen. A test builds a
 * document from markup, runs Layout(), and compares each element's layout() in screen coordinates,
 * not relative to its parent. Translation and scale leave that box alone and show up in
 * worldBound() instead. Expected text sizes rest on a fixed measure of 0.55 of the font size per
 * character and 1.25 of it per line, so changing that measure changes the numbers here.
 */
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/text_element.h"
#include "tests/engine/ui/ui_fixture.h"

namespace {
using namespace engine;
using namespace engine::ui;
using ui_testing::ExpectRect;
using ui_testing::UITest;

using UILayoutTest = UITest;

// The play screen's top: a centred row of five level markers (the current one larger) and the kill
// counter pinned to the top right.
TEST_F(UILayoutTest, HudRowOfLevelMarkersAndACornerLabel) {
    // The id rule overrides the class for marker 3's width and height, while its margin and border
    // still come from .marker.
    UIDocument& doc = Document(R"(<UI>
      <Style>
        .marker { width: 15px; height: 15px; margin: 0 5px; border-width: 2px; }
        #Text_Level_3 { width: 20px; height: 20px; }
      </Style>
      <VisualElement name="HUD" style="flex-grow: 1; padding: 10px">
        <VisualElement name="Levels" style="flex-direction: row; justify-content: center; align-items: center; height: 30px">
          <Label name="Text_Level_1" class="marker"/>
          <Label name="Text_Level_2" class="marker"/>
          <Label name="Text_Level_3" class="marker"/>
          <Label name="Text_Level_4" class="marker"/>
          <Label name="Text_Level_5" class="marker"/>
        </VisualElement>
        <Label name="Text_EnemyKill" text="3/10" style="position: absolute; top: 10px; right: 10px; font-size: 20px"/>
      </VisualElement>
    </UI>)");
    Layout();
    VisualElement* root = doc.rootVisualElement();
    ExpectRect(root->layout(), {0, 0, 1280, 720});
    ExpectRect(root->Q("HUD")->layout(), {0, 0, 1280, 720});
    // HUD's padding of 10 on both sides leaves 1280 - 20 = 1260. The kill counter is absolute and
    // takes no room from this row.
    ExpectRect(root->Q("Levels")->layout(), {10, 10, 1260, 30});
    // 4 x (15 + 10) + (20 + 10) = 130 wide, centred in 1260: starts at 10 + 565.
    const float xs[] = {580, 605, 630, 660, 685};
    // The first box starts at 575 plus its margin of 5. Each step adds the box and 10 px of
    // margins: 580, 605, 630, then 660 after the larger one, and 685.
    for (int i = 0; i < 5; ++i) {
        VisualElement* m = root->Q("Text_Level_" + std::to_string(i + 1));
        // Names count from 1, so index 2 is Text_Level_3.
        const float size = i == 2 ? 20 : 15;
        // Sizes include the 2 px border, so a 15 px marker stays 15 wide. Centring in the 30 px
        // row puts it at y 17.5, and the 20 px one at y 15.
        ExpectRect(m->layout(), {xs[i], 10 + (30 - size) / 2, size, size});
    }
    // "3/10": 4 characters x 20 px x 0.55 = 44 px wide, one line of 25 px.
    ExpectRect(root->Q("Text_EnemyKill")->layout(), {1280 - 10 - 44, 10, 44, 25});
}

// The characters panel: a bar along the bottom holding one row per character; the buy button takes
// the spare room of its row, the damage label keeps its width.
TEST_F(UILayoutTest, CharactersPanelRowsStretchAndGrow) {
    UIDocument& doc = Document(R"(<UI>
      <VisualElement name="CharactersContainer" style="position: absolute; left: 0; right: 0; bottom: 0; height: 200px; padding: 8px; border-width: 2px">
        <VisualElement name="Buttons" style="flex-grow: 1">
          <VisualElement name="Character_1" style="flex-direction: row; height: 40px; margin-bottom: 4px">
            <Button name="ButtonCharacter" text="Buy" style="flex-grow: 1; margin: 0"/>
            <Label name="TextDP" text="12.5" style="width: 80px; margin-left: 6px"/>
          </VisualElement>
          <VisualElement name="Character_2" style="flex-direction: row; height: 40px; display: none"/>
          <VisualElement name="Character_3" style="flex-direction: row; height: 40px; visibility: hidden"/>
          <VisualElement name="Character_4" style="flex-direction: row; height: 40px"/>
        </VisualElement>
      </VisualElement>
    </UI>)");
    Layout();
    VisualElement* root = doc.rootVisualElement();
    // Left and right of 0 stretch the bar across the screen, and bottom 0 with height 200 puts its
    // top at 720 - 200 = 520.
    ExpectRect(root->Q("CharactersContainer")->layout(), {0, 520, 1280, 200});
    // Inside border 2 and padding 8.
    ExpectRect(root->Q("Buttons")->layout(), {10, 530, 1260, 180});
    // The row's bottom margin of 4 lies outside this box and shows up just in where the next row
    // starts.
    ExpectRect(root->Q("Character_1")->layout(), {10, 530, 1260, 40});
    // The label's 80 px and its left margin of 6 are taken off first, and growing gives the button
    // the remaining 1174. The markup sets the button's margin to 0 so that its default margin
    // stays out of the sum.
    ExpectRect(root->Q("ButtonCharacter")->layout(), {10, 530, 1260 - 86, 40});
    ExpectRect(root->Q("TextDP")->layout(), {10 + 1174 + 6, 530, 80, 40});
    // Display none takes no room; visibility hidden keeps its place.
    EXPECT_FLOAT_EQ(root->Q("Character_2")->layout().h, 0);
    // 530 + 40 + 4 = 574: the row with display none in between adds nothing.
    ExpectRect(root->Q("Character_3")->layout(), {10, 574, 1260, 40});
    // The hidden row above still takes up its 40 px, hence 614 and not 574.
    ExpectRect(root->Q("Character_4")->layout(), {10, 614, 1260, 40});
}

// The bonus menu: a dialog in the middle of the screen with its two buttons at either end of a row.
TEST_F(UILayoutTest, CentredDialogWithButtonsSpacedApart) {
    UIDocument& doc = Document(R"(<UI>
      <VisualElement name="Menu" style="flex-grow: 1; justify-content: center; align-items: center">
        <VisualElement name="Dialog" style="width: 400px; height: 200px; padding: 20px; justify-content: space-between">
          <Label name="BonusGems" text="+150,0k" style="font-size: 40px; align-self: center"/>
          <VisualElement name="Row" style="flex-direction: row; justify-content: space-between">
            <Button name="DoubleButton" text="x2" style="width: 120px; height: 50px; margin: 0"/>
            <Button name="CloseButton" text="OK" style="width: 100px; height: 50px; margin: 0"/>
          </VisualElement>
        </VisualElement>
      </VisualElement>
    </UI>)");
    Layout();
    VisualElement* root = doc.rootVisualElement();
    // Centred both ways: (1280 - 400) / 2 = 440 and (720 - 200) / 2 = 260.
    ExpectRect(root->Q("Dialog")->layout(), {440, 260, 400, 200});
    // 7 characters x 40 x 0.55 = 154 wide, 50 high, centred across 360.
    ExpectRect(root->Q("BonusGems")->layout(), {440 + 20 + (360 - 154) / 2, 280, 154, 50});
    // The row names no height and takes 50 from its buttons. space-between pushes it to the bottom
    // of the dialog's padding box, which ends at 460 - 20 = 440, so it starts at 390.
    ExpectRect(root->Q("Row")->layout(), {460, 460 - 20 - 50, 360, 50});
    ExpectRect(root->Q("DoubleButton")->layout(), {460, 390, 120, 50});
    ExpectRect(root->Q("CloseButton")->layout(), {460 + 360 - 100, 390, 100, 50});
}

TEST_F(UILayoutTest, JustifyAndAlignPlaceChildren) {
    // Styles for the row and its boxes, with the expected left edge of each box and the top they
    // share. The boxes fill 150 of 300, leaving 150 spare: space-between puts 75 in each of the
    // two gaps, while space-around gives each box 50, half on either side, so the first starts at
    // 25. Downwards, 80 is the end and 40 the centre.
    struct Case {
        const char* container;
        const char* child;
        float xs[3];
        float y;
    };
    // A 300 x 100 row holding three 50 x 20 boxes.
    const Case cases[] = {
        {"justify-content: flex-start", "", {0, 50, 100}, 0},
        {"justify-content: flex-end; align-items: flex-end", "", {150, 200, 250}, 80},
        {"justify-content: center; align-items: center", "", {75, 125, 175}, 40},
        {"justify-content: space-between", "", {0, 125, 250}, 0},
        {"justify-content: space-around", "", {25, 125, 225}, 0},
        {"align-items: flex-start", "align-self: flex-end", {0, 50, 100}, 80},
    };
    for (const Case& c : cases) {
        // The case's own declarations go last in the box's style. In the final case they set
        // align-self, which beats the row's align-items and moves the boxes from y 0 to y 80.
        const std::string box =
            std::string("<VisualElement style=\"width: 50px; height: 20px; ") + c.child + "\"/>";
        UIDocument& doc = Document(
            "<UI><VisualElement name=\"C\" style=\"flex-direction: row; width: 300px; height: 100px; " +
            std::string(c.container) + "\">" + box + box + box + "</VisualElement></UI>");
        Layout();
        VisualElement* container = doc.rootVisualElement()->Q("C");
        for (size_t i = 0; i < 3; ++i) {
            // The row sits at the screen's origin, so screen coordinates equal offsets within it
            // and the table can be compared directly.
            EXPECT_FLOAT_EQ(container->ElementAt(i)->layout().x, c.xs[i]) << c.container << " child " << i;
            EXPECT_FLOAT_EQ(container->ElementAt(i)->layout().y, c.y) << c.container << " child " << i;
        }
        // The next case builds a document of its own, so this one is switched off first.
        doc.SetEnabled(false);
    }
}

TEST_F(UILayoutTest, GrowShrinkAndPercentages) {
    UIDocument& doc = Document(R"(<UI>
      <VisualElement name="Row" style="flex-direction: row; width: 400px; height: 50px">
        <VisualElement name="A" style="width: 25%; flex-grow: 1"/>
        <VisualElement name="B" style="width: 100px; flex-grow: 3"/>
      </VisualElement>
      <VisualElement name="Tight" style="flex-direction: row; width: 100px; height: 10px">
        <VisualElement name="Fixed" style="width: 80px"/>
        <VisualElement name="Soft" style="width: 80px; flex-shrink: 1"/>
      </VisualElement>
    </UI>)");
    Layout();
    VisualElement* root = doc.rootVisualElement();
    // 400 - 100 - 100 = 200 spare: a quarter to A, three quarters to B.
    EXPECT_FLOAT_EQ(root->Q("A")->layout().w, 150);
    // Growth is added to the base width rather than replacing it: A starts from 25% of 400 = 100
    // and gains 50, B starts from 100 and gains 150.
    EXPECT_FLOAT_EQ(root->Q("B")->layout().w, 250);
    EXPECT_FLOAT_EQ(root->Q("B")->layout().x, 150);
    // Only the shrinkable box gives up the missing 60 px.
    EXPECT_FLOAT_EQ(root->Q("Fixed")->layout().w, 80);
    // The two 80 px boxes exceed the row by 60, all taken from Soft. Fixed names no flex-shrink
    // and keeps its size, so the default here acts as 0, unlike the 1 of CSS.
    EXPECT_FLOAT_EQ(root->Q("Soft")->layout().w, 20);
}

TEST_F(UILayoutTest, AutoSizedContainersWrapTheirContent) {
    // align-self: flex-start keeps Box from being stretched across the screen, so its width comes
    // from its content. The label's 22 x 12.5 is 4 characters x 10 x 0.55 by one line of 10 x
    // 1.25.
    UIDocument& doc = Document(R"(<UI>
      <VisualElement name="Box" style="align-self: flex-start; flex-direction: row; padding: 5px; border-width: 1px">
        <Label text="abcd" style="font-size: 10px; margin: 2px"/>
        <VisualElement style="width: 30px; height: 40px"/>
      </VisualElement>
    </UI>)");
    Layout();
    // Row: (22 + 4) + 30 wide, max(12.5 + 4, 40) high, plus padding and border on each side.
    ExpectRect(doc.rootVisualElement()->Q("Box")->layout(), {0, 0, 56 + 12, 40 + 12});
}

TEST_F(UILayoutTest, TranslationAndScaleMoveTheDrawnBoxNotTheLayout) {
    UIDocument& doc = Document(R"(<UI>
      <VisualElement name="Panel" style="position: absolute; left: 100px; top: 100px; width: 200px; height: 100px; translate: 10px 20px">
        <VisualElement name="Fill" style="flex-grow: 1; scale: 0.5 1; transform-origin: left"/>
      </VisualElement>
      <VisualElement name="After" style="height: 10px"/>
    </UI>)");
    Layout();
    VisualElement* root = doc.rootVisualElement();
    // The translation is absent from the layout box; the next check finds it as 10 and 20 added to
    // the drawn one.
    ExpectRect(root->Q("Panel")->layout(), {100, 100, 200, 100});
    ExpectRect(root->Q("Panel")->worldBound(), {110, 120, 200, 100});
    // Scaled about its left edge, inside the translated parent.
    ExpectRect(root->Q("Fill")->worldBound(), {110, 120, 100, 100});
    // Absolute boxes leave the flow alone.
    ExpectRect(root->Q("After")->layout(), {0, 0, 1280, 10});
}

}  // namespace
