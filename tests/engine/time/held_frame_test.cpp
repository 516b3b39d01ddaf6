// A frame that would show a picture still on its way (the web build's later download) is held: the
// screen keeps the last picture, no game time passes, focus changes and releases are still heard, and
// the frame shows once the picture is here.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/sprite_renderer.h"
#include "engine/system/content.h"
#include "tests/engine/physics/physics_test_support.h"
#include "tests/support/test_content.h"

namespace {
using namespace engine;
using Events = std::vector<std::string>;

// Counts its frames and game seconds and hears focus changes.
struct Watch : Component {
    int updates = 0;
    double walked = 0;
    std::vector<bool> focus;
    void Update() override {
        ++updates;
        walked += time().deltaTime();
    }
    void OnFocus(bool has_focus) override { focus.push_back(has_focus); }
};

class HeldFrame : public physics_testing::PhysicsTest {
  protected:
    HeldFrame() {
        content.Sprite("ground", 100, 100);
        content.Write("later.json", R"({"files": [{"path": "assets/sprites/boss.png", "size": [100, 100]}]})");
        GameObject& ground = scene().CreateObject("ground");
        ground.AddComponent<SpriteRenderer>().sprite = "ground";
        watch = &ground.AddComponent<Watch>();
        run->Frames(2);
    }
    SpriteRenderer& Boss(Vec3 at) {
        GameObject& boss = scene().CreateObject("boss");
        boss.SetPosition(at);
        auto& sr = boss.AddComponent<SpriteRenderer>();
        sr.sprite = "boss";
        return sr;
    }
    bool LastFrameShows(const std::string& sprite) const {
        const auto& commands = run->backend().LastFrame().commands;
        return std::any_of(commands.begin(), commands.end(), [&](const DrawCommand& c) { return c.sprite == sprite; });
    }
    void Arrive() {
        content.Sprite("boss", 100, 100);
        Content::Arrived();
    }

    testing_support::TestContent content;
    Watch* watch = nullptr;
};

TEST_F(HeldFrame, WaitsForThePictureWithTheGameStillAndShowsItOnceItIsHere) {
    ASSERT_EQ(run->backend().Presented(), 2u);
    Boss({0, 0, 0});
    run->Frame();  // this frame would show the boss
    EXPECT_TRUE(world().Held());
    EXPECT_EQ(run->backend().Presented(), 2u) << "the screen keeps the last picture";
    const int updates = watch->updates;
    const double walked = watch->walked, game_time = world().time().time();

    run->Seconds(5);
    EXPECT_EQ(watch->updates, updates);
    EXPECT_EQ(world().time().time(), game_time);
    EXPECT_EQ(run->backend().Presented(), 2u);
    run->Focus(false);  // the page is hidden while it waits: the game still saves
    EXPECT_EQ(watch->focus, (std::vector<bool>{false}));
    run->Focus(true);

    Arrive();
    run->Frame();
    EXPECT_FALSE(world().Held());
    EXPECT_EQ(run->backend().Presented(), 3u);
    EXPECT_TRUE(LastFrameShows("boss"));
    EXPECT_EQ(watch->updates, updates) << "the held frame is shown as it was made";
    run->Frame();
    EXPECT_EQ(watch->updates, updates + 1);
    EXPECT_NEAR(watch->walked - walked, 1.0 / 60.0, 1e-6) << "the wait is no game time";
}

TEST_F(HeldFrame, APictureOnItsWayThatShowsNoPixelHoldsNothing) {
    // Beyond the right edge (it walks in later), and faded out.
    Boss({20, 0, 0});
    Boss({0, 0, 0}).color.a = 0;
    run->Frames(3);
    EXPECT_FALSE(world().Held());
    EXPECT_EQ(run->backend().Presented(), 5u);
    EXPECT_TRUE(LastFrameShows("boss")) << "drawn where it cannot be seen";
}

TEST_F(HeldFrame, APressWhileHeldIsNotTakenAndAReleaseIs) {
    const Body figure = Make("figure", {2, 1, 0});
    const Vec2 at = Screen({2, 1, 0});
    run->PointerDown(at);
    Boss({0, 0, 0});
    run->Frame();
    ASSERT_TRUE(world().Held());
    run->PointerUp(at);    // the press began before the wait
    run->PointerDown(at);  // on a picture the player cannot see yet
    run->PointerUp(at);
    EXPECT_EQ(figure.heard->Presses(), (Events{"Enter", "Down", "Up", "Click"}));
    Arrive();
    run->Frames(2);
    EXPECT_FALSE(world().input().GetMouseButton(0)) << "nothing stays held down";
}

}  // namespace
