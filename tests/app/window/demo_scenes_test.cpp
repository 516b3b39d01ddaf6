// The demo scenes' own components, headless: the scenery never shows a gap while it scrolls, the
// sprites gallery plays every state of every animation table, the characters scene's stand-in for
// the loading screen and the level advance starts play and lets fallen characters come back, and the
// combat demo keeps its gems.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/holdline/demo/animation_gallery.h"
#include "app/holdline/demo/register_demo_types.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_loader.h"
#include "engine/render/animator.h"
#include "engine/render/sprite_renderer.h"
#include "engine/system/content.h"
#include "game/characters/tuch_damage_character.h"
#include "game/combat/next_level_flag.h"
#include "game/economy/gem_amount.h"
#include "game/economy/save_and_load.h"
#include "game/economy/wallet.h"
#include "game/register_game_types.h"
#include "game/state/game_state.h"
#include "game/state/load_screen.h"
#include "game/state/ui_text_level.h"
#include "tests/support/engine_test.h"

namespace {

class DemoScenes : public testing_support::EngineTest {
  protected:
    DemoScenes() { holdline::demo::RegisterDemoTypes(); }
};

TEST_F(DemoScenes, ScrollingStripsAlwaysCoverTheViewAndMoveLeft) {
    const engine::SceneLoadResult r = engine::SceneLoader::LoadNamed(scene(), "scenery");
    ASSERT_TRUE(r.ok) << r.error;
    const float half_view = 5.0f * 1280 / 720;
    for (const char* strip : {"ground", "farhills"}) {
        engine::GameObject* parent = r.Object(strip).get();
        ASSERT_NE(parent, nullptr) << strip;
        ASSERT_EQ(parent->children().size(), 2u);
    }
    const float start = r.Object("ground")->GetChild(0)->position().x;
    float travelled = 0;
    int wraps = 0;
    float last = start;
    for (int frame = 0; frame < 60 * 30; ++frame) {  // half a minute: several wraps of each strip
        run->Frame();
        for (const char* strip : {"ground", "farhills"}) {
            float left = 1e9f, right = -1e9f;
            for (size_t i = 0; i < 2; ++i) {
                const engine::GameObject* layer = r.Object(strip)->GetChild(i).get();
                const float w = 17.78f;
                left = std::min(left, layer->position().x - w / 2);
                right = std::max(right, layer->position().x + w / 2);
            }
            ASSERT_LE(left, -half_view + 1e-3f) << strip << " at frame " << frame;
            ASSERT_GE(right, half_view - 1e-3f) << strip << " at frame " << frame;
        }
        const float x = r.Object("ground")->GetChild(0)->position().x;
        if (x > last)
            ++wraps;
        else
            travelled += last - x;
        last = x;
    }
    EXPECT_GE(wraps, 2);
    EXPECT_NEAR(travelled, 2.0f * 30, 1.0f);  // the ground moves 2 units a second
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

// The combat scene of a fresh process, over a data folder of the test's own.
class CombatDemo : public DemoScenes {
  protected:
    CombatDemo() {
        game::ResetGameState();
        game::RegisterGameTypes();
        std::filesystem::remove_all(dir_);
        game::SaveAndLoad::AppDataFolder = dir_;
    }
    ~CombatDemo() override {
        scene().DestroyAll();
        game::SaveAndLoad::AppDataFolder.clear();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
        game::ResetGameState();
    }
    // The game started anew: a new world, the process-wide state as at launch, the same data folder.
    game::Wallet* Launch() {
        if (run) scene().DestroyAll();
        game::ResetGameState();
        run = std::make_unique<engine::HeadlessRunner>();
        engine::AddStandardSystems(run->world());
        const engine::SceneLoadResult r = engine::SceneLoader::LoadNamed(scene(), "combat");
        EXPECT_TRUE(r.ok) << r.error;
        run->Frame();
        return scene().FindFirst<game::Wallet>();
    }
    std::filesystem::path save() const { return dir_ / game::SaveAndLoad::kFileName; }

    const std::filesystem::path dir_ =
        std::filesystem::temp_directory_path() / ("holdline-combat-demo-" + std::to_string(::getpid()));
};

TEST_F(CombatDemo, GemsAreSavedOnFocusLossAndComeBackAtTheNextStart) {
    game::Wallet* wallet = Launch();
    ASSERT_NE(wallet, nullptr);
    EXPECT_EQ(wallet->ShownText(), "0");
    EXPECT_FALSE(std::filesystem::exists(save()));
    wallet->Receipts(game::GemFromCount(1250));
    run->Focus(false);  // the window closes, or the page is hidden
    run->Frame();
    ASSERT_TRUE(std::filesystem::exists(save()));

    wallet = Launch();
    ASSERT_NE(wallet, nullptr);
    EXPECT_EQ(wallet->ShownText(), game::GemFullText(game::GemFromCount(1250)));
}

TEST_F(CombatDemo, TheAutosaveKeepsGemsOfAGameThatNeverLostFocus) {
    game::Wallet* wallet = Launch();
    ASSERT_NE(wallet, nullptr);
    wallet->Receipts(game::GemFromCount(70));
    run->Seconds(5);
    EXPECT_FALSE(std::filesystem::exists(save())) << "not before the first autosave";
    run->Seconds(6);
    ASSERT_TRUE(std::filesystem::exists(save()));

    wallet = Launch();  // as after a crash: no focus loss, no closing save
    ASSERT_NE(wallet, nullptr);
    EXPECT_EQ(wallet->ShownText(), "70");
}

TEST_F(DemoScenes, TheCharactersSceneStartsPlayAndBringsFallenCharactersBackAtTheNextLevel) {
    const auto dir = std::filesystem::temp_directory_path() / ("holdline-demo-characters-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    game::ResetGameState();
    game::SaveAndLoad::AppDataFolder = dir;  // a new game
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
    game::SaveAndLoad::AppDataFolder.clear();
    game::ResetGameState();
    std::filesystem::remove_all(dir);
}

}  // namespace
