/*
 * Lets the page's JavaScript ask the running game what is on screen and get the answer as one JSON
 * string. SetProbeWorld registers the world; each holdline_probe call then builds a fresh snapshot
 * from its scene, UI documents and last draw list. The UI is walked in two ways: one lists named
 * elements whether or not they are visible, the other the texts and pointer targets of shown
 * documents. Until a world is registered the answer is an empty object.
 */
#include "app/holdline/web_probe.h"

#include <emscripten.h>

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "app/holdline/autoplay/injected_input.h"
#include "app/holdline/autoplay/screen_look.h"
#include "engine/backend/sdl/sdl_backend.h"
#include "engine/core/draw_list.h"
#include "engine/core/type_registry.h"
#include "engine/render/camera.h"
#include "engine/ui/text_element.h"
#include "engine/ui/ui_document.h"
#include "engine/ui/ui_system.h"
#include "game/economy/wallet.h"

namespace holdline::web {

namespace {

// Borrowed, not owned: it has to be reset through SetProbeWorld before the world is destroyed, or
// the next probe reads freed memory.
engine::World* g_world = nullptr;

// Walks depth first, parent before children, and keeps the first element of each name. `out` is
// shared by all documents, so a name used in two of them reports the one visited first. Visibility
// is not tested here.
void AddNamedElements(const engine::ui::VisualElement& element, nlohmann::json& out) {
    if (!element.name.empty() && !out.contains(element.name)) {
        const engine::Rect& b = element.worldBound();
        nlohmann::json entry = {{"box", {b.x, b.y, b.w, b.h}}};
        if (const auto* text = dynamic_cast<const engine::ui::TextElement*>(&element))
            entry["text"] = text->text;
        out[element.name] = std::move(entry);
    }
    for (const engine::ui::VisualElement* child : element.Children()) AddNamedElements(*child, out);
}

// Every text and every button a player sees on the shown documents, as drawn: its document, name,
// box, the font size it is drawn at (view pixels; 0 for a button without text) and whether a press is
// the UI's.
void AddShownItems(const engine::ui::UIDocument& document, const engine::ui::VisualElement& element,
                   nlohmann::json& out) {
    const engine::ui::Style& style = element.style();
    // Returning here drops the whole subtree, so children of a hidden element are not listed even
    // if their own style is visible.
    if (style.display == engine::ui::Display::None || style.visibility == engine::ui::Visibility::Hidden) return;
    const engine::Rect& b = element.worldBound();
    const auto* text = dynamic_cast<const engine::ui::TextElement*>(&element);
    const bool has_text = text && !text->text.empty();
    // An element that fails this test is merely left out itself; its children are still visited
    // below.
    if ((has_text || element.TakesPointer()) && b.w > 0 && b.h > 0) {
        // The ratio of on-screen height to laid-out height gives the scale in effect: an element
        // laid out 40 high but shown 20 high has scale 0.5, so a font size of 24 is reported as
        // 12. A zero layout height falls back to 1 to avoid dividing by zero.
        const float drawn_scale = element.layout().h > 0 ? b.h / element.layout().h : 1;
        out.push_back({{"document", document.source},
                       {"name", element.name},
                       {"text", has_text ? text->text : ""},
                       {"box", {b.x, b.y, b.w, b.h}},
                       {"font", has_text ? style.fontSize * drawn_scale : 0},
                       {"button", element.TakesPointer()},
                       {"safeArea", document.safeArea}});
    }
    for (const engine::ui::VisualElement* child : element.Children()) AddShownItems(document, *child, out);
}

nlohmann::json Probe(engine::World& world, std::string_view names) {
    engine::Scene& scene = world.scene();
    nlohmann::json j = nlohmann::json::object();
    const engine::Camera* camera = scene.FindFirst<engine::Camera>();
    const engine::Vec2 screen = world.backend().ScreenSize();
    // Without a camera each position comes out as [0, 0], so a reader should check that the
    // "camera" key is present before relying on "objects".
    auto on_view = [&](engine::Vec3 p) {
        const engine::Vec2 v = camera ? camera->WorldToScreenPoint(p, screen) : engine::Vec2{};
        return nlohmann::json::array({v.x, v.y});
    };
    if (camera) {
        const engine::Vec3 c = camera->gameObject().position();
        j["camera"] = {c.x, c.y, camera->orthographicSize};
    }

    // A scene without a wallet gives an empty string, so the key is there in either case.
    const game::Wallet* wallet = scene.FindFirst<game::Wallet>();
    j["gems"] = wallet ? wallet->ShownText() : "";
    // Found as the autoplay player finds them: living, on the view, left to right.
    nlohmann::json zombies = nlohmann::json::array();
    for (const engine::Vec2 at : holdline::autoplay::ZombiesOnScreen(world)) zombies.push_back({at.x, at.y});
    j["zombies"] = std::move(zombies);

    nlohmann::json objects = nlohmann::json::object();
    // Cuts one name off the front per round: "Bar,Foo" yields "Bar", then "Foo", and the last name
    // leaves the view empty, which ends the loop. A name with no matching object gets no key, so
    // absence means not found.
    while (!names.empty()) {
        const size_t comma = names.find(',');
        const std::string_view name = names.substr(0, comma);
        names = comma == std::string_view::npos ? std::string_view{} : names.substr(comma + 1);
        if (const engine::GameObject* object = scene.FindByName(name).get())
            objects[std::string(name)] = on_view(object->position());
    }
    j["objects"] = std::move(objects);

    nlohmann::json ui = nlohmann::json::object();
    // Goes through every document, shown or not, so a box under "ui" does not prove that the
    // player can see the element; "items" is the list for that.
    for (const engine::ComponentId id :
         scene.ComponentsOfType(engine::TypeRegistry::Of<engine::ui::UIDocument>()))
        if (auto* document = scene.GetAs<engine::ui::UIDocument>(id))
            if (const engine::ui::VisualElement* root = document->rootVisualElement())
                AddNamedElements(*root, ui);
    j["ui"] = std::move(ui);

    // The documents on screen by their file (a menu hidden or switched off is not).
    nlohmann::json shown = nlohmann::json::array();
    // A root with display None counts as not shown, but visibility is not tested: a document whose
    // root is Hidden is listed here and still contributes no items.
    for (const engine::ComponentId id :
         scene.ComponentsOfType(engine::TypeRegistry::Of<engine::ui::UIDocument>()))
        if (auto* document = scene.GetAs<engine::ui::UIDocument>(id); document && document->isShown())
            if (const engine::ui::VisualElement* root = document->rootVisualElement();
                root && root->style().display != engine::ui::Display::None)
                shown.push_back(document->source);
    j["shown"] = std::move(shown);

    // The screen: the view, how large a view pixel is on the page, the safe-area insets, the layout.
    const engine::Insets in = world.SafeArea();
    // Insets are read by position, in the order top, right, bottom, left.
    j["screen"] = {{"view", {screen.x, screen.y}},
                   {"cssPerViewPixel", world.PointsPerViewPixel()},
                   {"insets", {in.top, in.right, in.bottom, in.left}},
                   {"layout", std::string(engine::ui::UISystem::LayoutFor(world))}};
    nlohmann::json items = nlohmann::json::array();
    for (const engine::ComponentId id :
         scene.ComponentsOfType(engine::TypeRegistry::Of<engine::ui::UIDocument>()))
        if (auto* document = scene.GetAs<engine::ui::UIDocument>(id); document && document->isShown())
            if (const engine::ui::VisualElement* root = document->rootVisualElement())
                AddShownItems(*document, *root, items);
    j["items"] = std::move(items);

    // Every text of the last frame at the size the renderer draws it in the game's font (a line too
    // wide for its box is drawn smaller), in view pixels.
    nlohmann::json drawn = nlohmann::json::array();
    // The renderer is reached through the concrete SDL backend, which may sit inside the autoplay
    // input wrapper, so that is peeled off first. With another backend the casts fail and
    // "drawnTexts" stays an empty array.
    engine::Backend* backend = &world.backend();
    if (auto* injected = dynamic_cast<holdline::autoplay::InjectedInput*>(backend)) backend = &injected->inner();
    if (auto* sdl = dynamic_cast<engine::sdl::SdlBackend*>(backend)) {
        const engine::DrawList& list = world.LastDrawList();
        for (const engine::DrawCommand& c : list.commands) {
            // Fully transparent text is in the draw list but cannot be seen, so it is skipped.
            if (c.kind != engine::DrawCommand::Kind::Text || c.color.a <= 0) continue;
            const engine::TextData& t = list.TextOf(c);
            if (t.text.empty()) continue;
            // Asks the renderer itself for the fitted size, so the report follows its shrinking
            // rule instead of repeating it here.
            const auto fit = sdl->draw_list_renderer().FitText(c, t);
            drawn.push_back({{"text", t.text}, {"box", {c.dst.x, c.dst.y, c.dst.w, c.dst.h}}, {"size", fit.size},
                             {"width", fit.w}});
        }
    }
    j["drawnTexts"] = std::move(drawn);
    return j;
}

}  // namespace

void SetProbeWorld(engine::World* world) {
    g_world = world;
}

}  // namespace holdline::web

// C linkage gives the page a plain, unmangled name to call, and EMSCRIPTEN_KEEPALIVE stops the
// linker from dropping a function that no C++ code calls.
extern "C" EMSCRIPTEN_KEEPALIVE const char* holdline_probe(const char* names) {
    // Static so that the returned pointer outlives the call. The next call overwrites the text, so
    // the page must copy it before probing again.
    static std::string out;
    engine::World* world = holdline::web::g_world;
    // Null `names` counts as an empty list, because building a string_view from a null pointer is
    // undefined.
    out = world ? holdline::web::Probe(*world, names ? names : "").dump() : "{}";
    return out.c_str();
}
