// The scrolling scenery: recycling the layers, the stop a second after each recycle, the space-key stop,
// the scenery sets the chapters take in turn, and the boss tint.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/scene_loader.h"
#include "engine/input/input.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween.h"
#include "game/combat/levels.h"
#include "game/presentation/backgraund_boss_animation.h"
#include "game/presentation/mover_background.h"
#include "game/presentation/register_presentation.h"
#include "game/presentation/repeat_background.h"
#include "game/presentation/scenery_sets.h"
#include "game/state/game_state.h"
#include "tests/support/engine_test.h"

namespace game {
namespace {

// One value serves as the spacing of the layers and as _backgroundSize, so a recycled layer lands
// flush against its neighbour. Changing only one of the two uses would open a gap or an overlap.
constexpr float kWidth = 17.78f;

// Builds a camera, a moving parent and a strip of three layers from scene JSON. The strip is a
// child of the mover, so the mover's motion carries the layers past the camera.
class SceneryTest : public testing_support::EngineTest {
  protected:
    SceneryTest() {
        // isMove is static and outlives a test, so it is put back before the scene exists. The
        // component types must be registered before LoadJson, which finds them by the names in the
        // JSON.
        ResetGameState();
        RegisterPresentationTypes();
        // The layers are listed from left to right, which is why the tests expect index 0 leftmost
        // and index 2 rightmost at the start.
        nlohmann::json layers = nlohmann::json::array();
        for (float x : {-kWidth, 0.0f, kWidth})
            layers.push_back({{"name", "Layer"}, {"position", {x, -2, 0}}});
        const nlohmann::json doc = {
            {"objects",
             {{{"id", "camera"},
               {"name", "Main Camera"},
               {"tag", "MainCamera"},
               {"position", {0, 0, -10}},
               {"components", {{{"type", "Camera"}, {"fields", {{"orthographicSize", 5}}}}}}},
              {{"id", "mover"},
               {"name", "GroundMover"},
               {"position", {0, -2, 0}},
               {"components", {{{"type", "MoverBackground"}, {"fields", {{"_speedBackground", 10}}}}}},
               {"children",
                {{{"id", "strip"},
                  {"name", "Ground"},
                  {"components", {{{"type", "RepeatBackground"}, {"fields", {{"_backgroundSize", kWidth}}}}}},
                  {"children", layers}}}}}}}};
        loaded = engine::SceneLoader::LoadJson(scene(), doc);
        EXPECT_TRUE(loaded.ok) << loaded.error;
        strip = loaded.Get<RepeatBackground>("strip");
        mover = loaded.Get<MoverBackground>("mover");
    }
    // The objects go first and the static fields are reset last, so anything a component writes
    // while being destroyed does not reach the next test.
    ~SceneryTest() override {
        scene().DestroyAll();
        ResetGameState();
    }
    // Scrolling runs to the left, so progress shows as a falling x and a standstill as an
    // unchanged one.
    float X() const { return mover->gameObject().position().x; }

    engine::SceneLoadResult loaded;
    // Both point at components owned by the scene and are valid only until its DestroyAll.
    RepeatBackground* strip = nullptr;
    MoverBackground* mover = nullptr;
};

// Drives three level advances. Each must move exactly one layer from the left end to the right
// end, then clear isMove about a second later.
TEST_F(SceneryTest, RecyclingCyclesTheLeftmostLayerAndStopsASecondAfter) {
    run->Frame();
    ASSERT_EQ(strip->_layers.size(), 3u);
    // An orthographic size is half the visible height, so 5 in the scene gives 10 here.
    EXPECT_EQ(strip->_viewZoneCamera, 10);  // the camera's full height
    EXPECT_EQ(strip->LeftIndex(), 0);
    EXPECT_EQ(strip->RightIndex(), 2);

    std::vector<int32_t> lefts = {strip->LeftIndex()};
    std::vector<double> stops;
    double t = 0;
    // With three layers, three advances bring the first one back to the left end: 0, 1, 2, 0.
    for (int advance = 0; advance < 3; ++advance) {
        RepeatBackground::isMove = true;  // what a level advance does
        const int32_t before = strip->LeftIndex();
        // Elapsed time starts at 0 and only grows, so a negative value can stand for "no recycle
        // seen yet".
        double recycledAt = -1;
        // The loop normally ends when the strip clears isMove. The cap of 600 frames keeps a strip
        // that does not stop from hanging the test.
        for (int frame = 0; frame < 60 * 10 && RepeatBackground::isMove; ++frame) {
            run->Frame();
            t += engine::HeadlessRunner::kFrame;
            // The second condition keeps the time of the first frame after the change. Without it
            // recycledAt would follow t to the end of the loop and the measured delay would be
            // zero.
            if (strip->LeftIndex() != before && recycledAt < 0) {
                recycledAt = t;
                // The old leftmost went behind the old rightmost, at the height of the strip's parent.
                const engine::GameObject* moved =
                    strip->_layers[static_cast<size_t>(strip->RightIndex())].get();
                // Adding 2 modulo 3 steps back by one around the ring without going negative: a
                // right index of 0 gives 2, and 1 gives 0.
                const engine::GameObject* previous =
                    strip->_layers[static_cast<size_t>((strip->RightIndex() + 2) % 3)].get();
                EXPECT_NEAR(moved->position().x, previous->position().x + kWidth, 1e-3);
                EXPECT_FLOAT_EQ(moved->position().y, -2);
            }
        }
        // Checked before the subtraction below, because a leftover -1 would yield a meaningless
        // delay.
        ASSERT_GE(recycledAt, 0) << "advance " << advance;
        // Tells a real stop from a loop that merely ran out of frames.
        EXPECT_FALSE(RepeatBackground::isMove);
        stops.push_back(t - recycledAt);
        lefts.push_back(strip->LeftIndex());
    }
    EXPECT_EQ(lefts, (std::vector<int32_t>{0, 1, 2, 0}));
    // The delay is measured in whole frames, so it can miss one second slightly; the tolerance
    // allows for that.
    for (double s : stops) EXPECT_NEAR(s, 1.0, 0.02);
    // Standing still: nothing moves until the next advance.
    const float x = X();
    run->Seconds(2);
    EXPECT_EQ(X(), x);
}

// The key pauses the scrolling while held, but leaves isMove alone, so the same move goes on after
// release.
TEST_F(SceneryTest, TheSpaceKeyStopsTheMotionFromTheNextFrameWithoutEndingTheMove) {
    run->Frame();
    const float before = X();
    // Key itself runs a frame, which is why x has already fallen on the next line although no
    // Frame call stands between.
    run->Key(engine::Key::Space, true);  // a frame in which the key is seen, obeyed from the next
    EXPECT_LT(X(), before);
    const float held = X();
    run->Frames(10);
    EXPECT_EQ(X(), held);
    // If the key cleared isMove, the release below could not set the strip going again without a
    // new advance.
    EXPECT_TRUE(RepeatBackground::isMove);
    run->Key(engine::Key::Space, false);
    run->Frames(2);
    EXPECT_LT(X(), held);
}

// Two cameras compete: an active one without the tag, far off at x 100, and the tagged one, which
// is inactive. The strip must choose by tag and not by activity.
TEST_F(SceneryTest, TheGameCameraIsFoundWhileTheLoadingScreenHasItSwitchedOff) {
    // The fixture's scene already holds a tagged camera, so it has to go first. From here on mover
    // refers to a destroyed object, and X() must not be called in this test.
    scene().DestroyAll();
    ResetGameState();
    loaded = engine::SceneLoader::LoadJson(
        scene(),
        {{"objects",
          {{{"id", "load"},
            {"name", "LoadCamera"},
            {"position", {100, 0, -10}},
            {"components", {{{"type", "Camera"}}}}},
           {{"id", "camera"},
            {"name", "Main Camera"},
            {"tag", "MainCamera"},
            {"active", false},
            {"components", {{{"type", "Camera"}, {"fields", {{"orthographicSize", 4}}}}}}},
           {{"name", "Ground"},
            {"id", "strip"},
            {"components", {{{"type", "RepeatBackground"}, {"fields", {{"_backgroundSize", kWidth}}}}}},
            {"children",
             {{{"name", "A"}, {"position", {0, 0, 0}}}, {{"name", "B"}, {"position", {kWidth, 0, 0}}}}}}}}});
    ASSERT_TRUE(loaded.ok) << loaded.error;
    strip = loaded.Get<RepeatBackground>("strip");
    run->Frames(5);
    EXPECT_EQ(strip->_cameraTransform, loaded.Object("camera"));
    // Twice the size of 4 given to the tagged camera. The value differs from the fixture's 10, so
    // it also shows that the new scene was measured.
    EXPECT_EQ(strip->_viewZoneCamera, 8);
    EXPECT_EQ(strip->LeftIndex(), 0);  // the loading camera far to the right would recycle every frame
}

// The strip of the fixture above, with hills and ground on each layer, a sky and the sets.
class ScenerySetsTest : public SceneryTest {
  protected:
    ScenerySetsTest() {
        for (const engine::ObjectRef& layer : Layers()) {
            scene().CreateObject("FarHills", layer).AddComponent<engine::SpriteRenderer>().sprite = "a/hills";
            scene().CreateObject("Ground", layer).AddComponent<engine::SpriteRenderer>().sprite = "a/ground";
            for (const char* trail : {"FarHillsTrail", "GroundTrail"}) {
                engine::GameObject& piece = scene().CreateObject(trail, layer);
                piece.SetLocalPosition({-kWidth / 2, 0, 0});
                piece.AddComponent<engine::SpriteRenderer>().size = {kTrail, 1};
            }
        }
        engine::GameObject& holder = scene().CreateObject("Scenery");
        sky = &scene().CreateObject("Sky", holder.ref()).AddComponent<engine::SpriteRenderer>();
        next = &scene().CreateObject("SkyNext", holder.ref()).AddComponent<engine::SpriteRenderer>();
        sets = &holder.AddComponent<ScenerySets>();
        for (const std::string n : {"a", "b", "c"})
            sets->_sets.push_back({n, n + "/sky", n + "/hills", n + "/ground", n + "/hills_trail", n + "/ground_trail"});
        sets->_sky = engine::Ref<engine::SpriteRenderer>(sky);
        sets->_skyNext = engine::Ref<engine::SpriteRenderer>(next);
        sets->_strip = engine::Ref<RepeatBackground>(strip);
        sets->_fadeSeconds = 1;
    }
    std::vector<engine::ObjectRef> Layers() {
        std::vector<engine::ObjectRef> out;
        for (engine::ObjectId id : strip->gameObject().children()) out.emplace_back(scene(), id);
        return out;
    }
    static std::string SpriteOf(const engine::ObjectRef& layer, const char* child) {
        return layer->FindChild(child)->GetComponent<engine::SpriteRenderer>()->sprite;
    }
    static std::string GroundOf(const engine::ObjectRef& layer) { return SpriteOf(layer, "Ground"); }
    // Whether any of the stretch [left, right] (world x) is inside the view around the camera at x 0.
    bool Seen(float left, float right) const {
        const float half = 5 * aspect;
        return right > -half && left < half;
    }
    // The layers any part of which the view around the camera at x 0 shows.
    std::vector<engine::ObjectRef> Visible() {
        std::vector<engine::ObjectRef> out;
        for (const engine::ObjectRef& layer : Layers())
            if (std::abs(layer->position().x) < kWidth / 2 + 5 * aspect) out.push_back(layer);
        return out;
    }
    float aspect = 16.0f / 9.0f;  // the screen's width over its height
    static constexpr float kTrail = 6;
    engine::SpriteRenderer* sky = nullptr;
    engine::SpriteRenderer* next = nullptr;
    ScenerySets* sets = nullptr;
};

TEST_F(ScenerySetsTest, TheChaptersTakeTheSetsInTurn) {
    const std::pair<int32_t, int32_t> cases[] = {{1, 0}, {2, 1}, {3, 2}, {4, 0}, {8, 1}, {0, 0}, {-3, 0}};
    for (const auto& [chapter, set] : cases) EXPECT_EQ(sets->SetFor(chapter), set) << chapter;
    sets->_sets.clear();
    EXPECT_EQ(sets->SetFor(1), -1);
}

TEST_F(ScenerySetsTest, ARestoredChapterShowsItsSetAtOnce) {
    shared::UiTextLevel::_staticChapter = 2;
    RepeatBackground::isMove = false;
    run->Frame();
    EXPECT_EQ(sets->Shown(), 1);
    EXPECT_EQ(sets->ShownName(), "b");
    EXPECT_EQ(sky->sprite, "b/sky");
    for (const engine::ObjectRef& layer : Layers()) EXPECT_EQ(GroundOf(layer), "b/ground");
    EXPECT_EQ(next->color.a, 0);
}

// A new chapter: the land in view stays until it has scrolled away (the line walks on until it has),
// the layers out of view take the new set, the sky fades over.
TEST_F(ScenerySetsTest, ANewChaptersLandScrollsInAndTheSkyFadesOver) {
    RepeatBackground::isMove = false;
    run->Frame();
    ASSERT_EQ(sets->Shown(), 0);
    shared::UiTextLevel::_staticChapter = 2;
    RepeatBackground::isMove = true;  // the level advance
    run->Frame();
    EXPECT_EQ(sets->Shown(), 1);
    for (const engine::ObjectRef& layer : Visible()) EXPECT_EQ(GroundOf(layer), "a/ground") << "popped in view";
    for (const engine::ObjectRef& layer : Layers()) {
        const float x = layer->position().x;
        if (!Seen(x - kWidth / 2, x + kWidth / 2 + kTrail)) {  // nor its trail over the next layer
            EXPECT_EQ(GroundOf(layer), "b/ground");
        }
    }
    EXPECT_EQ(next->sprite, "b/sky");
    run->Seconds(0.5);
    EXPECT_GT(next->color.a, 0.3f);
    EXPECT_LT(next->color.a, 0.7f);
    EXPECT_EQ(sky->sprite, "a/sky");
    // Moving on until the old land is gone, then standing still within a second and a half.
    bool stopped = false;
    for (int frame = 0; frame < 60 * 20 && !stopped; ++frame) {
        run->Frame();
        stopped = !RepeatBackground::isMove;
        if (stopped) {
            for (const engine::ObjectRef& layer : Visible()) EXPECT_EQ(GroundOf(layer), "b/ground");
        }
    }
    EXPECT_TRUE(stopped);
    EXPECT_EQ(sky->sprite, "b/sky");
    EXPECT_EQ(next->color.a, 0);
    for (const engine::ObjectRef& layer : Visible()) {
        EXPECT_EQ(layer->FindChild("FarHills")->GetComponent<engine::SpriteRenderer>()->sprite, "b/hills");
    }
}

// Where a layer of the new set follows one of the old, the old set's trail runs over its left end; no
// layer shows a trail where both sides match. While the change walks by, nothing in view changes from
// one frame to the next (no land or trail pops in or out), and the line stops only once the old land and
// its trail are out of sight.
// The same at the screen shapes the game takes, from 4:3 to 21:9: a wider view sees more of the strip.
class ScenerySetsShapeTest : public ScenerySetsTest, public ::testing::WithParamInterface<engine::Vec2> {
  protected:
    ScenerySetsShapeTest() {
        run->backend().SetScreenSize(GetParam());
        aspect = GetParam().x / GetParam().y;
    }
};

TEST_P(ScenerySetsShapeTest, TheOldLandsTrailRunsOverTheNewLandsFirstLayerAndNothingPopsInView) {
    RepeatBackground::isMove = false;
    run->Frame();
    for (const engine::ObjectRef& layer : Layers()) {
        EXPECT_EQ(SpriteOf(layer, "GroundTrail"), "") << "no border, no trail";
        EXPECT_EQ(SpriteOf(layer, "FarHillsTrail"), "");
    }
    shared::UiTextLevel::_staticChapter = 2;
    RepeatBackground::isMove = true;
    // What each layer shows that the view can see: ground and trail, by the layer's place in the strip.
    auto seen = [&] {
        std::vector<std::string> out;
        for (const engine::ObjectRef& layer : Layers()) {
            const float x = layer->position().x;
            out.push_back(Seen(x - kWidth / 2, x + kWidth / 2) ? GroundOf(layer) : "-");
            out.push_back(Seen(x - kWidth / 2, x - kWidth / 2 + kTrail) ? SpriteOf(layer, "GroundTrail") : "-");
        }
        return out;
    };
    bool trailSeen = false;
    int frames = 0;
    for (; frames < 60 * 20 && RepeatBackground::isMove; ++frames) {
        std::vector<std::string> before = seen();
        std::vector<float> xs;
        for (const engine::ObjectRef& layer : Layers()) xs.push_back(layer->position().x);
        run->Frame();
        const std::vector<engine::ObjectRef> layers = Layers();
        const std::vector<std::string> after = seen();
        for (size_t i = 0; i < layers.size(); ++i) {
            if (std::abs(layers[i]->position().x - xs[i]) > kWidth) continue;  // recycled behind the others
            EXPECT_TRUE(before[2 * i] == "-" || after[2 * i] == "-" || before[2 * i] == after[2 * i])
                << "the ground of a layer in view changed at frame " << frames;
            EXPECT_TRUE(before[2 * i + 1] == "-" || after[2 * i + 1] == "-" || before[2 * i + 1] == after[2 * i + 1])
                << "a trail in view changed at frame " << frames;
        }
        for (const engine::ObjectRef& layer : layers) {
            const std::string trail = SpriteOf(layer, "GroundTrail");
            if (GroundOf(layer) == "b/ground" && !trail.empty()) {
                EXPECT_EQ(trail, "a/ground_trail");
                EXPECT_EQ(SpriteOf(layer, "FarHillsTrail"), "a/hills_trail");
                const float left = layer->position().x - kWidth / 2;
                trailSeen = trailSeen || Seen(left, left + kTrail);
            }
            if (GroundOf(layer) == "a/ground") {
                EXPECT_EQ(trail, "") << "the old land never takes a trail";
            }
        }
    }
    EXPECT_FALSE(RepeatBackground::isMove) << "still walking after " << frames << " frames";
    EXPECT_TRUE(trailSeen) << "the change walked by without its trail in view";
    for (const engine::ObjectRef& layer : Layers()) {
        const float left = layer->position().x - kWidth / 2;
        if (Seen(left, left + kTrail)) {
            EXPECT_EQ(SpriteOf(layer, "GroundTrail"), "") << "stopped on the border";
        }
        if (Seen(left, left + kWidth)) {
            EXPECT_EQ(GroundOf(layer), "b/ground");
        }
    }
}

// A chapter that changes again while the last change walks by: the trail in view stays until it has
// scrolled away, and the walk ends on the newest set alone.
TEST_F(ScenerySetsTest, AChangeDuringAChangeLeavesTheTrailInViewAlone) {
    RepeatBackground::isMove = false;
    run->Frame();
    shared::UiTextLevel::_staticChapter = 2;
    RepeatBackground::isMove = true;
    engine::ObjectRef carrier;
    for (int frame = 0; frame < 60 * 20 && !carrier; ++frame) {
        run->Frame();
        for (const engine::ObjectRef& layer : Layers()) {
            const float left = layer->position().x - kWidth / 2;
            if (SpriteOf(layer, "GroundTrail") == "a/ground_trail" && Seen(left, left + kTrail)) carrier = layer;
        }
    }
    ASSERT_TRUE(carrier) << "the trail never came into view";
    shared::UiTextLevel::_staticChapter = 3;
    bool kept = true;
    float lastX = carrier->position().x;
    for (int frame = 0; frame < 60 * 30 && RepeatBackground::isMove; ++frame) {
        run->Frame();
        if (carrier->position().x > lastX) break;  // put back behind the others: another place now
        lastX = carrier->position().x;
        const float left = lastX - kWidth / 2;
        if (Seen(left, left + kTrail)) kept = kept && SpriteOf(carrier, "GroundTrail") == "a/ground_trail";
    }
    for (int frame = 0; frame < 60 * 30 && RepeatBackground::isMove; ++frame) run->Frame();
    EXPECT_TRUE(kept) << "the trail in view changed";
    EXPECT_FALSE(RepeatBackground::isMove);
    for (const engine::ObjectRef& layer : Layers()) {
        const float x = layer->position().x;
        if (Seen(x - kWidth / 2, x + kWidth / 2)) {
            EXPECT_EQ(GroundOf(layer), "c/ground");
            EXPECT_EQ(SpriteOf(layer, "GroundTrail"), "") << "a trail left behind in view";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, ScenerySetsShapeTest,
                         ::testing::Values(engine::Vec2{1280, 720}, engine::Vec2{1680, 720}, engine::Vec2{960, 720}));

// Wires three sprites to the tint component by hand and lets the tests switch the boss level
// through the static BossLevelNumber.
class BossTintTest : public testing_support::EngineTest {
  protected:
    BossTintTest() {
        ResetGameState();
        RegisterPresentationTypes();
        engine::GameObject& scenery = scene().CreateObject("Scenery");
        // The parent stays inactive while its parts are added and is switched on only after the
        // three sprite fields are set, so the component does not become active with null sprites.
        scenery.SetActive(false);
        moon = &scene().CreateObject("Moon", scenery.ref()).AddComponent<engine::SpriteRenderer>();
        sky = &scene().CreateObject("Sky", scenery.ref()).AddComponent<engine::SpriteRenderer>();
        dark = &scene().CreateObject("Dark", scenery.ref()).AddComponent<engine::SpriteRenderer>();
        // The dark layer starts fully transparent, and this is the colour the tint has to return
        // to after the boss level.
        dark->color = {0, 0, 0, 0};
        tint = &scenery.AddComponent<BackgraundBossAnimation>();
        tint->_moon = moon;
        tint->_backgraund = sky;
        tint->_dark = dark;
        scenery.SetActive(true);
    }
    // The test writes Levels::BossLevelNumber, a static field that outlives the scene.
    ~BossTintTest() override { ResetGameState(); }
    // Compares channel by channel with a small tolerance, since a tweened colour is a computed
    // float.
    static void ExpectColor(const engine::SpriteRenderer* s, engine::Color c) {
        EXPECT_NEAR(s->color.r, c.r, 1e-4);
        EXPECT_NEAR(s->color.g, c.g, 1e-4);
        EXPECT_NEAR(s->color.b, c.b, 1e-4);
        EXPECT_NEAR(s->color.a, c.a, 1e-4);
    }
    engine::SpriteRenderer *moon = nullptr, *sky = nullptr, *dark = nullptr;
    BackgraundBossAnimation* tint = nullptr;
};

// Follows one full cycle: ordinary level, fade in, a boss level that lasts, fade out. The waits
// are chosen around the fade, which is unfinished at 0.25 s and done by 0.55 s.
TEST_F(BossTintTest, TheTintComesOnOncePerBossLevelAndGoesOnceAfter) {
    run->Seconds(1);
    ExpectColor(moon, {1, 1, 1, 1});
    EXPECT_FALSE(tint->isStartAnimation);

    Levels::BossLevelNumber = 2;
    run->Seconds(0.25);
    EXPECT_TRUE(tint->isStartAnimation);
    EXPECT_LT(moon->color.g, 1);  // on its way
    // Green strictly between 1 and the boss value proves a gradual change; a jump to the final
    // colour would fail here.
    EXPECT_GT(moon->color.g, BackgraundBossAnimation::BossMoon().g);
    run->Seconds(0.3);
    ExpectColor(moon, BackgraundBossAnimation::BossMoon());
    ExpectColor(sky, BackgraundBossAnimation::BossBackground());
    ExpectColor(dark, BackgraundBossAnimation::BossDark());
    // The boss level goes on: the tint is not started again.
    run->Seconds(2);
    EXPECT_FALSE(engine::Tween::IsTweening(moon->object()));
    ExpectColor(moon, BackgraundBossAnimation::BossMoon());

    Levels::BossLevelNumber = 0;
    // The same 0.55 s that the fade in was given in two parts.
    run->Seconds(0.55);
    EXPECT_FALSE(tint->isStartAnimation);
    ExpectColor(moon, {1, 1, 1, 1});
    ExpectColor(sky, {1, 1, 1, 1});
    ExpectColor(dark, {0, 0, 0, 0});
    run->Seconds(1);
    // A second of quiet after the fade shows that it is not started over while the level stays
    // ordinary.
    EXPECT_FALSE(engine::Tween::IsTweening(sky->object()));
}

}  // namespace
}  // namespace game
