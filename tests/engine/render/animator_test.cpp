#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/scene_loader.h"
#include "engine/core/type_registry.h"
#include "engine/render/animation_controller.h"
#include "engine/render/animator.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "tests/engine/render/test_content.h"
#include "tests/support/engine_test.h"

namespace {
using namespace engine;

constexpr const char* kZombie = R"({"layers": [{"default": "Walk", "states": {
    "Walk": {"frames": ["walk_0", "walk_1", "walk_2", "walk_3"], "fps": 10, "loop": true},
    "Dead": {"frames": ["dead_0", "dead_1", "dead_2"], "fps": 10, "loop": false},
    "Pick": {"frames": ["pick_0", "pick_1", "pick_2"], "fps": 10, "loop": false,
             "events": [{"frame": 2, "method": "Picked"}]}}}]})";

struct Listener : Component {
    int picked = 0;
    void Picked() { ++picked; }
};

// Frees another object in the middle of the animators' pass.
struct Reaper : Component {
    ObjectRef victim;
    void Picked() {
        scene_of_victim->Destroy(victim);
        scene_of_victim->FlushDestroyed();
    }
    Scene* scene_of_victim = nullptr;
};

class AnimatorTest : public testing_support::EngineTest {
  protected:
    AnimatorTest() {
        content.Controller("zombie", kZombie);
        TypeRegistry::Method<Listener>("Picked", &Listener::Picked);
        TypeRegistry::Method<Reaper>("Picked", &Reaper::Picked);
    }
    Animator& Make(const std::string& controller = "zombie") {
        GameObject& o = scene().CreateObject("zombie");
        sprite = &o.AddComponent<SpriteRenderer>();
        auto& a = o.AddComponent<Animator>();
        a.controller = controller;
        return a;
    }
    int WarningsSaying(const std::string& text) {
        int n = 0;
        for (const LogLine& line : Log::Captured()) n += line.level == LogLevel::Warning && line.text == text;
        return n;
    }

    render_test::TestContent content;
    SpriteRenderer* sprite = nullptr;
};

TEST_F(AnimatorTest, TheDefaultStateBeginsOnTheFirstFrameAndAdvancesAtItsFps) {
    Animator& a = Make();
    run->Frame(0.05);
    EXPECT_EQ(a.currentState(), "Walk");
    EXPECT_EQ(sprite->sprite, "walk_0");
    run->Frame(0.05);
    EXPECT_EQ(sprite->sprite, "walk_0");
    run->Frame(0.05);  // 0.1 s in
    EXPECT_EQ(sprite->sprite, "walk_1");
    run->Frames(4, 0.05);  // 0.3 s
    EXPECT_EQ(sprite->sprite, "walk_3");
    EXPECT_NEAR(a.normalizedTime(), 0.75f, 1e-5);
}

// Rates come from files: one no screen could show, or one that is infinite as a float, is refused when
// the table is read; a negative or absurd speed, or a time run on for ever, still shows a real frame.
TEST_F(AnimatorTest, AbsurdRatesAreRefusedAndAnySpeedShowsARealFrame) {
    for (const char* fps : {"1e30", "1e39", "1000.5", "-1"}) {
        content.Controller("fast", std::string(R"({"layers": [{"states": {"Run": {"frames": ["a", "b"], "fps": )") +
                                       fps + "}}}]}");
        AnimationController::ResetCacheForTests();
        Animator& a = Make("fast");
        EXPECT_FALSE(a.HasState("Run")) << fps;
        EXPECT_EQ(WarningsSaying("Animator controller fast is unusable: state Run: fps must be a number from 0 "
                                 "to 1000"),
                  1)
            << fps;
        Log::StartCapture();
    }
    const float huge = std::numeric_limits<float>::max();
    for (float speed : {huge, std::numeric_limits<float>::infinity(), std::nanf(""), -huge}) {
        SCOPED_TRACE(testing::Message() << "speed " << speed);
        Animator& a = Make();
        a.Play("Walk");
        a.speed = speed;
        run->Frames(3, 0.05);
        const std::vector<std::string> frames = {"walk_0", "walk_1", "walk_2", "walk_3"};
        EXPECT_NE(std::find(frames.begin(), frames.end(), sprite->sprite), frames.end()) << sprite->sprite;
        a.Play("Dead");
        run->Frames(3, 0.05);
        EXPECT_TRUE(sprite->sprite.starts_with("dead_")) << sprite->sprite;
        scene().Destroy(a.object());
        run->Frame(0);
    }
}

TEST_F(AnimatorTest, SpeedScalesTimeAndLoopsWrap) {
    struct Case {
        float speed;
        int frames_of_50ms;
        const char* sprite;
        float normalized;
    };
    const Case cases[] = {
        {1, 2, "walk_1", 0.25f}, {0.5f, 2, "walk_0", 0.125f}, {0.5f, 4, "walk_1", 0.25f},
        {2, 4, "walk_0", 1.0f},  {1, 9, "walk_0", 1.125f},    {0, 10, "walk_0", 0},
        {-1, 10, "walk_0", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "speed " << c.speed << ", " << c.frames_of_50ms << " frames");
        Animator& a = Make();
        a.speed = c.speed;
        a.Play("Walk");
        run->Frames(c.frames_of_50ms, 0.05);
        EXPECT_EQ(sprite->sprite, c.sprite);
        EXPECT_NEAR(a.normalizedTime(), c.normalized, 1e-5);
        scene().Destroy(a.object());
        run->Frame(0);
    }
}

TEST_F(AnimatorTest, ANonLoopingStateHoldsItsLastFrame) {
    Animator& a = Make();
    a.Play("Dead");
    EXPECT_EQ(sprite->sprite, "dead_0");  // shows at once, before the next frame
    run->Frames(20, 0.05);
    EXPECT_EQ(sprite->sprite, "dead_2");
    EXPECT_EQ(a.currentFrame(), 2);
    EXPECT_FLOAT_EQ(a.normalizedTime(), 1);
    sprite->sprite = "elsewhere";  // nothing plays over it while held
    run->Frames(5, 0.05);
    EXPECT_EQ(sprite->sprite, "elsewhere");
}

TEST_F(AnimatorTest, PlayingTheRunningStateCarriesOnUnlessForced) {
    Animator& a = Make();
    a.Play("Dead");
    run->Frames(3, 0.05);  // 0.15 s: dead_1
    for (int i = 0; i < 5; ++i) {
        a.Play("Dead");  // every frame, as the dead figure does
        run->Frame(0.05);
    }
    EXPECT_EQ(sprite->sprite, "dead_2");
    a.Play("Dead", true);
    EXPECT_EQ(sprite->sprite, "dead_0");
    EXPECT_FLOAT_EQ(a.normalizedTime(), 0);
    a.Play("Walk");
    EXPECT_EQ(a.currentState(), "Walk");
    EXPECT_EQ(sprite->sprite, "walk_0");
}

TEST_F(AnimatorTest, HasStateAsksLayerZeroAndWorksOnTemplatesThatNeverRan) {
    GameObject& tmpl = scene().CreateTemplate("zombie template");
    auto& a = tmpl.AddComponent<Animator>();
    a.controller = "zombie";
    EXPECT_TRUE(a.HasState("Dead", 0));
    EXPECT_TRUE(a.HasState("Walk"));
    EXPECT_FALSE(a.HasState("Zombie_Rise", 0));
    EXPECT_FALSE(a.HasState("Walk", 1));
    EXPECT_FALSE(a.HasState("Walk", -1));
}

TEST_F(AnimatorTest, AnUnknownControllerWarnsOnceAndHasNoStates) {
    Animator& a = Make("nobody");
    Animator& b = Make("nobody");
    Animator& c = Make("../../etc/passwd");
    run->Frames(5);
    a.Play("Walk");
    EXPECT_FALSE(a.HasState("Walk"));
    EXPECT_FALSE(b.HasState("Walk"));
    EXPECT_FALSE(c.HasState("Walk"));
    EXPECT_EQ(a.currentState(), "");
    EXPECT_EQ(WarningsSaying("Animator controller not found: nobody"), 1);
    EXPECT_EQ(WarningsSaying("Animator controller not found: ../../etc/passwd"), 1);
}

TEST_F(AnimatorTest, AMalformedControllerIsUnusableAndSaysWhy) {
    content.Controller("broken",
                       R"({"layers": [{"default": "Gone", "states": {"Walk": {"frames": ["a"]}}}]})");
    Animator& a = Make("broken");
    EXPECT_FALSE(a.HasState("Walk"));
    EXPECT_EQ(WarningsSaying("Animator controller broken is unusable: the default state is not one of the "
                             "layer's states"),
              1);
}

TEST_F(AnimatorTest, AnUnknownStateWarnsOnceAndKeepsWhatPlays) {
    Animator& a = Make();
    a.Play("Dead");
    for (int i = 0; i < 3; ++i) a.Play("Human_Dead");
    EXPECT_EQ(a.currentState(), "Dead");
    EXPECT_EQ(WarningsSaying("Animator: no state \"Human_Dead\" in controller zombie"), 1);
}

TEST_F(AnimatorTest, ControllersAreReadOnceAndShared) {
    Animator& a = Make();
    ASSERT_TRUE(a.HasState("Walk"));
    std::filesystem::remove(content.dir() / "animations/zombie.json");
    Animator& b = Make();
    EXPECT_TRUE(b.HasState("Walk"));
}

TEST_F(AnimatorTest, ADisabledAnimatorOrInactiveObjectStandsStill) {
    Animator& a = Make();
    a.Play("Walk");
    a.SetEnabled(false);
    run->Frames(5, 0.05);
    EXPECT_EQ(sprite->sprite, "walk_0");
    a.SetEnabled(true);
    a.gameObject().SetActive(false);
    run->Frames(5, 0.05);
    EXPECT_EQ(sprite->sprite, "walk_0");
    a.gameObject().SetActive(true);
    run->Frames(2, 0.05);
    EXPECT_EQ(sprite->sprite, "walk_1");
}

TEST_F(AnimatorTest, EventsCallTheObjectsMethodWhenTheirFrameIsEntered) {
    Animator& a = Make();
    auto& listener = a.gameObject().AddComponent<Listener>();
    a.Play("Pick");
    run->Frames(3, 0.05);  // frame 1
    EXPECT_EQ(listener.picked, 0);
    run->Frame(0.05);  // frame 2
    EXPECT_EQ(listener.picked, 1);
    run->Frames(10, 0.05);  // held: not entered again
    EXPECT_EQ(listener.picked, 1);
    a.Play("Pick", true);
    run->Frame(0.5);  // one long frame jumps over frame 1 straight to the end: frame 2 still fires
    EXPECT_EQ(listener.picked, 2);
}

TEST_F(AnimatorTest, CopiesOfATemplatePlayOnTheirOwn) {
    GameObject& tmpl = scene().CreateTemplate("zombie template");
    tmpl.AddComponent<SpriteRenderer>();
    tmpl.AddComponent<Animator>().controller = "zombie";
    ObjectRef first = scene().Instantiate(&tmpl);
    run->Frames(2, 0.05);
    ObjectRef second = scene().Instantiate(&tmpl);
    first->GetComponent<Animator>()->Play("Dead");
    run->Frames(2, 0.05);
    EXPECT_EQ(first->GetComponent<SpriteRenderer>()->sprite, "dead_1");
    EXPECT_EQ(second->GetComponent<SpriteRenderer>()->sprite, "walk_0");
    EXPECT_EQ(second->GetComponent<Animator>()->currentState(), "Walk");
}

// Frames drawn through the main camera: 72 pixels a world unit, images at 100 pixels a unit.
class AnimatorDrawTest : public AnimatorTest {
  protected:
    AnimatorDrawTest() {
        GameObject& cam = scene().CreateObject("Main Camera");
        cam.SetTag("MainCamera");
        cam.AddComponent<Camera>();
        for (const char* id : {"walk_0", "walk_1", "walk_3", "dead_0", "dead_1", "dead_2"})
            content.Sprite(id, 100, 100);
        content.Sprite("other", 200, 50);
    }
    // Each drawn sprite: its id and width in pixels.
    std::vector<std::pair<std::string, float>> Drawn() {
        std::vector<std::pair<std::string, float>> out;
        for (const DrawCommand& c : run->backend().LastFrame().commands)
            if (c.kind == DrawCommand::Kind::Sprite) out.emplace_back(c.sprite, c.dst.w);
        return out;
    }
    using Drawing = std::vector<std::pair<std::string, float>>;
};

TEST_F(AnimatorDrawTest, FramesShareTheirImagesYetAnIdSetByHandDrawsItsOwn) {
    Animator& first = Make();
    SpriteRenderer* first_sprite = sprite;
    run->Frame(0.1);  // walk_0
    EXPECT_EQ(Drawn(), (Drawing{{"walk_0", 72}}));

    Make();           // its frames are already known to the catalogue
    run->Frame(0.1);  // the first reaches walk_1
    EXPECT_EQ(Drawn(), (Drawing{{"walk_1", 72}, {"walk_0", 72}}));

    first_sprite->sprite = "other";  // by hand, over the frame the animator set
    run->Frame(0);
    EXPECT_EQ(Drawn(), (Drawing{{"other", 144}, {"walk_0", 72}}));

    // walk_2 has no image: neither draws it, and it is reported once.
    run->Frame(0.1);
    EXPECT_EQ(first.currentFrame(), 2);
    EXPECT_EQ(Drawn(), (Drawing{{"walk_1", 72}}));
    run->Frame(0.1);
    EXPECT_EQ(Drawn(), (Drawing{{"walk_3", 72}}));
    run->Frame(0.1);
    EXPECT_EQ(Drawn(), (Drawing{{"walk_0", 72}, {"walk_3", 72}}));
    EXPECT_EQ(WarningsSaying("Sprite not found: walk_2"), 1);
}

TEST_F(AnimatorDrawTest, AMissingFrameIsReportedOnlyWhenItWouldBeDrawn) {
    Animator& a = Make();
    sprite->SetEnabled(false);
    run->Frames(3, 0.1);
    EXPECT_EQ(a.currentFrame(), 2);  // walk_2, not drawn
    run->Frame(0.1);
    EXPECT_EQ(WarningsSaying("Sprite not found: walk_2"), 0);
    sprite->SetEnabled(true);
    run->Frames(3, 0.1);  // round to walk_2 again
    EXPECT_EQ(a.currentFrame(), 2);
    EXPECT_EQ(WarningsSaying("Sprite not found: walk_2"), 1);
}

TEST_F(AnimatorDrawTest, AnotherContentFolderGivesItsOwnTablesAndImages) {
    Animator& before = Make();
    run->Frame(0.05);
    ASSERT_EQ(Drawn(), (Drawing{{"walk_0", 72}}));
    before.Play("Walk", true);  // walk_0 again, now known to the catalogue: the state keeps its entry
    Animator& waiting = Make();
    SpriteRenderer* waiting_sprite = sprite;
    ASSERT_TRUE(waiting.HasState("Walk"));  // the first folder's table

    // The same names in another folder: a wider walk_0 and a table with a Run state.
    const auto other = content.dir() / "other";
    content.Write("other/animations/zombie.json", R"({"layers": [{"default": "Walk", "states": {
        "Walk": {"frames": ["walk_0"]}, "Run": {"frames": ["walk_0"]}}}]})");
    content.Write("other/assets/sprites/walk_0.png", render_test::TestContent::PngHeader(300, 100));
    Content::SetDir(other);
    // Shown at once, before anything is drawn from the new folder.
    waiting.Play("Walk");
    EXPECT_EQ(waiting_sprite->DrawnSize(), (Vec2{3, 1}));
    Animator& after = Make();
    after.Play("Walk");
    EXPECT_EQ(sprite->DrawnSize(), (Vec2{3, 1}));
    EXPECT_TRUE(after.HasState("Run"));
    EXPECT_FALSE(before.HasState("Run"));  // an animator keeps the table it read until told another
    run->Frame(0);
    EXPECT_EQ(Drawn(), (Drawing{{"walk_0", 216}, {"walk_0", 216}, {"walk_0", 216}}));

    // Back to the first folder: its table and images again.
    Content::SetDir(content.dir());
    Animator& again = Make();
    EXPECT_FALSE(again.HasState("Run"));
    run->Frame(0);
    EXPECT_EQ(Drawn(), (Drawing{{"walk_0", 72}, {"walk_0", 72}, {"walk_0", 72}, {"walk_0", 72}}));
}

TEST_F(AnimatorTest, SceneFilesNameTheControllerAndSpeed) {
    const auto doc = nlohmann::json::parse(R"({"objects": [{"id": "z", "name": "Zombie", "components": [
        {"type": "SpriteRenderer"}, {"type": "Animator", "fields": {"controller": "zombie", "speed": 0.5}}]}]})");
    const SceneLoadResult r = SceneLoader::LoadJson(scene(), doc);
    ASSERT_TRUE(r.ok) << r.error;
    auto* a = r.Get<Animator>("z");
    ASSERT_NE(a, nullptr);
    EXPECT_FLOAT_EQ(a->speed, 0.5f);
    EXPECT_TRUE(a->HasState("Dead"));
}

// Steps between frame changes only move the time on: what a step reads must still be looked at anew.
TEST_F(AnimatorTest, AControllerRewrittenInPlaceIsReadOnTheNextStep) {
    // Pairs of names of one length, differing in their last letter only: short, word-sized and long.
    const std::pair<std::string, std::string> names[] = {
        {"ab", "ac"}, {"walk", "walp"}, {"zombie2a", "zombie2b"}, {"zombie_walker", "zombie_walkes"},
        {"a_rather_long_table_name_x", "a_rather_long_table_name_y"}};
    for (const auto& [first, second] : names) {
        SCOPED_TRACE(first);
        content.Controller(first, R"({"layers": [{"default": "One", "states": {
            "One": {"frames": ["one_0", "one_1"], "fps": 10}}}]})");
        content.Controller(second, R"({"layers": [{"default": "Two", "states": {
            "Two": {"frames": ["two_0", "two_1"], "fps": 10}}}]})");
        Animator& a = Make(first);
        run->Frame(0.02);
        ASSERT_EQ(a.currentState(), "One");
        a.controller.back() = second.back();  // same length, same storage
        run->Frame(0.02);                      // the next frame of "One" is not due yet
        EXPECT_EQ(a.currentState(), "Two");
        EXPECT_EQ(sprite->sprite, "two_0");
        scene().Destroy(a.object());
        run->Frame(0);
    }
}

TEST_F(AnimatorTest, ASpeedRaisedBetweenFramesTakesEffectAtOnce) {
    Animator& a = Make();
    a.speed = 0.1f;
    a.Play("Walk");
    run->Frames(3, 0.05);  // 0.015 s into the state
    EXPECT_EQ(sprite->sprite, "walk_0");
    a.speed = 10;
    run->Frame(0.05);  // 0.515 s: five frames on
    EXPECT_EQ(sprite->sprite, "walk_1");
    EXPECT_NEAR(a.normalizedTime(), 0.515f / 0.4f, 1e-5);
}

TEST_F(AnimatorTest, FramesChangeOnTheStepThatReachesThem) {
    // Step lengths whose sums land on frame boundaries, or a hair short of them.
    struct Case {
        float fps;
        float dt;
        float speed;
    };
    const Case cases[] = {{12, 1.0f / 60, 1}, {10, 0.05f, 1}, {10, 0.1f, 0.5f}, {30, 1.0f / 90, 1},
                          {20, 0.02f, 0.5f}, {7, 0.013f, 1.3f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fps << " fps, steps of " << c.dt << " at speed " << c.speed);
        content.Controller("timed", R"({"layers": [{"default": "Spin", "states": {"Spin": {"frames":
            ["f0", "f1", "f2", "f3", "f4"], "fps": )" + std::to_string(c.fps) + "}}}]}");
        AnimationController::ResetCacheForTests();
        Animator& a = Make("timed");
        a.speed = c.speed;
        a.Advance(c.dt);  // the first frame shows; time runs from the next step
        double t = 0;
        int changes = 0;
        for (int step = 0; step < 600; ++step) {
            const int before = a.currentFrame();
            a.Advance(c.dt);
            t += static_cast<double>(c.dt) * c.speed;
            // A frame is entered when its start is reached, a hair short included.
            const auto reached = static_cast<long long>(std::floor(t * c.fps + 1e-6));
            ASSERT_EQ(a.currentFrame(), static_cast<int>(reached % 5)) << "step " << step;
            ASSERT_EQ(sprite->sprite, "f" + std::to_string(reached % 5)) << "step " << step;
            changes += a.currentFrame() != before;
        }
        EXPECT_GT(changes, 10);
        scene().Destroy(a.object());
        run->Frame(0);
    }
}

TEST_F(AnimatorTest, ASwitchToAMissingTableKeepsTheStateLastShown) {
    Animator& a = Make();
    a.Play("Dead");
    run->Frames(2, 0.06);  // dead_1
    a.controller = "nobody";
    run->Frames(3, 0.06);
    EXPECT_EQ(a.currentState(), "Dead");
    EXPECT_EQ(a.currentFrame(), 1);
    EXPECT_EQ(sprite->sprite, "dead_1");
    EXPECT_FALSE(a.HasState("Dead"));
    a.controller = "zombie";  // read again: its default begins
    run->Frame(0.06);
    EXPECT_EQ(a.currentState(), "Walk");
    EXPECT_EQ(sprite->sprite, "walk_0");
}

TEST_F(AnimatorTest, AnEventThatFreesLaterAnimatorsMidPassLeavesThemAlone) {
    Animator& a = Make();
    auto& reaper = a.gameObject().AddComponent<Reaper>();
    std::vector<ObjectRef> later;
    for (int i = 0; i < 20; ++i) later.push_back(Make().object());  // within and past the look-ahead
    reaper.scene_of_victim = &scene();
    reaper.victim = later[3];
    a.Play("Pick");
    run->Frames(3, 0.05);
    a.Play("Pick", true);
    run->Frame(0.25);  // frame 2: the handler frees one of the animators still to come
    EXPECT_FALSE(later[3]);
    for (size_t i = 0; i < later.size(); ++i) {
        if (i == 3) continue;
        EXPECT_EQ(later[i]->GetComponent<SpriteRenderer>()->sprite, "walk_3") << i;
    }
}

// The system keeps the animators it found between frames: frees and additions must both show.
TEST_F(AnimatorTest, AnimatorsFreedAndMadeBetweenFramesAreSteppedInTheirPlaces) {
    std::vector<ObjectRef> zombies;
    std::vector<SpriteRenderer*> sprites;
    for (int i = 0; i < 6; ++i) {
        zombies.push_back(Make().object());
        sprites.push_back(sprite);
    }
    run->Frame(0.05);  // all on walk_0
    scene().Destroy(zombies[1]);
    scene().Destroy(zombies[4]);
    run->Frame(0.1);  // walk_1; two are freed at the end of this frame
    Animator& late = Make();  // may take a freed slot under a new handle
    SpriteRenderer* late_sprite = sprite;
    run->Frame(0.1);
    for (int i : {0, 2, 3, 5}) EXPECT_EQ(sprites[i]->sprite, "walk_2") << i;
    EXPECT_FALSE(zombies[1]);
    EXPECT_FALSE(zombies[4]);
    EXPECT_EQ(late_sprite->sprite, "walk_0");
    EXPECT_EQ(late.currentState(), "Walk");
    run->Frame(0.1);
    EXPECT_EQ(late_sprite->sprite, "walk_1");
    for (int i : {0, 2, 3, 5}) EXPECT_EQ(sprites[i]->sprite, "walk_3") << i;
}

}  // namespace
