#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/scene_loader.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "tests/engine/render/test_content.h"
#include "tests/support/engine_test.h"

namespace {
using namespace engine;

// The default view: 1280 x 720 pixels, orthographic size 5, so 72 pixels a world unit, and world
// (0, 0) at the centre (640, 360).
class SpriteTest : public testing_support::EngineTest {
  protected:
    // The images are 1 x 1 unit, 72 pixels square, for "a" to "e", and 2 x 1 units for "box",
    // "corner" and "offcentre". "frame" is 2 x 2 units, because its 50 ppu doubles its 100 pixels.
    // The catalogue may name images written after it, since nothing is looked up until a test
    // runs.
    SpriteTest() {
        content.Sprite("box", 200, 100);  // 2 x 1 units at 100 ppu
        content.Sprite("frame", 100, 100);
        for (const char* id : {"a", "b", "c", "d", "e"}) content.Sprite(id, 100, 100);
        content.Catalog(R"({"frame": {"ppu": 50, "slice": [10, 20, 30, 40]},
                            "corner": {"pivot": [0, 0]}, "offcentre": {"pivot": [0.25, 0.5]}})");
        content.Sprite("corner", 200, 100);
        content.Sprite("offcentre", 200, 100);
        camera = &scene().CreateObject("Main Camera").AddComponent<Camera>();
        // The tag makes this the camera that is used even when another one is active.
        camera->gameObject().SetTag("MainCamera");
    }

    // The object is named after its sprite id, which lets a test find it again with FindByName.
    // Creation order matters to callers, because it settles ties in sorting.
    SpriteRenderer& Make(const std::string& sprite, Vec3 at = {}) {
        GameObject& o = scene().CreateObject(sprite);
        o.SetPosition(at);
        auto& sr = o.AddComponent<SpriteRenderer>();
        sr.sprite = sprite;
        return sr;
    }
    // Leaves out commands of other kinds and keeps the rest in the order they are drawn, so an
    // index into the result is a place in the sprite order.
    std::vector<DrawCommand> Sprites() {
        std::vector<DrawCommand> out;
        for (const DrawCommand& c : run->backend().LastFrame().commands)
            if (c.kind == DrawCommand::Kind::Sprite) out.push_back(c);
        return out;
    }
    std::vector<std::string> Order() {
        std::vector<std::string> ids;
        for (const DrawCommand& c : Sprites()) ids.push_back(c.sprite);
        return ids;
    }

    // Members are built before the constructor body runs, so content is ready when the constructor
    // writes its images into it.
    render_test::TestContent content;
    Camera* camera = nullptr;
};

// Compares in pixels with a tolerance of a thousandth, as the values come out of float arithmetic
// on world units.
void ExpectRect(const Rect& r, Rect expected) {
    EXPECT_NEAR(r.x, expected.x, 1e-3);
    EXPECT_NEAR(r.y, expected.y, 1e-3);
    EXPECT_NEAR(r.w, expected.w, 1e-3);
    EXPECT_NEAR(r.h, expected.h, 1e-3);
}

TEST_F(SpriteTest, PlacedByPivotPixelsPerUnitAndTheMainCamera) {
    struct Case {
        const char* name;
        const char* sprite;
        Vec3 at;
        Vec2 size;
        bool flip;
        Rect expected;
    };
    // An empty size, or a 0 in one axis, means the image's own size on that axis. For the first
    // case, (1, 1) lands on pixel (712, 288); half of 144 x 72 off that gives (640, 252). The
    // mirrored case flips about the pivot: 0.25 * 144 = 36 pixels lie left of 640 unflipped,
    // giving 604, and 108 when flipped, giving 532.
    const Case cases[] = {
        {"centred pivot, own size", "box", {1, 1, 0}, {}, false, {640, 252, 144, 72}},
        {"bottom-left pivot", "corner", {0, 0, 0}, {}, false, {640, 288, 144, 72}},
        {"explicit width, own height", "box", {0, 0, 0}, {3, 0}, false, {532, 324, 216, 72}},
        {"explicit size", "box", {0, 0, 0}, {1, 2}, false, {604, 288, 72, 144}},
        {"off-centre pivot", "offcentre", {0, 0, 0}, {}, false, {604, 324, 144, 72}},
        {"off-centre pivot, mirrored about the position",
         "offcentre",
         {0, 0, 0},
         {},
         true,
         {532, 324, 144, 72}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpriteRenderer& sr = Make(c.sprite, c.at);
        sr.size = c.size;
        sr.flipX = c.flip;
        run->Frame();
        const auto drawn = Sprites();
        ASSERT_EQ(drawn.size(), 1u);
        ExpectRect(drawn[0].dst, c.expected);
        EXPECT_EQ(drawn[0].flip_x, c.flip);
        EXPECT_FALSE(drawn[0].sliced);
        // The object is destroyed and one more frame run before the next case, which expects
        // exactly one sprite in the list.
        scene().Destroy(sr.object());
        run->Frame();
    }
}

TEST_F(SpriteTest, FollowsTheCameraAndItsSizeAndCarriesTheTint) {
    SpriteRenderer& sr = Make("box", {1, 1, 0});
    sr.color = Color{1, 0, 0, 0.5f};
    // The sprite now sits at the view's centre. At 144 pixels a unit its 2 x 1 units become 288 x
    // 144, so the corner is (640 - 144, 360 - 72) = (496, 288).
    camera->gameObject().SetPosition({1, 1, -10});
    camera->orthographicSize = 2.5f;  // 144 pixels a unit
    run->Frame();
    const auto drawn = Sprites();
    ASSERT_EQ(drawn.size(), 1u);
    ExpectRect(drawn[0].dst, {496, 288, 288, 144});
    EXPECT_EQ(drawn[0].color, (Color{1, 0, 0, 0.5f}));
}

TEST_F(SpriteTest, TheFrameIsClearedToTheMainCamerasBackground) {
    camera->backgroundColor = Color::FromRgba8(10, 20, 30);
    GameObject& other = scene().CreateObject("Other Camera");
    other.AddComponent<Camera>().backgroundColor = Color::FromRgba8(200, 0, 0);
    run->Frame();
    EXPECT_EQ(run->backend().LastFrame().clear, Color::FromRgba8(10, 20, 30)) << "the one tagged MainCamera";
    // With the tagged camera inactive the frame still has a view, taken from the remaining active
    // camera.
    camera->gameObject().SetActive(false);
    run->Frame();
    EXPECT_EQ(run->backend().LastFrame().clear, Color::FromRgba8(200, 0, 0)) << "else the first active one";
}

TEST_F(SpriteTest, SortedByOrderThenFartherZFirstThenCreation) {
    struct Spec {
        const char* id;
        int order;
        float z;
    };
    // Made in this order.
    const Spec specs[] = {{"a", 1, 0}, {"b", 0, 0}, {"c", 0, 5}, {"d", 0, 0}, {"e", -2, -3}};
    for (const Spec& s : specs) Make(s.id, {0, 0, s.z}).sortingOrder = s.order;
    run->Frame();
    EXPECT_EQ(Order(), (std::vector<std::string>{"e", "c", "b", "d", "a"}));

    // The dead zombie's sorting order change takes effect at once.
    scene().FindByName("a")->GetComponent<SpriteRenderer>()->sortingOrder = -5;
    run->Frame();
    EXPECT_EQ(Order(), (std::vector<std::string>{"a", "e", "c", "b", "d"}));
}

// A few sprites are sorted one way, a crowd another; both keep equal keys in creation order (with 30,
// sprites 0 and 24 share an order and stand at 0 and -0).
class SpriteSortTest : public SpriteTest, public ::testing::WithParamInterface<size_t> {};

TEST_P(SpriteSortTest, OrdersAndDepthsOfEverySignAndSizeSortAsNumbers) {
    // Orders and depths that differ in every byte, -0 and 0 as one depth, made in a scrambled order;
    // each sprite is told apart by where it stands.
    const int orders[] = {-70000, -1, 0, 1, 255, 256, 65536, 30};
    const float depths[] = {0.0f, -0.0f, -2.5f, 3.0f, 1e-3f, -1e6f, 1e6f};
    struct Made {
        int order;
        float z;
        size_t index;
    };
    std::vector<Made> made;
    for (size_t i = 0; i < GetParam(); ++i) {
        const Made m{orders[(i * 7) % std::size(orders)], depths[(i * 5) % std::size(depths)], i};
        Make("a", {-8 + 0.125f * static_cast<float>(i), 0, m.z}).sortingOrder = m.order;
        made.push_back(m);
    }
    std::stable_sort(made.begin(), made.end(), [](const Made& a, const Made& b) {
        if (a.order != b.order) return a.order < b.order;
        return a.z > b.z;
    });
    for (int frame = 0; frame < 2; ++frame) {  // the second frame finds them in the same order
        run->Frame();
        const auto drawn = Sprites();
        ASSERT_EQ(drawn.size(), made.size());
        for (size_t k = 0; k < made.size(); ++k)
            ASSERT_NEAR(drawn[k].dst.x, 640 + (-8 + 0.125f * static_cast<float>(made[k].index)) * 72 - 36,
                        1e-2)
                << "place " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(FewAndMany, SpriteSortTest, ::testing::Values(size_t{30}, size_t{120}));

TEST_F(SpriteTest, SpritesOutsideTheViewOrNotLiveAreNotDrawn) {
    // A 1-unit sprite at x = 20 starts at 19.5, beyond 8.89. "c" reaches up to -5.1, while the
    // view ends at -5. "d", "e" and the template are in view, or would be, but are disabled,
    // inactive and not a live object.
    Make("a", {20, 0, 0});     // far right
    Make("b", {9.2f, 0, 0});   // its left edge, 8.7, is inside the view, which ends at 8.89
    Make("c", {0, -5.6f, 0});  // just below the view
    Make("d", {0, 0, 0}).SetEnabled(false);
    Make("e", {0, 0, 0}).gameObject().SetActive(false);
    GameObject& tmpl = scene().CreateTemplate("template");
    tmpl.AddComponent<SpriteRenderer>().sprite = "box";
    run->Frame();
    EXPECT_EQ(Order(), (std::vector<std::string>{"b"}));

    // The view now spans about 11.1 to 28.9 in x, so "a" comes in and "b", whose right edge is
    // 9.7, goes out.
    camera->gameObject().SetPosition({20, 0, -10});
    run->Frame();
    EXPECT_EQ(Order(), (std::vector<std::string>{"a"}));
}

TEST_F(SpriteTest, NoCameraOrNoImageDrawsNothing) {
    // No image was written for this id. Three frames ask for it and one warning must come out.
    Make("missing");
    SpriteRenderer& empty = Make("a");
    empty.sprite.clear();
    run->Frames(3);
    EXPECT_TRUE(Sprites().empty());
    int warnings = 0;
    for (const LogLine& line : Log::Captured()) warnings += line.text == "Sprite not found: missing";
    EXPECT_EQ(warnings, 1);

    // "b" has an image and stands in the middle of the view, so only the lack of an active camera
    // can keep it from being drawn.
    Make("b");
    camera->gameObject().SetActive(false);
    run->Frame();
    EXPECT_TRUE(Sprites().empty());
}

TEST_F(SpriteTest, SlicedSpritesCarryTheirBordersScaledToTheView) {
    SpriteRenderer& sr = Make("frame");
    sr.drawMode = SpriteDrawMode::Sliced;
    // The size is in world units and replaces the image's own 2 x 2; the borders are not stretched
    // with it.
    sr.size = {3.2f, 3.2f};
    run->Frame();
    const auto drawn = Sprites();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_TRUE(drawn[0].sliced);
    // Border data is fetched through the frame's list using the command. The borders stay in image
    // pixels and the scale turns them into screen pixels: 72 / 50 = 1.44, so the 10-pixel border
    // covers 14.4 pixels, or 0.2 units, however large the sprite is.
    const SliceData& slice = run->backend().LastFrame().SliceOf(drawn[0]);
    EXPECT_FLOAT_EQ(slice.borders[0], 10);
    EXPECT_FLOAT_EQ(slice.borders[1], 20);
    EXPECT_FLOAT_EQ(slice.borders[2], 30);
    EXPECT_FLOAT_EQ(slice.borders[3], 40);
    EXPECT_FLOAT_EQ(slice.scale, 72.0f / 50.0f);  // a border keeps its world width
    ExpectRect(drawn[0].dst, {640 - 1.6f * 72, 360 - 1.6f * 72, 3.2f * 72, 3.2f * 72});
}

// Sprites met in order for a while (in runs of equal keys), then out of it, are put in order
// afterwards, equal keys still in creation order; each sliced one keeps its own borders.
TEST_F(SpriteTest, SpritesMetOutOfOrderArePutInOrderWithTheirSliceBorders) {
    Make("b").sortingOrder = 0;
    Make("c").sortingOrder = 0;
    Make("d").sortingOrder = 1;
    SpriteRenderer& frame = Make("frame");
    frame.drawMode = SpriteDrawMode::Sliced;
    frame.sortingOrder = 2;
    // The orders so far were 0, 0, 1, 2; this -1 is the first to break the run. "box" then ties
    // with "d" at 1 and, being made later, must come after it, while "frame" moves behind both.
    Make("a").sortingOrder = -1;
    SpriteRenderer& box = Make("box");  // no slice borders of its own
    box.drawMode = SpriteDrawMode::Sliced;
    box.sortingOrder = 1;
    run->Frame();
    EXPECT_EQ(Order(), (std::vector<std::string>{"a", "b", "c", "d", "box", "frame"}));
    const DrawList& list = run->backend().LastFrame();
    const auto drawn = Sprites();
    ASSERT_EQ(drawn.size(), 6u);
    for (size_t i = 0; i < 4; ++i) EXPECT_FALSE(drawn[i].sliced) << i;
    ASSERT_TRUE(drawn[4].sliced);
    // A sliced sprite without borders is still marked as sliced and gets zero borders with its own
    // scale, here at 100 ppu. If sorting mixed up the border data, it would show the 10 and 40
    // that belong to "frame".
    EXPECT_FLOAT_EQ(list.SliceOf(drawn[4]).borders[0], 0);
    EXPECT_FLOAT_EQ(list.SliceOf(drawn[4]).borders[3], 0);
    EXPECT_FLOAT_EQ(list.SliceOf(drawn[4]).scale, 72.0f / 100.0f);
    ASSERT_TRUE(drawn[5].sliced);
    EXPECT_FLOAT_EQ(list.SliceOf(drawn[5]).borders[0], 10);
    EXPECT_FLOAT_EQ(list.SliceOf(drawn[5]).borders[3], 40);
    EXPECT_FLOAT_EQ(list.SliceOf(drawn[5]).scale, 72.0f / 50.0f);
}

// Both images are 144 pixels wide, so the height tells them apart: 72 for "box", 144 for "frame".
TEST_F(SpriteTest, ChangingTheSpriteIdRedrawsWithTheNewImage) {
    SpriteRenderer& sr = Make("box");
    run->Frame();
    sr.sprite = "frame";  // 100 x 100 at 50 ppu: 2 x 2 units
    run->Frame();
    const auto drawn = Sprites();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].sprite, "frame");
    EXPECT_NEAR(drawn[0].dst.w, 144, 1e-3);
    EXPECT_NEAR(drawn[0].dst.h, 144, 1e-3);
    // DrawnSize answers in world units, 100 pixels / 50 ppu on each axis, and follows the new id
    // as well.
    EXPECT_EQ(sr.DrawnSize(), (Vec2{2, 2}));
}

// A renderer notices a new id by its text: ids of one length that differ in a single place, at
// either end or in the middle, short and long, must each be noticed the next frame.
TEST_F(SpriteTest, AnIdChangedToAnotherOfTheSameLengthIsNoticed) {
    struct Case {
        const char* from;
        const char* to;
    };
    const Case cases[] = {
        {"abc", "abd"},                                  // too short for words
        {"walk_0_a", "walk_0_b"},                        // exactly one word
        {"zombie/walk_0", "zombie/walk_1"},              // the words overlap
        {"xombie/walk_9", "zombie/walk_9"},              // differs first
        {"zombie/walk__0", "zombie_walk__0"},            // differs where the words overlap
        {"gold/idle_00_abcd", "gold/idle_01_abcd"},      // too long for two words
        {"zombie/walk_000", "zombie/walk_001"},
    };
    for (const Case& c : cases) {
        // No id appears in two cases, so a size remembered from an earlier one cannot mislead. The
        // old image is 1 unit wide and the new one 2, so the drawn width shows that the image data
        // was renewed along with the id.
        content.Sprite(c.from, 100, 100);
        content.Sprite(c.to, 200, 100);
        SpriteRenderer& sr = Make(c.from);
        // The renderer has to draw the old id once first; otherwise there would be nothing
        // remembered for the change to be compared with.
        run->Frame();
        sr.sprite = c.to;
        run->Frame();
        const auto drawn = Sprites();
        ASSERT_EQ(drawn.size(), 1u) << c.to;
        EXPECT_EQ(drawn[0].sprite, c.to);
        EXPECT_NEAR(drawn[0].dst.w, 144, 1e-3) << c.to;  // the new image's 2 units
        scene().Destroy(ObjectRef(&sr.gameObject()));
        run->Frame();
    }
}

TEST_F(SpriteTest, SceneFilesSetEveryFieldByName) {
    const auto doc = nlohmann::json::parse(R"({"objects": [{"id": "marker", "name": "Marker", "components": [
        {"type": "SpriteRenderer", "fields": {"sprite": "frame", "color": "#ff000080", "sortingOrder": 3,
         "size": [1.5, 2], "drawMode": "Sliced", "flipX": true}}]}]})");
    const SceneLoadResult r = SceneLoader::LoadJson(scene(), doc);
    ASSERT_TRUE(r.ok) << r.error;
    // The lookup uses the file's "id", which differs from the object's name in its first letter.
    auto* sr = r.Get<SpriteRenderer>("marker");
    ASSERT_NE(sr, nullptr);
    EXPECT_EQ(sr->sprite, "frame");
    EXPECT_EQ(sr->sortingOrder, 3);
    EXPECT_EQ(sr->size, (Vec2{1.5f, 2}));
    EXPECT_EQ(sr->drawMode, SpriteDrawMode::Sliced);
    EXPECT_TRUE(sr->flipX);
    EXPECT_FLOAT_EQ(sr->color.r, 1);
    // The last two hex digits are alpha: 80 is 128 of 255, about 0.502, so comparing with 0.5
    // would fail.
    EXPECT_NEAR(sr->color.a, 128 / 255.0f, 1e-6);
}

}  // namespace
