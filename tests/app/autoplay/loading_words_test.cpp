// What the loading screen says: a brand-new game is made ready; only a saved game "comes back". And what
// it shows: the scenery of the chapter coming back, the land play then opens on.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/scene.h"
#include "engine/ui/text_element.h"
#include "engine/ui/ui_document.h"
#include "engine/ui/visual_element.h"
#include "game/economy/load_screen.h"
#include "game/presentation/scenery_sets.h"
#include "tests/app/autoplay/main_game_fixture.h"

namespace holdline::autoplay {
namespace {

// Adds to the fixture a reading of the loading text from the live UI tree, so the tests check what
// is on display and not which string was chosen.
class LoadingWordsTest : public MainGameFixture {
  protected:
    // The loading line the player sees now: the one displayed in the shown loading document.
    std::string ShownLine() {
        // Stays empty when no shown document displays either label, so a missing loading line
        // fails the caller's comparison.
        std::string shown;
        for (engine::ComponentId id : scene().ComponentsOfType(engine::TypeRegistry::Of<engine::ui::UIDocument>())) {
            auto* doc = scene().GetAs<engine::ui::UIDocument>(id);
            if (!doc || !doc->isShown()) continue;
            // A label counts only if it and its ancestors are displayed. Both names are tried in
            // each shown document, so two lines at once are caught even across documents.
            for (const char* name : {"Text_Loading", "Text_NewGame"})
                if (auto* label = doc->rootVisualElement()->Q<engine::ui::Label>(name);
                    label && label->IsDisplayedInHierarchy()) {
                    EXPECT_EQ(shown, "") << "two loading lines at once";
                    shown = label->text;
                }
        }
        return shown;
    }
};

TEST_F(LoadingWordsTest, ANewGameIsMadeReadyAndASavedOneComesBack) {
    Start(4);
    sim->Run(0.1);
    ASSERT_TRUE(game::LoadScreen::isLoad);
    EXPECT_EQ(ShownLine(), "Getting your line ready...");
    // One character must be bought before quitting, so that the save made on quitting holds a game
    // to come back to.
    ASSERT_TRUE(sim->RunUntil([](const GameReadout& r) { return r.characters_bought >= 1; }, 120));
    sim->Quit();

    // Clears the process-wide state but keeps the data folder, so the next start finds the save
    // just written.
    NewProcess();
    Start(5);
    sim->Run(0.1);
    ASSERT_TRUE(game::LoadScreen::isLoad);
    EXPECT_EQ(ShownLine(), "Your line is coming back...");
}

TEST_F(LoadingWordsTest, TheLoadingPictureIsTheSceneryOfTheChapterComingBack) {
    const struct {
        int32_t chapter;  // 0: a new game
        const char* folder;
    } cases[] = {{0, ""}, {1, ""}, {2, "dusk/"}, {3, "winter/"}, {4, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chapter);
        NewProcess();
        // The pass before saved into this folder when it quit. Without the wipe, chapter 0 would
        // not be a new game if it came later in the list. It follows NewProcess, which has already
        // destroyed the old simulation.
        std::filesystem::remove_all(data_);
        std::filesystem::create_directories(data_);
        if (c.chapter > 0) {
            game::SaveFileList save;
            save.CharacterNumber = game::MakeIntList({0});
            save.CharacterLevelNumber = game::MakeIntList({3});
            save.Coins = game::MakeIntList({500});
            save.ChapterNumber = c.chapter;
            save.LevelNumber = 1;
            // The manual clock outlives NewProcess, so the save is stamped with the very time the
            // game starts at: no time away, and no bonus menu to hold up play.
            const engine::LocalTime now = engine::WallClock::Now();
            save.oldTime = {now.ticks, now.kind};
            ASSERT_TRUE(game::WriteSaveFileAtomic(data_ / "gamesave.data", save).ok);
        }
        Start(6);
        sim->Run(0.1);
        ASSERT_TRUE(game::LoadScreen::isLoad);
        const std::string folder = std::string("scenery/") + c.folder;
        // Taken while loading is still on; the checks on it come before the run below goes on into
        // play.
        const engine::DrawList& frame = sim->runner().world().LastDrawList();
        const auto drawn = [&frame](const std::string& sprite) {
            return std::any_of(frame.commands.begin(), frame.commands.end(),
                               [&](const engine::DrawCommand& d) { return d.sprite == sprite; });
        };
        for (const char* part : {"sky", "far_hills", "ground"}) EXPECT_TRUE(drawn(folder + part)) << folder + part;
        // Exactly one sky may be drawn. For chapter 2 the folder is "scenery/dusk/", so
        // "scenery/dusk/sky" passes by name and the other two must be absent from the frame.
        for (const char* other : {"scenery/sky", "scenery/dusk/sky", "scenery/winter/sky"})
            EXPECT_TRUE(other == folder + "sky" || !drawn(other)) << other;
        // Play opens on the same land.
        ASSERT_TRUE(sim->RunUntil([](const GameReadout&) { return game::LoadScreen::isStartSpawn; }, 60));
        // Looked up once play has started, so the index from Shown() is the set play opened on,
        // not the one behind the loading screen.
        const auto* sets = scene().FindFirst<game::ScenerySets>();
        ASSERT_NE(sets, nullptr);
        EXPECT_EQ(sets->_sets[static_cast<size_t>(sets->Shown())].sky, folder + "sky");
        sim->Quit();
    }
}

}  // namespace
}  // namespace holdline::autoplay
