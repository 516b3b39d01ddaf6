// The loading picture takes the scenery of the chapter coming back; a set whose pictures are still on
// their way (the web build's later download) is not waited for: the first set shows until they are in,
// then the picture dips to dark and comes back in the set.
#include <string>

#include "engine/core/scene_loader.h"
#include "engine/render/sprite_renderer.h"
#include "engine/system/content.h"
#include "game/presentation/loading_scenery.h"
#include "game/presentation/register_presentation.h"
#include "game/state/game_state.h"
#include "tests/support/engine_test.h"
#include "tests/support/test_content.h"

namespace game {
namespace {

// Builds the sprite files and game state, but leaves loading the scene to each test through
// Load(), because the chapter and the files present must be settled before the picture wakes.
class LoadingSceneryTest : public testing_support::EngineTest {
  protected:
    LoadingSceneryTest() {
        ResetGameState();
        RegisterPresentationTypes();
        // Nine small pictures, three for each set; the first set lies directly in the scenery
        // folder, hence the empty name.
        for (const char* set : {"", "dusk/", "winter/"})
            for (const char* part : {"sky", "far_hills", "ground"}) content.Sprite(std::string("scenery/") + set + part, 64, 32);
    }
    ~LoadingSceneryTest() override {
        // The objects go while the content folder still exists, as members are destroyed only
        // after this body.
        scene().DestroyAll();
        ResetGameState();
    }
    static nlohmann::json Set(const std::string& name, const std::string& folder) {
        return {{"name", name},
                {"sky", "scenery/" + folder + "sky"},
                {"farHills", "scenery/" + folder + "far_hills"},
                {"ground", "scenery/" + folder + "ground"}};
    }
    static nlohmann::json Picture(const char* id, const char* sprite) {
        // The id serves as both object name and component id, so "@sky" in the scene and
        // Get("sky") in the tests reach the same renderer.
        return {{"name", id}, {"components", {{{"type", "SpriteRenderer"}, {"id", id}, {"fields", {{"sprite", sprite}}}}}}};
    }
    // The order of the sets matters: Shown() gives an index into it, with night 0, dusk 1 and
    // winter 2. All three renderers start with the first set's sprites.
    void Load() {
        const nlohmann::json doc = {
            {"objects",
             {{{"name", "Loading Camera"},
               {"components",
                {{{"type", "LoadingScenery"},
                  {"id", "picture"},
                  {"fields", {{"_sets", "@sets"}, {"_sky", "@sky"}, {"_farHills", "@hills"}, {"_ground", "@ground"}}}}}},
               {"children",
                {Picture("sky", "scenery/sky"), Picture("hills", "scenery/far_hills"),
                 Picture("ground", "scenery/ground")}}},
              {{"name", "ScenerySets"},
               {"components",
                {{{"type", "ScenerySets"},
                  {"id", "sets"},
                  {"fields", {{"_sets", {Set("night", ""), Set("dusk", "dusk/"), Set("winter", "winter/")}}}}}}}}}}};
        loaded = engine::SceneLoader::LoadJson(scene(), doc);
        ASSERT_TRUE(loaded.ok) << loaded.error;
        picture = loaded.Get<LoadingScenery>("picture");
    }
    // Joined in the same order as Of(), so one comparison covers all three parts and a mixed set
    // matches neither side.
    std::string Shows() const {
        return loaded.Get<engine::SpriteRenderer>("sky")->sprite + " " +
               loaded.Get<engine::SpriteRenderer>("hills")->sprite + " " +
               loaded.Get<engine::SpriteRenderer>("ground")->sprite;
    }
    static std::string Of(const std::string& folder) {
        return "scenery/" + folder + "sky scenery/" + folder + "far_hills scenery/" + folder + "ground";
    }

    testing_support::TestContent content;
    engine::SceneLoadResult loaded;
    LoadingScenery* picture = nullptr;
};

TEST_F(LoadingSceneryTest, ThePictureIsTheSetOfTheChapterComingBack) {
    const struct {
        int32_t chapter;
        // The sets repeat every three chapters: chapter 4 is back at index 0, and chapter 11 gives
        // (11 - 1) % 3 = 1, dusk.
        std::string shown;
    } cases[] = {{1, Of("")}, {2, Of("dusk/")}, {3, Of("winter/")}, {4, Of("")}, {11, Of("dusk/")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chapter);
        // The previous picture is gone before the chapter changes, so each case tests a fresh load
        // and not a change on a living picture.
        scene().DestroyAll();
        run->Frame();
        shared::UiTextLevel::_staticChapter = c.chapter;  // as the level replay leaves it
        Load();
        run->Frame();
        EXPECT_EQ(Shows(), c.shown);
    }
}

TEST_F(LoadingSceneryTest, ASetStillOnItsWayShowsTheFirstUntilItIsIn) {
    // The file is removed and listed as coming later before SetDir reads the list. Sky and hills
    // of the set are still there.
    std::filesystem::remove(content.dir() / "assets/sprites/scenery/winter/ground.png");
    content.Write("later.json", R"({"files": [{"path": "assets/sprites/scenery/winter/ground.png", "size": [64, 32]}]})");
    engine::Content::SetDir(content.dir());  // the list is read afresh
    shared::UiTextLevel::_staticChapter = 3;
    Load();
    run->Frames(3);
    EXPECT_EQ(Shows(), Of("")) << "one missing piece keeps the whole first set";
    EXPECT_EQ(picture->Shown(), 0);

    content.Sprite("scenery/winter/ground", 64, 32);
    // The arrival is announced only once the file is in place.
    engine::Content::Arrived();
    run->Frame();
    // The index moves on as soon as the change begins, while the sprites below still belong to the
    // first set.
    EXPECT_EQ(picture->Shown(), 2);
    // No cut: the picture dips to dark, changes there and comes back.
    const auto brightness = [this] { return loaded.Get<engine::SpriteRenderer>("ground")->color.r; };
    // At 0.9 of a dip the picture is nearly dark but not yet changed; the next 0.2 carries it past
    // 1.0, where the sprites are swapped.
    run->Seconds(LoadingScenery::kDipSeconds * 0.9f);
    EXPECT_EQ(Shows(), Of(""));
    EXPECT_LT(brightness(), 0.5f);
    run->Seconds(LoadingScenery::kDipSeconds * 0.2f);
    EXPECT_EQ(Shows(), Of("winter/"));
    // This makes about 2.3 dips in all, beyond the two needed to go dark and return, so full
    // brightness is due.
    run->Seconds(LoadingScenery::kDipSeconds * 1.2f);
    EXPECT_EQ(Shows(), Of("winter/"));
    EXPECT_FLOAT_EQ(brightness(), 1);
}

}  // namespace
}  // namespace game
