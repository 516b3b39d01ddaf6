// The late-game HUD on a phone held sideways, each text measured in the game's own font as the window
// draws it (a price or a damage that outgrows its box is drawn smaller): every text still at least 11
// CSS pixels high at 844 x 390 and 740 x 360, with every character bought hundreds of times and a
// wallet of 18 groups, the boss button up and, in a second look, the boss's health and banner; in a
// third, the widest damage text on every card beside its icon.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/core/draw_list.h"
#include "engine/core/scene.h"
#include "engine/ui/text_element.h"
#include "engine/ui/ui_document.h"
#include "engine/ui/ui_system.h"
#include "game/characters/player.h"
#include "tests/app/autoplay/game_font.h"
#include "tests/app/autoplay/main_game_fixture.h"

namespace holdline::autoplay {
namespace {

class PhoneFontTest : public MainGameFixture, public ::testing::WithParamInterface<engine::Vec2> {
  protected:
    // Every text of the last frame, at the size the window draws it, in CSS pixels.
    void ExpectReadableTexts(const std::string& when) {
        const float css = sim->runner().world().PointsPerViewPixel();
        const engine::DrawList& list = sim->runner().backend().LastFrame();
        int texts = 0;
        for (const engine::DrawCommand& c : list.commands) {
            if (c.kind != engine::DrawCommand::Kind::Text || c.color.a <= 0) continue;
            const engine::TextData& t = list.TextOf(c);
            if (t.text.empty()) continue;
            ++texts;
            const auto fit = font_.Fit(c, t);
            EXPECT_GE(static_cast<float>(fit.size) * css, 11 - 1e-3f)
                << when << ": \"" << t.text << "\" drawn at " << fit.size << " view px of " << t.font_size << " ("
                << static_cast<float>(fit.size) * css << " CSS px)";
        }
        EXPECT_GT(texts, 20) << when;
    }

    GameFont font_;
};

TEST_P(PhoneFontTest, EveryTextOfTheLateGameIsAtLeastElevenCssPixelsAsDrawn) {
    ASSERT_TRUE(font_.ok()) << SDL_GetError();
    StartLateGame(GetParam());
    ASSERT_EQ(engine::ui::UISystem::LayoutFor(sim->runner().world()), "phone");
    ASSERT_GE(game::Player::allCharactersDP, 1e35f) << "the damage is at its ceiling";
    engine::ui::VisualElement* boss = ShownElement("Button_NextLevel");
    ASSERT_NE(boss, nullptr);
    boss->style().visibility = engine::ui::Visibility::Visible;
    sim->runner().Frame();
    ExpectReadableTexts("the late game, the boss button up");

    boss->style().visibility = engine::ui::Visibility::Hidden;
    for (const char* name : {"BossHealth", "BossBanner"}) {
        ASSERT_NE(ShownElement(name), nullptr) << name;
        ShownElement(name)->style().display = engine::ui::Display::Flex;
    }
    sim->runner().Frame();
    ExpectReadableTexts("a boss standing");

    // The widest damage text there is (a group named "Ml"), beside the card's icon.
    for (engine::ui::VisualElement* e : ShownElement("Buttons")->Query<engine::ui::VisualElement>())
        if (auto* number = dynamic_cast<engine::ui::TextElement*>(e); number && e->name == "TextDP")
            number->text = "999,9Ml";
    sim->runner().Frame();
    ExpectReadableTexts("the widest damage on every card");
}

INSTANTIATE_TEST_SUITE_P(Phones, PhoneFontTest, ::testing::Values(engine::Vec2{844, 390}, engine::Vec2{740, 360}),
                         [](const auto& phone) {
                             return std::to_string(static_cast<int>(phone.param.x)) + "x" +
                                    std::to_string(static_cast<int>(phone.param.y));
                         });

}  // namespace
}  // namespace holdline::autoplay
