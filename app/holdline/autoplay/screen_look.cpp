/*
 * Finds what a player could touch at this moment and gives it as view pixels. Buttons come from
 * the shown UI documents and already have screen boxes; zombies and figures are world objects, so
 * their collider centres go through the main camera in ToScreen. Both ways end in the OnView test,
 * so a returned point lies inside the view. Nothing is kept between calls: the points hold for the
 * current frame and have to be asked for again later.
 */
#include "app/holdline/autoplay/screen_look.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/ui/button.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_document.h"
#include "engine/ui/visual_element.h"
#include "game/combat/mobs_collision.h"
#include "game/characters/player.h"
#include "game/combat/spawn_enemy2.h"
#include "game/model/gem_amount.h"
#include "game/characters/list_characters.h"

namespace holdline::autoplay {

namespace {

// The element must be displayed, visible and enabled, its parents included. The size test drops
// boxes that are collapsed or not laid out, whose centre would be no real target.
bool Tappable(engine::ui::VisualElement& e) {
    const engine::Rect& box = e.worldBound();
    return e.IsDisplayedInHierarchy() && e.IsVisibleInHierarchy() && e.enabledInHierarchy() && box.w > 1 &&
           box.h > 1;
}

engine::Vec2 Centre(const engine::Rect& box) {
    return {box.x + box.w / 2, box.y + box.h / 2};
}

template <class Visit>
void ForEachShownDocument(engine::World& world, Visit&& visit) {
    engine::Scene& scene = world.scene();
    for (engine::ComponentId id :
         scene.ComponentsOfType(engine::TypeRegistry::Of<engine::ui::UIDocument>())) {
        auto* doc = scene.GetAs<engine::ui::UIDocument>(id);
        if (doc && doc->isShown()) visit(*doc);
    }
}

bool OnView(engine::World& world, engine::Vec2 p) {
    const engine::Vec2 size = world.ScreenSize();
    // The far edges are outside: in a view 800 wide, x = 799.5 counts and x = 800 does not.
    return p.x >= 0 && p.y >= 0 && p.x < size.x && p.y < size.y;
}

}  // namespace

std::optional<engine::Vec2> ShownButton(engine::World& world, std::string_view name) {
    std::optional<engine::Vec2> found;
    ForEachShownDocument(world, [&](engine::ui::UIDocument& doc) {
        // The visitor cannot end the walk over the documents, so once a button is found the
        // remaining calls do nothing and the first match stands.
        if (found) return;
        for (engine::ui::VisualElement* e : doc.rootVisualElement()->Query<engine::ui::VisualElement>(name))
            if (Tappable(*e) && OnView(world, Centre(e->worldBound()))) {
                found = Centre(e->worldBound());
                return;
            }
    });
    return found;
}

namespace {

// A price as a rough magnitude, enough to tell the cheaper of two: groups of a thousand, top first.
double Magnitude(game::GemAmount price) {
    // Carrying works on the by-value copy, so the character's own price stays as it is. For
    // example {0, 2} gives 2000 and {999, 1} gives 1999, so the second is cheaper.
    game::GemCarry(price);
    game::GemTrimTop(price);
    double m = 0;
    for (size_t i = price.size(); i-- > 0;) m = m * 1000 + price[i];
    return m;
}

}  // namespace

std::vector<Offer> Offers(engine::World& world) {
    std::vector<Offer> offers;
    engine::Scene& scene = world.scene();
    // Any one character will do, as it only leads to the object that holds them all. Without one
    // there are no offers.
    game::Player* any = scene.FindFirst<game::Player>();
    if (!any) return offers;
    // Every character sits on the one characters panel; its main buy button shows the price of the
    // next purchase and is enabled when the wallet can pay it.
    for (game::Player* p : any->gameObject().GetComponents<game::Player>()) {
        engine::ui::Button* buy = p->_buttonSpawn.get();
        if (!buy || !p->isActiveAndEnabled() || !Tappable(*buy)) continue;
        const engine::Vec2 at = Centre(buy->worldBound());
        if (OnView(world, at)) offers.push_back(Offer{at, Magnitude(p->_cost), p->_buttonNumber});
    }
    // Stable, so offers of equal price keep the order of the components and a seeded run picks the
    // same one each time.
    std::stable_sort(offers.begin(), offers.end(), [](const Offer& a, const Offer& b) { return a.price < b.price; });
    return offers;
}

std::optional<engine::Vec2> ToScreen(engine::World& world, engine::Vec3 point) {
    engine::Camera* camera = engine::Camera::main(world.scene());
    if (!camera) return std::nullopt;
    return camera->WorldToScreenPoint(point, world.ScreenSize());
}

std::vector<engine::Vec2> ZombiesOnScreen(engine::World& world) {
    std::vector<std::pair<float, engine::Vec2>> found;
    for (const engine::ObjectRef& ref : game::SpawnEnemy2::EnemyOnScene) {
        engine::GameObject* zombie = ref.get();
        if (!zombie || !zombie->activeInHierarchy()) continue;
        const auto* health = zombie->GetComponent<game::MobsCollision>();
        // A zombie can still be in the list with no health left; a tap on it would be wasted.
        if (!health || health->HP <= 0) continue;
        engine::Vec3 centre = zombie->position();
        if (const auto* box = zombie->GetComponent<engine::BoxCollider2D>()) {
            // A disabled collider rules the zombie out, while one with no collider at all is still
            // aimed at by its position.
            if (!box->isActiveAndEnabled()) continue;
            centre.x += box->offset.x;
            centre.y += box->offset.y;
        }
        const auto screen = ToScreen(world, centre);
        // Keeps the world x beside the screen point, because the sort below goes by it: the
        // smallest x comes first.
        if (screen && OnView(world, *screen)) found.emplace_back(centre.x, *screen);
    }
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<engine::Vec2> out;
    out.reserve(found.size());
    for (const auto& [x, screen] : found) out.push_back(screen);
    return out;
}

// Unlike the zombies, figures are not sorted and neither their health nor whether the collider is
// enabled is checked.
std::vector<engine::Vec2> FiguresOnScreen(engine::World& world) {
    std::vector<engine::Vec2> out;
    for (const engine::ObjectRef& ref : game::ListCharacters::CharactersObject) {
        engine::GameObject* figure = ref.get();
        if (!figure || !figure->activeInHierarchy()) continue;
        engine::Vec3 centre = figure->position();
        if (const auto* box = figure->GetComponent<engine::BoxCollider2D>()) {
            centre.x += box->offset.x;
            centre.y += box->offset.y;
        }
        if (const auto screen = ToScreen(world, centre); screen && OnView(world, *screen)) out.push_back(*screen);
    }
    return out;
}

}  // namespace holdline::autoplay
