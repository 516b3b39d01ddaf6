// The demo scenes' own components, headless: the scenery never shows a gap while it scrolls, the
// sprites gallery plays every state of every animation table, and the characters scene's stand-in for
// the loading screen and the level advance starts play and lets fallen characters come back.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/holdline/demo/animation_gallery.h"
#include "app/holdline/demo/register_demo_types.h"
#include "engine/system/data_folder.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_loader.h"
#include "engine/render/animator.h"
#include "engine/render/sprite_renderer.h"
#include "engine/system/content.h"
#include "game/characters/tuch_damage_character.h"
#include "game/combat/next_level_flag.h"
#include "game/economy/load_screen.h"
#include "game/economy/save_and_load.h"
#include "game/progress/ui_text_level.h"
#include "game/presentation/repeat_background.h"
#include "game/register_game_types.h"
#include "game/state/game_state.h"
#include "tests/support/engine_test.h"

namespace {

class DemoScenes : public testing_support::EngineTest {
  protected:
    DemoScenes() {
        game::ResetGameState();
        game::RegisterGameTypes();
        holdline::demo::RegisterDemoTypes();
    }
    ~DemoScenes() override {
        scene().DestroyAll();
        game::ResetGameState();
    }
};

TEST_F(DemoScenes, ScrollingStripsAlwaysCoverTheViewAndMoveLeftAfterEachAdvance) {
    const engine::SceneLoadResult r = engine::SceneLoader::LoadNamed(scene(), "scenery");
    ASSERT_TRUE(r.ok) << r.error;
    const float half_view = 5.0f * 1280 / 720;
    for (const char* strip : {"ground", "farhills"}) {
        engine::GameObject* parent = r.Object(strip).get();
        ASSERT_NE(parent, nullptr) << strip;
        ASSERT_EQ(parent->children().size(), 3u);
    }
    float travelled = 0;
    int moving_frames = 0, still_frames = 0, starts = 0;
    bool was_moving = game::RepeatBackground::isMove;
    float last = r.Object("groundMover")->position().x;
    for (int frame = 0; frame < 60 * 30; ++frame) {  // half a minute: a few advances, several recycles
        run->Frame();
        for (const char* strip : {"ground", "farhills"}) {
            float left = 1e9f, right = -1e9f;
            for (size_t i = 0; i < 3; ++i) {
                const engine::GameObject* layer = r.Object(strip)->GetChild(i).get();
                const float w = 17.78f;
                left = std::min(left, layer->position().x - w / 2);
                right = std::max(right, layer->position().x + w / 2);
            }
            ASSERT_LE(left, -half_view + 1e-3f) << strip << " at frame " << frame;
            ASSERT_GE(right, half_view - 1e-3f) << strip << " at frame " << frame;
        }
        const float x = r.Object("groundMover")->position().x;
        EXPECT_LE(x, last);
        travelled += last - x;
        last = x;
        const bool moving = game::RepeatBackground::isMove;
        (moving ? moving_frames : still_frames) += 1;
        starts += moving && !was_moving;
        was_moving = moving;
    }
    // It moves after each advance and stands still between.
    EXPECT_GE(starts, 2);
    EXPECT_GT(still_frames, 0);
    EXPECT_NEAR(travelled, 2.0f * moving_frames / 60, 0.5f);  // the ground moves 2 units a second
}

TEST_F(DemoScenes, TheSpritesGalleryPlaysEveryStateOfEveryTable) {
    std::vector<std::string> expected;
    for (const auto& entry : std::filesystem::directory_iterator(engine::Content::Dir() / "animations")) {
        std::ifstream in(entry.path());
        const auto doc = nlohmann::json::parse(in);
        for (const auto& [state, unused] : doc["layers"][0]["states"].items())
            expected.push_back(entry.path().stem().string() + "/" + state);
    }
    ASSERT_FALSE(expected.empty());

    const engine::SceneLoadResult r = engine::SceneLoader::LoadNamed(scene(), "sprites");
    ASSERT_TRUE(r.ok) << r.error;
    run->Frames(3);
    auto* gallery = r.Get<holdline::demo::AnimationGallery>("gallery");
    ASSERT_NE(gallery, nullptr);
    std::vector<std::string> shown = gallery->shown();
    std::sort(shown.begin(), shown.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(shown, expected);

    // Each cell's animator plays its own state and has put a frame of it on its sprite.
    int playing = 0;
    for (const std::string& name : expected) {
        engine::GameObject* cell = r.Object("gallery")->FindChild(name).get();
        ASSERT_NE(cell, nullptr) << name;
        auto* animator = cell->GetComponent<engine::Animator>();
        auto* sprite = cell->GetComponent<engine::SpriteRenderer>();
        ASSERT_NE(animator, nullptr);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(animator->currentState(), name.substr(name.find('/') + 1));
        playing += !sprite->sprite.empty();
    }
    EXPECT_EQ(playing, static_cast<int>(expected.size()));

    // The two extra cells: sorting order and tint.
    const engine::DrawList& frame = run->backend().LastFrame();
    EXPECT_GE(frame.commands.size(), expected.size() + 5);
}

TEST_F(DemoScenes, StatesThatDoNotLoopStartAgainAfterAPause) {
    const engine::SceneLoadResult r = engine::SceneLoader::LoadNamed(scene(), "sprites");
    ASSERT_TRUE(r.ok) << r.error;
    run->Frame();  // the gallery lays out its cells when it starts
    engine::GameObject* dead = r.Object("gallery")->FindChild("zombie/Zombie_Dead").get();
    ASSERT_NE(dead, nullptr);
    auto* animator = dead->GetComponent<engine::Animator>();
    // Eight frames at 10 a second, then a pause of a second, then again.
    run->Seconds(0.2);
    EXPECT_LT(animator->normalizedTime(), 1.0f);
    run->Seconds(1.3);  // played out and held
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 1.0f);
    run->Seconds(0.5);  // started again
    EXPECT_LT(animator->normalizedTime(), 1.0f);
    EXPECT_EQ(animator->currentState(), "Zombie_Dead");
}

TEST_F(DemoScenes, TheCharactersSceneStartsPlayAndBringsFallenCharactersBackAtTheNextLevel) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("holdline-demo-characters-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    game::ResetGameState();
    engine::DataFolder::SetDir(dir);  // a new game
    game::RegisterGameTypes();
    {
        const engine::SceneLoadResult r = engine::SceneLoader::LoadNamed(scene(), "characters");
        ASSERT_TRUE(r.ok) << r.error;
        run->Seconds(1.1);  // the characters report a new game
        EXPECT_FALSE(game::LoadScreen::isLoad);
        EXPECT_TRUE(game::LoadScreen::isStartSpawn);

        auto* touch = scene().FindFirst<game::TuchDamageCharacter>();
        ASSERT_NE(touch, nullptr);
        touch->LevelUP(1);  // paid from the start gems
        ASSERT_NE(touch->Figure(), nullptr);
        scene().Destroy(touch->Figure()->ref());
        run->Frame();
        ASSERT_TRUE(touch->isDeath);
        r.Get<game::NextLevelFlag>("flag")->SetIsLevelEnd(true);
        run->Frame();
        EXPECT_TRUE(touch->isLife);
        EXPECT_EQ(game::UiTextLevel::_staticLevelNumber, 2);
        scene().DestroyAll();
    }
    engine::DataFolder::SetDir({});
    game::ResetGameState();
    std::filesystem::remove_all(dir);
}

}  // namespace
