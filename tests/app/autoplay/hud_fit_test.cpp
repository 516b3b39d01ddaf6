// The late-game HUD laid out at the shapes a player's screen has, each text measured in the game's own
// font as the window draws it: every label, marker and price fits its box at every chapter up to 100
// with the damage at its ceiling and a wallet of 18 groups, none spills over another text or off the
// screen or under an icon, "CHAPTER N" stays clear of the first level marker, and the boss button
// clears the panel.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/draw_list.h"
#include "engine/core/scene.h"
#include "engine/ui/ui_document.h"
#include "engine/ui/visual_element.h"
#include "game/characters/player.h"
#include "game/economy/load_screen.h"
#include "game/progress/ui_text_level.h"
#include "tests/app/autoplay/game_font.h"
#include "tests/app/autoplay/main_game_fixture.h"

namespace holdline::autoplay {
namespace {

struct Shape {
    const char* name;
    engine::Vec2 size;
};

void PrintTo(const Shape& s, std::ostream* os) {
    *os << s.name;
}

// A text as the window draws it: where its ink lies, at which size.
struct Drawn {
    std::string text;
    engine::Rect box;  // the box it was laid out in
    engine::Rect ink;  // where the line is drawn
    int size = 0;      // the pixel size it is drawn at
    float authored = 0;
    std::vector<std::string> covered_by;  // sprites drawn later over its ink (an icon on a price)
};

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    const float w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
    return w > 1 && h > 1;
}

class HudFitTest : public MainGameFixture, public ::testing::WithParamInterface<Shape> {
  protected:
    std::vector<Drawn> DrawnTexts() {
        const engine::DrawList& list = sim->runner().backend().LastFrame();
        std::vector<Drawn> out;
        for (const engine::DrawCommand& c : list.commands) {
            if (c.kind != engine::DrawCommand::Kind::Text || c.color.a <= 0) continue;
            const engine::TextData& t = list.TextOf(c);
            if (t.text.empty()) continue;
            const auto fit = font_.Fit(c, t);
            Drawn d{t.text, c.dst, {}, fit.size, t.font_size, {}};
            const float w = static_cast<float>(fit.w), h = static_cast<float>(fit.h);
            const float x = t.align < 0 ? c.dst.x : t.align > 0 ? c.dst.x + c.dst.w - w : c.dst.x + (c.dst.w - w) / 2;
            d.ink = {x, c.dst.y + (c.dst.h - h) / 2, w, h};
            for (const engine::DrawCommand* later = &c + 1; later != list.commands.data() + list.commands.size(); ++later)
                if (later->kind == engine::DrawCommand::Kind::Sprite && later->color.a > 0 && Overlap(d.ink, later->dst))
                    d.covered_by.push_back(later->sprite.str());
            out.push_back(d);
        }
        return out;
    }

    // Every text of this frame fits its box at (nearly) its own size, on screen, clear of the others.
    void ExpectEveryTextFits(const std::string& when) {
        const std::vector<Drawn> texts = DrawnTexts();
        ASSERT_FALSE(texts.empty()) << when;
        const engine::Vec2 screen = sim->runner().world().ScreenSize();
        for (const Drawn& d : texts) {
            EXPECT_GT(d.size, 0) << when << ": \"" << d.text << "\" not drawn";
            EXPECT_LE(d.ink.w, d.box.w + 1) << when << ": \"" << d.text << "\" spills out of its box";
            // Shrinking is for the odd long number, not a way to fit what the layout has no room for.
            EXPECT_GE(d.size, 0.8f * d.authored - 0.5f)
                << when << ": \"" << d.text << "\" drawn at " << d.size << " px of " << d.authored;
            for (const std::string& sprite : d.covered_by)
                ADD_FAILURE() << when << ": \"" << d.text << "\" under " << sprite;
            EXPECT_TRUE(d.ink.x >= 0 && d.ink.y >= 0 && d.ink.x + d.ink.w <= screen.x && d.ink.y + d.ink.h <= screen.y)
                << when << ": \"" << d.text << "\" off the screen";
        }
        for (size_t i = 0; i < texts.size(); ++i)
            for (size_t j = i + 1; j < texts.size(); ++j) {
                const engine::Rect& a = texts[i].ink;
                const engine::Rect& b = texts[j].ink;
                EXPECT_FALSE(Overlap(a, b)) << when << ": \"" << texts[i].text << "\" over \"" << texts[j].text << "\"";
            }
    }

    GameFont font_;
};

TEST_P(HudFitTest, TheLateGameHudFitsAtEveryChapterUpToAHundred) {
    ASSERT_TRUE(font_.ok()) << SDL_GetError();
    StartLateGame(GetParam().size);
    ASSERT_GE(game::Player::allCharactersDP, 1e35f) << "the damage is at its ceiling";

    auto* level = scene().FindFirst<game::UiTextLevel>();
    ASSERT_NE(level, nullptr);
    engine::ui::VisualElement* first_marker = ShownElement("Text_Level_1");
    ASSERT_NE(first_marker, nullptr);
    for (int32_t chapter = 1; chapter <= 100; ++chapter) {
        level->SetChapter(chapter);
        level->SetLevelNumber(chapter % 5 + 1);
        sim->runner().Frame();
        const std::string when = std::string(GetParam().name) + ", chapter " + std::to_string(chapter);
        ExpectEveryTextFits(when);
        const std::string label = "CHAPTER " + std::to_string(chapter);
        bool seen = false;
        for (const Drawn& d : DrawnTexts())
            if (d.text == label) {
                seen = true;
                EXPECT_LE(d.ink.x + d.ink.w + 4, first_marker->worldBound().x) << when << ": touches the first marker";
            }
        EXPECT_TRUE(seen) << when;
        if (HasFailure()) break;  // one chapter's report says it
    }

    // Before the boss: its button shows below the counters, clear of the characters panel.
    engine::ui::VisualElement* boss = ShownElement("Button_NextLevel");
    engine::ui::VisualElement* panel = ShownElement("CharactersContainer");
    ASSERT_NE(boss, nullptr);
    ASSERT_NE(panel, nullptr);
    boss->style().visibility = engine::ui::Visibility::Visible;
    sim->runner().Frame();
    ExpectEveryTextFits(std::string(GetParam().name) + ", the boss button up");
    const engine::Rect b = boss->worldBound();
    const engine::Rect p = panel->worldBound();
    EXPECT_TRUE(b.y + b.h <= p.y || p.y + p.h <= b.y || b.x + b.w <= p.x || p.x + p.w <= b.x)
        << "the boss button (" << b.x << "," << b.y << " " << b.w << "x" << b.h << ") over the panel (" << p.x << ","
        << p.y << " " << p.w << "x" << p.h << ")";
}

INSTANTIATE_TEST_SUITE_P(Shapes, HudFitTest,
                         ::testing::Values(Shape{"16:9", {1280, 720}}, Shape{"4:3", {960, 720}},
                                           Shape{"21:9", {1680, 720}}),
                         [](const auto& shape) {
                             std::string n = shape.param.name;
                             for (char& ch : n)
                                 if (ch == ':' || ch == ' ') ch = 'x';
                             return "Ratio" + n;
                         });

}  // namespace
}  // namespace holdline::autoplay
