/*
 * Lays out small UI documents, runs whole frames, and checks what ends up in the world's last draw
 * list: the kind, order, rectangle, colour and side data of the commands. The side data of a
 * command (text, slice borders, border widths) is looked up through the list that holds it, so
 * tests keep the list beside the command. A changed style, enabled state or sprite shows up in the
 * list only after another frame has run. The transition tests at the end read the element's shown
 * translation and world bounds instead, stepping time by fixed 0.1 s frames.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/text_element.h"
#include "tests/engine/ui/ui_fixture.h"
#include "tests/support/png_header.h"

namespace {
using namespace engine;
using namespace engine::ui;
using ui_testing::ExpectRect;
using ui_testing::UITest;

// Picks out the commands of one kind, keeping the order they are drawn in. The pointers lead into
// the list's own vector, so they hold only as long as that vector is left unchanged.
std::vector<const DrawCommand*> OfKind(const DrawList& list, DrawCommand::Kind kind) {
    std::vector<const DrawCommand*> out;
    for (const auto& c : list.commands)
        if (c.kind == kind) out.push_back(&c);
    // Empty when nothing of that kind was drawn, so callers check the size before they index.
    return out;
}

using UIDrawingTest = UITest;

TEST_F(UIDrawingTest, BoxesBecomeRectanglesBordersImagesAndText) {
    Document(R"(<UI>
      <VisualElement name="Panel" style="position: absolute; left: 10px; top: 20px; width: 300px; height: 100px;
          background-color: #102030; border-width: 1px 2px 3px 4px; border-color: #ff0000; border-top-color: #00ff00;
          background-image: ui/panel; background-slice: 24px; padding: 10px">
        <Label name="Title" text="Gems" style="font-size: 20px; color: #ffff00; text-align: right"/>
      </VisualElement>
    </UI>)");
    run->Frame();
    const DrawList& list = world().LastDrawList();
    // Stops the test here on a wrong count, since the indexing below would run past the end.
    ASSERT_EQ(list.commands.size(), 4u);
    // Painter's order: the panel's fill, image and border, then its label.
    EXPECT_EQ(list.commands[0].kind, DrawCommand::Kind::Rect);
    EXPECT_EQ(list.commands[1].kind, DrawCommand::Kind::Sprite);
    EXPECT_EQ(list.commands[2].kind, DrawCommand::Kind::Border);
    EXPECT_EQ(list.commands[3].kind, DrawCommand::Kind::Text);

    ExpectRect(list.commands[0].dst, {10, 20, 300, 100});
    EXPECT_EQ(list.commands[0].color, Color::FromRgba8(0x10, 0x20, 0x30));
    EXPECT_EQ(list.commands[1].sprite, "ui/panel");
    EXPECT_TRUE(list.commands[1].sliced);
    // The slice borders, like the text and border data below, are reached through the list and not
    // stored readably in the command itself.
    EXPECT_FLOAT_EQ(list.SliceOf(list.commands[1]).borders[0], 24);
    const BorderData& border = list.BorderOf(list.commands[2]);
    // The four widths follow the shorthand's order of top, right, bottom, left, so index 0 is the
    // top's 1 and index 3 the left's 4.
    EXPECT_FLOAT_EQ(border.widths[0], 1);
    EXPECT_FLOAT_EQ(border.widths[3], 4);
    // border-top-color comes after border-color and replaces the top alone: index 0 is green while
    // index 1, the right side, stays red.
    EXPECT_EQ(border.colors[0], (Color{0, 1, 0, 1}));
    EXPECT_EQ(border.colors[1], (Color{1, 0, 0, 1}));
    const DrawCommand& text = list.commands[3];
    EXPECT_EQ(list.TextOf(text).text, "Gems");
    EXPECT_FLOAT_EQ(list.TextOf(text).font_size, 20);
    EXPECT_EQ(list.TextOf(text).align, 1);
    EXPECT_EQ(text.color, (Color{1, 1, 0, 1}));
    // The label's box: inside the panel's border (top 1, left 4) and padding 10, stretched across.
    ExpectRect(text.dst, {10 + 4 + 10, 20 + 1 + 10, 300 - 6 - 20, 25});
}

// The three elements differ in what they leave behind: a hidden one draws nothing but takes up its
// height, a display: none one takes up none, and a disabled one is still drawn, with alpha below
// 1.
TEST_F(UIDrawingTest, HiddenElementsDrawNothingDisabledOnesAreFaded) {
    UIDocument& doc = Document(R"(<UI>
      <VisualElement name="Hidden" style="visibility: hidden; background-color: red; height: 10px">
        <Label text="inside"/>
      </VisualElement>
      <VisualElement name="Gone" style="display: none; background-color: red; height: 10px"/>
      <Button name="Off" text="Buy"/>
    </UI>)");
    doc.rootVisualElement()->Q("Off")->SetEnabled(false);
    run->Frame();
    const DrawList& list = world().LastDrawList();
    EXPECT_TRUE(OfKind(list, DrawCommand::Kind::Rect).empty());
    const auto texts = OfKind(list, DrawCommand::Kind::Text);
    // One text only: the label within the hidden box sets no visibility itself, yet it is hidden
    // along with its parent.
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(list.TextOf(*texts[0]).text, "Buy");
    EXPECT_LT(texts[0]->color.a, 1.0f);
    const auto sprites = OfKind(list, DrawCommand::Kind::Sprite);
    ASSERT_EQ(sprites.size(), 1u);
    // The markup names no image for this button, so this one comes with the element type.
    EXPECT_EQ(sprites[0]->sprite, "ui/button");
    EXPECT_LT(sprites[0]->color.a, 1.0f);
    // The hidden box kept its 10 px: the button sits below it.
    EXPECT_FLOAT_EQ(doc.rootVisualElement()->Q("Off")->layout().y, 10 + 2);
}

// A button with a disabled look of its own: while off it draws that image, as opaque as it says, and
// its children by their own opacity; back on, its usual image at full strength.
TEST_F(UIDrawingTest, ADisabledLookOfItsOwnReplacesTheImageAndTheFade) {
    UIDocument& doc = Document(R"(<UI>
      <Button name="Buy" text="12" style="background-image: ui/button; disabled-background-image: ui/waiting;
          disabled-opacity: 1; color: #e6e6e6; height: 40px">
        <VisualElement name="Gem" style="background-image: ui/gem; width: 10px; height: 10px"/>
      </Button>
      <Button name="Plain" text="x10" style="background-image: ui/button; disabled-opacity: 0.25; height: 40px"/>
    </UI>)");
    // Searches the latest list anew on each call, so it can be used again after another frame. It
    // gives the first match only, or null if the sprite was not drawn.
    const auto sprite = [this](const std::string& name) -> const DrawCommand* {
        for (const auto& c : world().LastDrawList().commands)
            if (c.kind == DrawCommand::Kind::Sprite && c.sprite == name) return &c;
        return nullptr;
    };
    // Both buttons are switched off, but only Buy has an image for that state; Plain shows what
    // happens with an opacity alone.
    doc.rootVisualElement()->Q("Buy")->SetEnabled(false);
    doc.rootVisualElement()->Q("Plain")->SetEnabled(false);
    run->Frame();
    ASSERT_NE(sprite("ui/waiting"), nullptr);
    EXPECT_FLOAT_EQ(sprite("ui/waiting")->color.a, 1);
    ASSERT_NE(sprite("ui/gem"), nullptr);
    // The gem sets no disabled-opacity and gets 0.5, so Buy's value of 1 is not handed down to its
    // children.
    EXPECT_FLOAT_EQ(sprite("ui/gem")->color.a, 0.5f) << "the child keeps its own fade";
    for (const auto& c : world().LastDrawList().commands)
        if (c.kind == DrawCommand::Kind::Text) {
            // The text belongs to the button itself and fades with it: "12" on Buy stays at 1,
            // "x10" on Plain goes to 0.25.
            const std::string& text = world().LastDrawList().TextOf(c).text;
            EXPECT_FLOAT_EQ(c.color.a, text == "12" ? 1.0f : 0.25f) << text;
        }
    ASSERT_NE(sprite("ui/button"), nullptr);
    // Buy is drawing ui/waiting at this point, so the only ui/button sprite to be found is
    // Plain's.
    EXPECT_FLOAT_EQ(sprite("ui/button")->color.a, 0.25f) << "the plain button has no waiting image";

    doc.rootVisualElement()->Q("Buy")->SetEnabled(true);
    run->Frame();
    EXPECT_EQ(sprite("ui/waiting"), nullptr);
    // The lookup above stops at the first match, so the sprites are counted here to show that Buy
    // has its usual image back beside Plain's.
    int buttons = 0;
    for (const auto& c : world().LastDrawList().commands)
        if (c.kind == DrawCommand::Kind::Sprite && c.sprite == "ui/button") ++buttons;
    EXPECT_EQ(buttons, 2);
}

// Sprites marked overUi are drawn after every document, among themselves by sorting order; the rest
// of the world under the UI as always.
TEST_F(UIDrawingTest, SpritesMarkedOverTheUiAreDrawnAfterIt) {
    for (const char* id : {"ground", "coin", "high_coin"}) WriteFile("assets/sprites/" + std::string(id) + ".png",
                                                                     testing_support::PngHeader(10, 10));
    GameObject& camera = scene().CreateObject("Main Camera");
    camera.AddComponent<Camera>();
    camera.SetTag("MainCamera");
    // The id serves as both object name and sprite name, which is what lets the test find "coin"
    // by name further down.
    const auto sprite = [this](const char* id, int32_t order, bool over) {
        auto& sr = scene().CreateObject(id).AddComponent<SpriteRenderer>();
        sr.sprite = id;
        sr.sortingOrder = order;
        sr.overUi = over;
    };
    // Created out of sorting order, high_coin before coin, so that creation order alone could not
    // give the expected result.
    sprite("high_coin", 40, true);
    sprite("ground", 50, false);  // above the coins by order, still under the UI
    sprite("coin", 30, true);
    Document(R"(<UI><VisualElement style="background-image: ui/banner; width: 100px; height: 50px"/></UI>)", 5);
    run->Frame();
    std::vector<std::string> order;
    for (const auto& c : world().LastDrawList().commands)
        if (c.kind == DrawCommand::Kind::Sprite) order.push_back(c.sprite);
    // Sorting order counts only within each group: ground has the highest, 50, but is drawn first
    // because it is not marked, and the coins follow the banner as 30, then 40.
    EXPECT_EQ(order, (std::vector<std::string>{"ground", "ui/banner", "coin", "high_coin"}));

    // Without the mark the coin joins the world's sprites, where its 30 puts it before ground's
    // 50, so both now come ahead of the banner.
    scene().FindByName("coin")->GetComponent<SpriteRenderer>()->overUi = false;
    run->Frame();
    // The names are appended, so the first frame's must go before collecting again.
    order.clear();
    for (const auto& c : world().LastDrawList().commands)
        if (c.kind == DrawCommand::Kind::Sprite) order.push_back(c.sprite);
    EXPECT_EQ(order, (std::vector<std::string>{"coin", "ground", "ui/banner", "high_coin"}));
}

TEST_F(UIDrawingTest, ImagesTakeTheirSliceBordersFromTheSpriteCatalogue) {
    CopyRealContent("assets/sprites/ui/button.png");
    // The four borders all differ, so that the checks on index 0 and index 3 below would notice a
    // changed order.
    WriteFile("assets/sprites/sprites.json", R"({"ui/button": {"slice": [20, 18, 16, 14]}})");
    UIDocument& doc = Document(R"(<UI>
      <Button name="Own" text="a"/>
      <Button name="Styled" text="b" style="background-slice: 4px"/>
    </UI>)");
    (void)doc;
    run->Frame();
    const DrawList& list = world().LastDrawList();
    const auto sprites = OfKind(list, DrawCommand::Kind::Sprite);
    ASSERT_EQ(sprites.size(), 2u);
    EXPECT_TRUE(sprites[0]->sliced);
    EXPECT_FLOAT_EQ(list.SliceOf(*sprites[0]).borders[0], 20);
    EXPECT_FLOAT_EQ(list.SliceOf(*sprites[0]).borders[3], 14);
    EXPECT_TRUE(sprites[1]->sliced);
    // The single 4px applies to every side, so index 1 is 4 here and not the catalogue's 18.
    EXPECT_FLOAT_EQ(list.SliceOf(*sprites[1]).borders[1], 4) << "a style's own borders win";
}

// The painter finds an image it has seen without asking where the content folder is for every
// element; a folder newly named by the environment must still be seen by the next frame's paint.
TEST_F(UIDrawingTest, ImageSliceBordersFollowAContentFolderNamedByTheEnvironment) {
    CopyRealContent("assets/sprites/ui/button.png");
    WriteFile("assets/sprites/sprites.json", R"({"ui/button": {"slice": [20, 18, 16, 14]}})");
    // The second folder lists the same sprite with other borders, so the first border tells which
    // catalogue was read: 20 or 6.
    WriteFile("moved/assets/sprites/sprites.json", R"({"ui/button": {"slice": [6, 5, 4, 3]}})");
    // A copy of the path, needed at the end to put the folder back after the setting has been
    // cleared.
    const auto test_dir = engine::Content::Dir();
    // Copying a file does not create its parent folders, so they have to exist first.
    std::filesystem::create_directories(test_dir / "moved/assets/sprites/ui");
    std::filesystem::copy_file(test_dir / "assets/sprites/ui/button.png",
                               test_dir / "moved/assets/sprites/ui/button.png");
    Document(R"(<UI><Button name="Own" text="a"/></UI>)");

    const char* was = std::getenv("HOLDLINE_CONTENT_DIR");
    // Copied into a string because the text getenv points to may not survive the setenv calls; the
    // pointer itself is used later only to tell whether the variable was set.
    const std::string saved = was ? was : "";
    setenv("HOLDLINE_CONTENT_DIR", test_dir.c_str(), 1);
    engine::Content::SetDir({});  // the environment now names the same folder
    // Runs a frame of its own and reports the first border it drew. A missing or unsliced image
    // gives -1, which matches no expected value, instead of indexing an empty list.
    const auto first_border = [&] {
        run->Frame();
        const DrawList& list = world().LastDrawList();
        const auto sprites = OfKind(list, DrawCommand::Kind::Sprite);
        return sprites.empty() || !sprites[0]->sliced ? -1.0f : list.SliceOf(*sprites[0]).borders[0];
    };
    const float before = first_border();
    // Only the environment changes here; SetDir is not called again, so the paint has to notice
    // the new folder by itself.
    setenv("HOLDLINE_CONTENT_DIR", (test_dir / "moved").c_str(), 1);
    const float moved = first_border();
    // A second frame with nothing changed, to show that the new borders stay.
    const float again = first_border();
    if (was)
        setenv("HOLDLINE_CONTENT_DIR", saved.c_str(), 1);
    else
        unsetenv("HOLDLINE_CONTENT_DIR");
    // The environment belongs to the whole process, so it and the folder are put back before the
    // results are checked.
    engine::Content::SetDir(test_dir);

    EXPECT_FLOAT_EQ(before, 20);
    EXPECT_FLOAT_EQ(moved, 6) << "the first paint after the move reads the new catalogue";
    EXPECT_FLOAT_EQ(again, 6);
}

// The document with the higher order is created first, so drawing in creation order would put
// "top" first and fail.
TEST_F(UIDrawingTest, HigherDocumentsDrawLaterOverTheWorld) {
    Document("<UI><Label text=\"top\"/></UI>", 5);
    Document("<UI><Label text=\"bottom\"/></UI>", -1);
    run->Frame();
    const DrawList& list = world().LastDrawList();
    const auto texts = OfKind(list, DrawCommand::Kind::Text);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(list.TextOf(*texts[0]).text, "bottom");
    EXPECT_EQ(list.TextOf(*texts[1]).text, "top");
}

TEST_F(UIDrawingTest, ScaledElementsScaleTheirDrawing) {
    Document(R"(<UI>
      <VisualElement style="position: absolute; left: 0; top: 0; width: 200px; height: 40px; scale: 0.25 0.5;
                            transform-origin: left top; background-color: white">
        <Label text="x" style="font-size: 20px"/>
      </VisualElement>
    </UI>)");
    run->Frame();
    const DrawList& list = world().LastDrawList();
    // 200 by 40 scaled by 0.25 and 0.5 is 50 by 20. The left top origin keeps the corner at 0, 0;
    // scaling about the centre would have moved it to 75, 10.
    ExpectRect(OfKind(list, DrawCommand::Kind::Rect)[0]->dst, {0, 0, 50, 20});
    // With unequal scales the font follows the vertical one: 20 * 0.5 = 10, where the horizontal
    // one would give 5.
    EXPECT_FLOAT_EQ(list.TextOf(*OfKind(list, DrawCommand::Kind::Text)[0]).font_size, 10);
}

using UITransitionTest = UITest;

TEST_F(UITransitionTest, ATranslationUnderAOneSecondTransitionIsHalfwayAtHalfASecond) {
    // The characters' container slides up from where its style put it.
    UIDocument& doc = Document(R"(<UI>
      <VisualElement name="CharactersContainer" style="height: 100px; translate: 0 300px"/>
    </UI>)");
    VisualElement* box = doc.rootVisualElement()->Q("CharactersContainer");
    // This frame shows the starting place before a new target is written, so the slide below has
    // 300 to start from.
    run->Frame();
    EXPECT_EQ(box->shownTranslate(), (Vec2{0, 300})) << "a document starts where its style puts it";

    box->style().transitionDuration = 1;
    box->style().translate = {0, 0};
    // Five frames of 0.1 s are half of the 1 s duration, so 300 has come down to 150.
    run->Frames(5, 0.1);
    EXPECT_NEAR(box->shownTranslate().y, 150, 0.01);
    EXPECT_NEAR(box->worldBound().y, 150, 0.01) << "the drawn box follows";
    run->Frames(5, 0.1);
    // Ten steps of 0.1 need not add up to exactly 1 in floating point, hence the small tolerance;
    // once the further frames have run, the target must be met exactly.
    EXPECT_NEAR(box->shownTranslate().y, 0, 1e-4);
    run->Frames(5, 0.1);
    EXPECT_EQ(box->shownTranslate(), (Vec2{0, 0}));
}

TEST_F(UITransitionTest, ANewTargetMidwaySlidesOnFromWhereItIs) {
    UIDocument& doc = Document("<UI><VisualElement name=\"Bar\" style=\"transition-duration: 1s\"/></UI>");
    VisualElement* bar = doc.rootVisualElement()->Q("Bar");
    // Written before any frame has run, yet the bar slides there from 0 and does not start at 100.
    bar->style().translate = {100, 0};
    run->Frames(5, 0.1);
    EXPECT_NEAR(bar->shownTranslate().x, 50, 0.01);
    // The new slide starts from the 50 shown now and takes a full second of its own: half of the
    // way from 50 to -50 is 0. Starting from the old target of 100 would give 25 instead.
    bar->style().translate = {-50, 0};
    run->Frames(5, 0.1);
    EXPECT_NEAR(bar->shownTranslate().x, 0, 0.01);
    // Without a duration a change is immediate.
    bar->style().transitionDuration = 0;
    // The bar is still on its way to -50 here; with the duration at 0 that slide is dropped and
    // the next frame shows the new place.
    bar->style().translate = {7, 8};
    run->Frame();
    EXPECT_EQ(bar->shownTranslate(), (Vec2{7, 8}));
}

}  // namespace
