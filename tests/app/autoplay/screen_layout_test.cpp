// The main scene's HUD at the screens a player has: a phone held sideways (844 x 390 and 740 x 360 CSS
// pixels, with a notch), 4:3, 16:9 and 21:9. With every card, status entry and the boss button shown,
// and the bonus menu over it: texts a phone can be read at and buttons a thumb can press, nothing
// overlapping, everything on the screen and out of the insets; at 16:9 the desktop layout as it was.
// And the world follows the shape: gold flies to the gem wherever it is, zombies walk in off-screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/view_shape.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/text_element.h"
#include "engine/ui/ui_document.h"
#include "engine/ui/ui_system.h"
#include "game/combat/spawn_enemy2.h"
#include "tests/app/autoplay/main_game_fixture.h"

namespace holdline::autoplay {
namespace {

using engine::Rect;
using engine::ui::UIDocument;
using engine::ui::VisualElement;

struct Screen {
    const char* name;
    engine::Vec2 points;
    engine::Insets insets;  // points
    bool phone;
};

const Screen kScreens[] = {
    {"phone 844x390, notch left", {844, 390}, {0, 0, 21, 47}, true},
    {"phone 740x360", {740, 360}, {}, true},
    {"desktop 1280x720", {1280, 720}, {}, false},
    {"4:3 1024x768", {1024, 768}, {}, false},
    {"21:9 1680x720", {1680, 720}, {}, false},
};

struct Item {
    std::string what;
    Rect box;
    const VisualElement* element;
    const UIDocument* document;
};

bool Shown(const VisualElement& e) {
    return e.IsDisplayedInHierarchy() && e.IsVisibleInHierarchy() && e.worldBound().w > 0 && e.worldBound().h > 0;
}

bool Overlap(const Rect& a, const Rect& b) {
    const float w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
    return w > 0.5f && h > 0.5f;
}

// The first element under `root` (or itself) with the class.
VisualElement* WithClass(VisualElement& root, const std::string& name) {
    for (VisualElement* e : root.Query<VisualElement>())
        if (std::find(e->classList().begin(), e->classList().end(), name) != e->classList().end()) return e;
    return nullptr;
}

bool Inside(const VisualElement* inner, const VisualElement* outer) {
    for (const VisualElement* e = inner; e; e = e->parent())
        if (e == outer) return true;
    return false;
}

class ScreenLayoutTest : public MainGameFixture, public ::testing::WithParamInterface<Screen> {
  protected:
    void SetUp() override {
        Start(5);
        sim->runner().backend().SetScreenPoints(GetParam().points, GetParam().insets);
        // The loading screen done and play on, the first character bought.
        ASSERT_TRUE(sim->RunUntil([](const GameReadout& r) { return r.characters_bought >= 1; }, 90));
    }
    UIDocument* DocumentOf(const std::string& source) {
        for (engine::ComponentId id : scene().ComponentsOfType(engine::TypeRegistry::Of<UIDocument>()))
            if (auto* d = scene().GetAs<UIDocument>(id); d && d->source == source) return d;
        return nullptr;
    }
    // The late game's HUD: all five cards and status entries, the boss button.
    void ShowEverything() {
        UIDocument* panel = DocumentOf("characters_panel.xml");
        ASSERT_NE(panel, nullptr);
        for (VisualElement* e : panel->rootVisualElement()->Query<VisualElement>())
            if (e->name.rfind("Character_", 0) == 0) e->style().display = engine::ui::Display::Flex;
        UIDocument* play = DocumentOf("play_screen.xml");
        ASSERT_NE(play, nullptr);
        play->rootVisualElement()->Q("Button_NextLevel")->style().visibility = engine::ui::Visibility::Visible;
        // The notice of a save start-up could not use, with a long line.
        UIDocument* notice = DocumentOf("save_notice.xml");
        ASSERT_NE(notice, nullptr);
        notice->rootVisualElement()->Q("SaveNotice")->style().display = engine::ui::Display::Flex;
        notice->rootVisualElement()->Q<engine::ui::TextElement>("Button_SaveNotice")->text =
            "The save could not be read; the game went on from the one before it";
        sim->Run(1);  // the panel slides in
    }
    // Every shown text and button of the documents.
    std::vector<Item> Items(const std::vector<UIDocument*>& docs) {
        std::vector<Item> items;
        for (UIDocument* d : docs)
            for (VisualElement* e : d->rootVisualElement()->Query<VisualElement>()) {
                if (!Shown(*e)) continue;
                const auto* text = dynamic_cast<const engine::ui::TextElement*>(e);
                const bool button = e->TakesPointer();
                if (!button && !(text && !text->text.empty())) continue;
                items.push_back({d->source + " " + (e->name.empty() ? (text ? text->text : e->typeName()) : e->name),
                                 e->worldBound(), e, d});
            }
        return items;
    }
    void CheckItems(const std::vector<Item>& items) {
        const engine::World& world = sim->runner().world();
        const float ppv = world.PointsPerViewPixel();
        const engine::Vec2 view = world.ScreenSize();
        const engine::Insets in = world.SafeArea();
        ASSERT_FALSE(items.empty());
        for (const Item& it : items) {
            SCOPED_TRACE(it.what);
            const Rect& b = it.box;
            // On the screen, and out of the insets where the document keeps to the safe area.
            const engine::Insets keep = it.document->safeArea ? in : engine::Insets{};
            EXPECT_GE(b.x, keep.left - 0.5f);
            EXPECT_GE(b.y, keep.top - 0.5f);
            EXPECT_LE(b.x + b.w, view.x - keep.right + 0.5f);
            EXPECT_LE(b.y + b.h, view.y - keep.bottom + 0.5f);
            const auto* text = dynamic_cast<const engine::ui::TextElement*>(it.element);
            const float drawn_scale = it.element->layout().h > 0 ? b.h / it.element->layout().h : 1;
            if (GetParam().phone) {
                if (it.element->TakesPointer()) {
                    EXPECT_GE(b.w * ppv, 40) << "CSS pixels wide";
                    EXPECT_GE(b.h * ppv, 40) << "CSS pixels high";
                }
                if (text && !text->text.empty()) {
                    const float font = it.element->style().fontSize * drawn_scale;
                    EXPECT_GE(font * ppv, 11) << "CSS pixels high";
                    // As wide as the layout measures it: it fits its box, so it is not shrunk below that.
                    EXPECT_LE(text->MeasureContent().x * drawn_scale, b.w + 1) << text->text;
                }
            }
        }
        for (size_t i = 0; i < items.size(); ++i)
            for (size_t j = i + 1; j < items.size(); ++j) {
                const Item &a = items[i], &b = items[j];
                if (Inside(a.element, b.element) || Inside(b.element, a.element)) continue;
                EXPECT_FALSE(Overlap(a.box, b.box)) << a.what << " overlaps " << b.what;
            }
    }
};

TEST_P(ScreenLayoutTest, TheLateGameHudFitsTheScreenWithNothingOverlapping) {
    ShowEverything();
    const bool phone = GetParam().phone;
    EXPECT_EQ(engine::ui::UISystem::LayoutFor(sim->runner().world()), phone ? "phone" : "");
    CheckItems(Items({DocumentOf("play_screen.xml"), DocumentOf("sound_switches.xml"),
                      DocumentOf("characters_panel.xml"), DocumentOf("save_notice.xml")}));
    if (GetParam().points.x == 1280 && GetParam().points.y == 720) {
        // The desktop layout where it always was.
        VisualElement& play = *DocumentOf("play_screen.xml")->rootVisualElement();
        EXPECT_FLOAT_EQ(play.Q("KillCounter")->worldBound().x, 540);
        EXPECT_FLOAT_EQ(play.Q("Button_NextLevel")->worldBound().x, 470);
        EXPECT_FLOAT_EQ(play.Q("NextLevel")->worldBound().x, 972);
        EXPECT_FLOAT_EQ(DocumentOf("sound_switches.xml")->rootVisualElement()->Q("SoundSwitches")->worldBound().x,
                        1082);
        EXPECT_FLOAT_EQ(DocumentOf("characters_panel.xml")->rootVisualElement()->Q("CharactersContainer")->worldBound().y,
                        158);
    }
}

// A newcomer can tell what the number on a card is: the caption above it, or on a phone, where a
// caption's line does not fit, an icon before it, clear of the number and inside the card.
TEST_P(ScreenLayoutTest, EveryCardSaysWhatItsNumberIs) {
    ShowEverything();
    VisualElement& panel = *DocumentOf("characters_panel.xml")->rootVisualElement();
    int cards = 0;
    for (VisualElement* card : panel.Q("Buttons")->Query<VisualElement>()) {
        if (card->name.rfind("Character_", 0) != 0) continue;
        SCOPED_TRACE(card->name);
        ++cards;
        VisualElement* caption = WithClass(*card, "caption");
        VisualElement* number = card->Q("TextDP");
        ASSERT_NE(number, nullptr);
        VisualElement* icon = WithClass(*number, "damage-icon");
        ASSERT_NE(icon, nullptr);
        if (!GetParam().phone) {
            ASSERT_NE(caption, nullptr);
            EXPECT_TRUE(Shown(*caption));
            EXPECT_FALSE(Shown(*icon));
            continue;
        }
        ASSERT_TRUE(Shown(*icon));
        EXPECT_FALSE(std::as_const(*icon).style().backgroundImage.empty());
        const Rect i = icon->worldBound(), n = number->worldBound(), c = card->worldBound();
        EXPECT_TRUE(i.x >= c.x && i.y >= c.y && i.x + i.w <= c.x + c.w && i.y + i.h <= c.y + c.h);
        const float scale = number->layout().w > 0 ? n.w / number->layout().w : 1;
        const float text_left = n.x + std::as_const(*number).style().padding.left * scale;
        EXPECT_LE(i.x + i.w, text_left + 0.5f) << "the number is drawn right of its icon";
        EXPECT_GE(i.h * sim->runner().world().PointsPerViewPixel(), 11) << "CSS pixels high";
    }
    EXPECT_EQ(cards, 8);
}

// While a boss stands: its health in the boss button's place and the banner over the field.
TEST_P(ScreenLayoutTest, TheBossHudFitsWithNothingOverlapping) {
    ShowEverything();
    VisualElement& play = *DocumentOf("play_screen.xml")->rootVisualElement();
    play.Q("Button_NextLevel")->style().visibility = engine::ui::Visibility::Hidden;  // gone once the boss comes
    for (const char* name : {"BossHealth", "BossBanner"}) {
        ASSERT_NE(play.Q(name), nullptr) << name;
        play.Q(name)->style().display = engine::ui::Display::Flex;
    }
    play.Q<engine::ui::TextElement>("BossBannerLine")->text = "Chapter 12: the boss comes";
    sim->runner().Frame();
    CheckItems(Items({DocumentOf("play_screen.xml"), DocumentOf("sound_switches.xml"),
                      DocumentOf("characters_panel.xml")}));
}

TEST_P(ScreenLayoutTest, TheBonusMenuFitsTheScreen) {
    UIDocument* menu = DocumentOf("bonus_menu.xml");
    ASSERT_NE(menu, nullptr);
    menu->SetEnabled(true);
    menu->rootVisualElement()->style().display = engine::ui::Display::Flex;  // as an offer shows it
    sim->player().style().buy = false;
    sim->runner().Frame();
    CheckItems(Items({menu}));
}

// Gold ends on the gem icon, wherever the screen's shape put it.
TEST_P(ScreenLayoutTest, TheGoldFliesToTheGemIcon) {
    sim->Run(1);
    const VisualElement* icon = DocumentOf("play_screen.xml")->rootVisualElement()->Q("Icon_Gems");
    ASSERT_NE(icon, nullptr);
    const engine::ObjectRef target = scene().FindByName("TargetForGold");
    ASSERT_TRUE(target);
    const engine::Vec2 at = engine::Camera::main(scene())->WorldToScreenPoint(target->position());
    const Rect& b = icon->worldBound();
    EXPECT_NEAR(at.x, b.x + b.w / 2, 1);
    EXPECT_NEAR(at.y, b.y + b.h / 2, 1);
}

// Every zombie that walks in comes from beyond the right edge; the scenery covers the whole view.
TEST_P(ScreenLayoutTest, ZombiesWalkInFromOffScreenAndTheSceneryCoversTheView) {
    engine::World& world = sim->runner().world();
    const engine::Camera* camera = engine::Camera::main(scene());
    ASSERT_NE(camera, nullptr);
    const float half_view = world.ScreenSize().x / camera->PixelsPerUnit(world.ScreenSize()) / 2;
    std::vector<engine::ObjectId> seen;
    for (int frame = 0; frame < 60 * 20; ++frame) {
        sim->runner().Frame();
        for (const engine::ObjectRef& ref : game::SpawnEnemy2::EnemyOnScene) {
            const engine::GameObject* z = ref.get();
            if (!z || std::find(seen.begin(), seen.end(), ref.id()) != seen.end()) continue;
            seen.push_back(ref.id());
            if (z->position().x < 8) continue;  // rises out of the ground on the field
            const auto* sprite = z->GetComponent<engine::SpriteRenderer>();
            const float half_width = sprite ? sprite->DrawnSize().x / 2 : 0;
            EXPECT_GT(z->position().x - half_width, camera->gameObject().position().x + half_view)
                << "a zombie comes in on the screen";
        }
    }
    EXPECT_FALSE(seen.empty());
    // The still scenery and the scrolling strip reach past both edges.
    for (const char* name : {"Sky", "BossVeil"}) {
        const engine::GameObject* o = scene().FindByName(name).get();
        ASSERT_NE(o, nullptr) << name;
        const float half = o->GetComponent<engine::SpriteRenderer>()->DrawnSize().x / 2;
        EXPECT_GE(half, half_view) << name;
    }
}

// A full line of figures stands on the screen at every shape: at 4:3 the view gives up scenery on the
// zombies' side, not the back of the line; at 16:9 and wider the camera stays where the scene put it.
TEST_P(ScreenLayoutTest, TheWholeLineStandsOnTheScreen) {
    sim->Run(1);
    const engine::World& world = sim->runner().world();
    const engine::Camera* camera = engine::Camera::main(scene());
    ASSERT_NE(camera, nullptr);
    const engine::Vec2 view = world.ScreenSize();
    constexpr float kFigureHalfWidth = 0.45f;  // world units, a figure's drawn half width and a little more
    int points = 0;
    for (int n = 1;; ++n) {
        const engine::GameObject* point = scene().FindByName("SnapPoint_" + std::to_string(n)).get();
        if (!point) break;
        ++points;
        const engine::Vec3 p = point->position();
        const float left = camera->WorldToScreenPoint({p.x - kFigureHalfWidth, p.y, 0}).x;
        const float right = camera->WorldToScreenPoint({p.x + kFigureHalfWidth, p.y, 0}).x;
        EXPECT_GE(left, 0) << "SnapPoint_" << n;
        EXPECT_LE(right, view.x) << "SnapPoint_" << n;
    }
    EXPECT_GE(points, 5);
    if (view.x >= engine::kReferenceViewWidth) {
        EXPECT_EQ(camera->gameObject().position().x, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenLayoutTest, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<Screen>& param) {
                             std::string n = param.param.name;
                             for (char& c : n)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return n;
                         });

}  // namespace
}  // namespace holdline::autoplay
