// Taps and drags in the main scene, through pointer events: zombies that walk into the first figure
// and pile up on it take every tap (the figure is drawn in front of them and its box is the larger);
// a press on that pile that moves on drags the figure to another place.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/core/scene.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/physics2d.h"
#include "engine/render/camera.h"
#include "game/characters/list_characters.h"
#include "game/characters/tuch_damage_character.h"
#include "game/combat/mobs_collision.h"
#include "game/combat/spawn_enemy2.h"
#include "game/economy/load_screen.h"
#include "game/placement/draggable_players.h"
#include "game/placement/snap_controller.h"
#include "tests/app/autoplay/main_game_fixture.h"

namespace holdline::autoplay {
namespace {

class MainSceneTapsTest : public MainGameFixture {
  protected:
    // A player who buys the first character and then only watches: the zombies reach the figure.
    void StartWithTheFirstFigure() {
        PlayStyle style;
        style.tap_zombies = false;
        style.drag_every = 0;
        Start(31, style);
        ASSERT_TRUE(sim->RunUntil([](const GameReadout& r) { return r.characters_bought >= 1; }, 60));
        sim->player().style().buy = false;
        ASSERT_EQ(game::ListCharacters::CharactersObject.size(), 1u);
        figure = game::ListCharacters::CharactersObject[0].get();
        ASSERT_NE(figure, nullptr);
        sim->Run(1);  // on its snap point
    }
    engine::Aabb Box(engine::GameObject& o) const {
        return o.GetComponent<engine::BoxCollider2D>()->WorldBounds(o.position());
    }
    // The living zombies whose boxes overlap the figure's, with the middle of the overlap.
    struct Overlap {
        engine::GameObject* zombie;
        engine::Vec2 at;
    };
    std::vector<Overlap> ZombiesOnTheFigure() const {
        std::vector<Overlap> out;
        const engine::Aabb f = Box(*figure);
        for (const engine::ObjectRef& ref : game::SpawnEnemy2::EnemyOnScene) {
            engine::GameObject* z = ref.get();
            if (!z || !z->activeInHierarchy()) continue;
            const auto* health = z->GetComponent<game::MobsCollision>();
            const auto* box = z->GetComponent<engine::BoxCollider2D>();
            if (!health || health->HP <= 0 || !box || !box->isActiveAndEnabled()) continue;
            const engine::Aabb b = Box(*z);
            const engine::Vec2 lo{std::max(f.min.x, b.min.x), std::max(f.min.y, b.min.y)};
            const engine::Vec2 hi{std::min(f.max.x, b.max.x), std::min(f.max.y, b.max.y)};
            if (lo.x < hi.x && lo.y < hi.y) out.push_back({z, {(lo.x + hi.x) / 2, (lo.y + hi.y) / 2}});
        }
        return out;
    }
    engine::Vec2 Screen(engine::Vec2 world) {
        engine::World& w = sim->runner().world();
        return engine::Camera::main(w.scene())->WorldToScreenPoint({world.x, world.y, 0}, w.ScreenSize());
    }
    float Hp(engine::GameObject& zombie) const { return zombie.GetComponent<game::MobsCollision>()->HP; }

    engine::GameObject* figure = nullptr;
};

TEST_F(MainSceneTapsTest, EveryTapOnTheZombiesPiledOnAFigureHitsOne) {
    StartWithTheFirstFigure();
    ASSERT_TRUE(sim->RunUntil([&](const GameReadout&) { return ZombiesOnTheFigure().size() >= 3; }, 90))
        << "the zombies reach the figure and pile up";
    const std::vector<Overlap> pile = ZombiesOnTheFigure();
    const float tap = game::TuchDamageCharacter::DPS;
    ASSERT_GT(tap, 0);
    for (const Overlap& o : pile) {
        // Where the fault was: the figure is what lies in front there.
        ASSERT_EQ(engine::Physics2D::FrontMost(scene(), o.at, engine::kAllLayers)->object().get(), figure);
        std::vector<float> before;
        for (const Overlap& each : pile) before.push_back(Hp(*each.zombie));
        sim->runner().Click(Screen(o.at));
        float dealt = 0;
        for (size_t i = 0; i < pile.size(); ++i) dealt += before[i] - Hp(*pile[i].zombie);
        EXPECT_FLOAT_EQ(dealt, tap) << "one tap, dealt to one zombie of the pile";
        EXPECT_FALSE(figure->GetComponent<game::DraggablePlayers>()->IsDragged());
    }
}

TEST_F(MainSceneTapsTest, APressOnThePileThatMovesOnDragsTheFigureToAnotherPlace) {
    StartWithTheFirstFigure();
    ASSERT_TRUE(sim->RunUntil([&](const GameReadout&) { return !ZombiesOnTheFigure().empty(); }, 90));
    auto* drag = figure->GetComponent<game::DraggablePlayers>();
    const engine::ObjectRef home = drag->SnapPoint();
    ASSERT_TRUE(home);
    auto* snap = scene().FindFirst<game::SnapController>();
    ASSERT_NE(snap, nullptr);
    // The free point nearest the figure's own.
    engine::GameObject* target = nullptr;
    float best = 1e9f;
    for (const engine::ObjectRef& p : snap->_snapPoints) {
        engine::GameObject* point = p.get();
        if (!point || p == home) continue;
        const engine::Vec3 d = point->localPosition() - home.get()->localPosition();
        if (const float dd = d.x * d.x + d.y * d.y; dd < best) best = dd, target = point;
    }
    ASSERT_NE(target, nullptr);

    const Overlap o = ZombiesOnTheFigure().front();
    const float hp = Hp(*o.zombie);
    const engine::Vec2 from = Screen(o.at);
    const engine::Vec3 shift = target->localPosition() - figure->localPosition();
    const engine::Vec2 to = Screen({o.at.x + shift.x, o.at.y + shift.y});
    sim->runner().PointerDown(from);
    EXPECT_LT(Hp(*o.zombie), hp) << "the press is a tap first";
    constexpr int kSteps = 10;
    for (int i = 1; i <= kSteps; ++i) sim->runner().PointerMove(from + (to - from) * (static_cast<float>(i) / kSteps));
    EXPECT_TRUE(drag->IsDragged());
    sim->runner().PointerUp(to);
    EXPECT_FALSE(drag->IsDragged());
    EXPECT_EQ(drag->SnapPoint(), target->ref());
    EXPECT_EQ(figure->localPosition(), target->localPosition());
    EXPECT_EQ(snap->Occupant(target->ref()), drag);
    EXPECT_EQ(snap->Occupant(home), nullptr);
}

}  // namespace
}  // namespace holdline::autoplay
