// What the loading screen says: a brand-new game is made ready; only a saved game "comes back".
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/ui/text_element.h"
#include "engine/ui/ui_document.h"
#include "engine/ui/visual_element.h"
#include "game/economy/load_screen.h"
#include "tests/app/autoplay/main_game_fixture.h"

namespace holdline::autoplay {
namespace {

class LoadingWordsTest : public MainGameFixture {
  protected:
    // The loading line the player sees now: the one displayed in the shown loading document.
    std::string ShownLine() {
        std::string shown;
        for (engine::ComponentId id : scene().ComponentsOfType(engine::TypeRegistry::Of<engine::ui::UIDocument>())) {
            auto* doc = scene().GetAs<engine::ui::UIDocument>(id);
            if (!doc || !doc->isShown()) continue;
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
    ASSERT_TRUE(sim->RunUntil([](const GameReadout& r) { return r.characters_bought >= 1; }, 120));
    sim->Quit();

    NewProcess();
    Start(5);
    sim->Run(0.1);
    ASSERT_TRUE(game::LoadScreen::isLoad);
    EXPECT_EQ(ShownLine(), "Your line is coming back...");
}

}  // namespace
}  // namespace holdline::autoplay
