// The earlier enemy set, each component as it works when a scene uses it.
#include <set>

#include "engine/input/input.h"
#include "engine/render/sprite_renderer.h"
#include "engine/time/scheduler.h"
#include "engine/tween/tween.h"
#include "game/characters/player.h"
#include "game/characters/tuch_damage_character.h"
#include "game/combat/autocklicker.h"
#include "game/combat/click_on_enemy.h"
#include "game/combat/destroy_enemy_prefab.h"
#include "game/combat/destroy_explosion.h"
#include "game/combat/enemy.h"
#include "game/combat/explosion_on_zombie.h"
#include "game/combat/health_enemy.h"
#include "game/combat/move_prefabs_enemy.h"
#include "game/combat/spawn_enemy.h"
#include "game/combat/test_human_animation.h"
#include "tests/game/combat/combat_fixture.h"

namespace game {
namespace {

// The scene data and the explosion test's mask both use this number (1 << 8 = 256), so the
// zombies' layer and the mask stay in step.
constexpr int kZombieLayer = 8;

// Component ids are built from the object's id: "z" gives "zClick" and "zEnemy", and the "@"
// references join DestroyEnemyPrefab to Enemy and Enemy to ClickOnEnemy. Zombies in one scene
// therefore need different ids. The box is 1 wide and 1.6 high with its centre 0.8 above the
// position, so at y = -2 it covers y from -2 to -0.4, which is where the tests click.
nlohmann::json EarlierZombie(const std::string& id, float x, float speed = 1) {
    return {{"id", id},
            {"name", "Zombie_" + id},
            {"position", {x, -2, 0}},
            {"layer", kZombieLayer},
            {"components",
             {{{"type", "BoxCollider2D"},
               {"fields", {{"size", {1, 1.6}}, {"offset", {0, 0.8}}, {"isTrigger", true}}}},
              {{"type", "MobsCollision"}},
              {{"type", "MovePrefabsEnemy"}, {"fields", {{"speed", speed}}}},
              {{"type", "ClickOnEnemy"}, {"id", id + "Click"}, {"fields", {{"_damageOnEnemy", 10}}}},
              {{"type", "Enemy"}, {"id", id + "Enemy"}, {"fields", {{"_clickOnEnemy", "@" + id + "Click"}}}},
              {{"type", "DestroyEnemyPrefab"},
               {"fields", {{"_borderPosX", -9}, {"_enemy", "@" + id + "Enemy"}}}}}}};
}

class EarlierEnemiesTest : public combat_testing::CombatTest {
  protected:
    // These statics have to be set before a zombie wakes: the first gives each one 50 health of
    // its own, the second makes a tap cost it 20.
    EarlierEnemiesTest() {
        Player::allCharactersDP = 50;
        TuchDamageCharacter::DPS = 20;
    }
    // Puts the shared health and the spawner ahead of the test's own objects, then looks both up
    // again. The raw pointers hold only for the scene just loaded, so a test that clears the scene
    // must call this again before using them.
    void Load(nlohmann::json extra) {
        nlohmann::json objects = {
            {{"id", "shared"},
             {"name", "SharedHealth"},
             {"components", {{{"type", "HealthEnemy"}, {"fields", {{"_hpEnemy", 100}}}}}}},
            {{"id", "earlySpawner"},
             {"name", "EarlySpawner"},
             {"components",
              {{{"type", "SpawnEnemy"},
                {"id", "early"},
                {"fields", {{"_startDelay", 1.0}, {"_fromTime", 2}, {"_beforeTime", 5}}}}}}}};
        // An argument of {} is a null value, which iterates as empty, so only the two fixed
        // objects are loaded.
        for (auto& o : extra) objects.push_back(o);
        LoadScene(objects);
        shared = loaded.Get<HealthEnemy>("shared");
        early = loaded.Get<SpawnEnemy>("early");
    }
    // A figure on the field, as the character base would list it.
    engine::ObjectRef FigureAt(float x) {
        // The figure is a bare object with a position. What makes it a target is its entry in the
        // list, and that entry has to be taken out by hand when the figure goes.
        engine::GameObject& figure = scene().CreateObject("Figure");
        figure.SetPosition({x, -2, 0});
        ListCharacters::CharactersObject.push_back(figure.ref());
        return figure.ref();
    }
    // Reads through the reference unchecked, so the zombie must still exist.
    float X(const std::string& id) { return loaded.Object(id)->position().x; }

    HealthEnemy* shared = nullptr;
    SpawnEnemy* early = nullptr;
};

// The period is a whole number drawn from _fromTime up to but not including _beforeTime: 2 and 5
// give 2, 3 or 4. Forty seeds are enough for each value to turn up, and seeding before the load
// keeps every run the same.
TEST_F(EarlierEnemiesTest, TheSpawnerRepeatsEveryTwoThreeOrFourSecondsAndMakesNothing) {
    std::set<int32_t> periods;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        engine::Random::Seed(seed);
        Load({});
        run->Frame();
        EXPECT_TRUE(engine::Log::Contains("Start spawn"));
        EXPECT_EQ(world().scheduler().PendingTimers(early->id()), 1u);
        periods.insert(early->Period());
        // Clears the old spawner, so the next seed starts with a single one and a single timer.
        scene().DestroyAll();
    }
    EXPECT_EQ(periods, (std::set<int32_t>{2, 3, 4}));
    Load({});
    const size_t objects = scene().ObjectCount();
    // With a period of at most 4 s, twenty seconds hold several repeats, so an unchanged object
    // count shows that the calls create nothing.
    run->Seconds(20);
    EXPECT_TRUE(early->EnemyOnScene().empty());
    EXPECT_EQ(scene().ObjectCount(), objects);
    EXPECT_EQ(world().scheduler().PendingTimers(early->id()), 1u);
}

// Six units at 2 units a second take 3 s: after 1.5 s the zombie is at 4 - 3 = 1, and after 3.05 s
// it has arrived at -2. The speed field of 1 plays no part while there is a figure to walk to.
TEST_F(EarlierEnemiesTest, AZombieWalksToTheFirstFigureAtTwoUnitsASecondAndRetargetsEveryTenSeconds) {
    Load({EarlierZombie("z", 4)});
    const engine::ObjectRef figure = FigureAt(-2);  // six units to the left of the zombie
    run->Frame();
    run->Seconds(1.5);
    EXPECT_NEAR(X("z"), 1, 0.1);
    run->Seconds(1.55);
    EXPECT_NEAR(X("z"), -2, 1e-3);
    // The figure moves on; the next tween starts ten seconds after the first, from where the zombie is.
    figure->SetPosition({-6, -2, 0});
    // About 9.55 s have passed, just short of the next tween, so the zombie still stands where the
    // figure was. The 1.2 s that follow cross the ten-second mark.
    run->Seconds(6.5);
    EXPECT_NEAR(X("z"), -2, 1e-3);
    run->Seconds(1.2);
    EXPECT_LT(X("z"), -2.1);
    EXPECT_TRUE(engine::Tween::IsTweening(loaded.Object("z")));
}

// Eight units take 4 s, so after one second the tween is still running when its target goes. From
// then on the speed field counts: 1 unit a second moves the zombie 2 units in 2 s.
TEST_F(EarlierEnemiesTest, WithNoFigureLeftAZombieStopsItsTweenAndWalksLeftAtItsSpeed) {
    Load({EarlierZombie("z", 4)});
    const engine::ObjectRef figure = FigureAt(-4);
    run->Seconds(1);
    const float halfway = X("z");
    ListCharacters::CharactersObject.clear();
    scene().Destroy(figure);
    run->Frame();
    EXPECT_FALSE(engine::Tween::IsTweening(loaded.Object("z")));
    const float start = X("z");
    // The frame that stops the tween may move the zombie a little, but it must not jump to the old
    // target.
    EXPECT_NEAR(start, halfway, 0.05);
    run->Seconds(2);
    EXPECT_NEAR(X("z"), start - 2, 0.05);
}

// Two separate healths are in play. A click takes _damageOnEnemy from the one HealthEnemy that all
// zombies share (100 to 90), while the tap takes 20 from the clicked zombie's own 50.
TEST_F(EarlierEnemiesTest, ClicksLowerTheSharedHealthAndItsEndTakesEveryZombieAway) {
    Load({EarlierZombie("a", 2),
          EarlierZombie("b", 5),
          {{"name", "Autoclick"},
           {"position", {-5, 2, 0}},
           {"components",
            {{{"type", "BoxCollider2D"}, {"fields", {{"size", {1, 1}}}}},
             {{"type", "Autocklicker"}, {"id", "auto"}, {"fields", {{"_spawnEnemy", "@early"}}}}}}},
          {{"name", "Human"},
           {"position", {-3, 2, 0}},
           {"components",
            {{{"type", "BoxCollider2D"}, {"fields", {{"size", {1, 1}}}}},
             {{"type", "TestHumanAnimation"}, {"fields", {{"_damageOnHuman", 15}}}}}}}});
    run->Frame();
    run->Click(combat_testing::CombatTest::Screen({5, -1.2f, 0}));
    EXPECT_EQ(shared->_hpEnemy, 90);
    EXPECT_TRUE(engine::Log::Contains("Health Zombie_b : 90"));
    // The press also dealt the tap damage to the zombie's own health.
    EXPECT_EQ(Health(loaded.Object("b")).HP, 30);

    // The earlier spawner's list is empty: the autoclicker does nothing.
    run->Click(combat_testing::CombatTest::Screen({-5, 2, 0}));
    EXPECT_EQ(shared->_hpEnemy, 90);
    EXPECT_FALSE(engine::Log::Contains("Урон"));
    // The spawner makes nothing, so the entry is added by hand. The same click now works through
    // that enemy and takes its 10 damage: 90 to 80.
    early->EnemyOnScene().push_back(loaded.Get<Enemy>("aEnemy"));
    run->Click(combat_testing::CombatTest::Screen({-5, 2, 0}));
    EXPECT_EQ(shared->_hpEnemy, 80);
    EXPECT_TRUE(engine::Log::Contains("Урон"));

    run->Click(combat_testing::CombatTest::Screen({-3, 2, 0}));
    EXPECT_EQ(shared->_hpEnemy, 65);
    EXPECT_TRUE(engine::Log::Contains("Health Human Human : 65"));

    // Neither zombie's own health has run out, so it is the shared value that removes both.
    shared->_hpEnemy = 0;
    run->Frame();
    EXPECT_FALSE(loaded.Object("a"));
    EXPECT_FALSE(loaded.Object("b"));
    EXPECT_TRUE(early->EnemyOnScene().empty());  // its entry went with it
    EXPECT_TRUE(engine::Log::Contains("Destroy object"));
}

// With no figure listed, both walk left at their own speed. The walker has 0.5 units to go to the
// border at 2 units a second, so it crosses after 0.25 s.
TEST_F(EarlierEnemiesTest, AZombiePastTheBorderOrOutOfHealthIsTakenAway) {
    Load({EarlierZombie("walker", -8.5f, 2), EarlierZombie("hurt", 3)});
    run->Frame();
    EXPECT_TRUE(loaded.Object("walker"));
    run->Seconds(0.3);
    EXPECT_FALSE(loaded.Object("walker"));  // past -9
    EXPECT_TRUE(loaded.Object("hurt"));
    // By now the hurt zombie has moved from 3 to about 2.7, and its box still reaches past x = 3.
    // Three clicks leave the shared health at 70, so the removal comes from its own health: 50,
    // 30, 10, -10.
    for (int i = 0; i < 3; ++i) run->Click(combat_testing::CombatTest::Screen({3, -1.2f, 0}));
    run->Frame();
    EXPECT_FALSE(loaded.Object("hurt"));  // 50 - 3 taps of 20
}

// Speed 0 and no figure keep the zombie at x = 3 throughout. It is pressed only twice, which
// leaves it 10 of its 50 health; a third press would remove it and leave nothing to hit.
TEST_F(EarlierEnemiesTest, AFireOverAZombieMakesAnExplosionThereAndOverEmptySpaceNone) {
    Load({EarlierZombie("z", 3, 0),
          {{"id", "boom"},
           {"name", "Boom"},
           {"active", false},
           {"components",
            {{{"type", "SpriteRenderer"}, {"fields", {{"sprite", "shot_effect/flash_0"}}}},
             {{"type", "DestroyExplosion"}}}}},
          {{"name", "Explosions"},
           {"components",
            {{{"type", "ExplosionOnZombie"},
              {"fields", {{"_explosionObject", "@boom"}, {"_layerMask", 1 << kZombieLayer}}}}}}}});
    // Copies of the effect (the source waits switched off, as a template would).
    const engine::ObjectRef source = loaded.Object("boom");
    // Copies carry the same name as their source, so the source has to be left out by reference.
    const auto booms = [&] {
        size_t n = 0;
        for (const engine::ObjectRef& root : scene().Roots())
            if (root->name() == "Boom" && !(root == source)) ++n;
        return n;
    };
    run->Frame();
    run->Click(combat_testing::CombatTest::Screen({0, 2, 0}));  // nothing there
    EXPECT_EQ(booms(), 0u);
    run->Click(combat_testing::CombatTest::Screen({3, -1, 0}));
    ASSERT_EQ(booms(), 1u);
    engine::ObjectRef boom;
    // Done while there is just one copy; with two, the loop would keep the last one found.
    for (const engine::ObjectRef& root : scene().Roots())
        if (root->name() == "Boom" && !(root == source)) boom = root;
    EXPECT_NEAR(boom->position().x, 3, 0.02);
    EXPECT_NEAR(boom->position().y, -1, 0.02);
    EXPECT_EQ(boom->position().z, 0);
    // A new press makes one more; held, it makes no more.
    run->PointerDown(combat_testing::CombatTest::Screen({3, -1, 0}));
    run->Frames(5);
    run->PointerUp(combat_testing::CombatTest::Screen({3, -1, 0}));
    EXPECT_EQ(booms(), 2u);
    // The end event of an effect removes it.
    boom->GetComponent<DestroyExplosion>()->DestroyingPrefab();
    // The removal shows in the scene only after a frame.
    run->Frame();
    EXPECT_EQ(booms(), 1u);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// The walk without a target goes left, so moving right shows that the tween sets the direction.
// The time follows the distance either way: 4 units take 2 s, with the halfway point at -2 after
// one second.
TEST_F(EarlierEnemiesTest, AZombieLeftOfTheFigureWalksBackToItAtTheSamePace) {
    Load({EarlierZombie("z", -4)});
    FigureAt(0);
    run->Seconds(1);
    EXPECT_NEAR(X("z"), -2, 0.1);
    run->Seconds(1.05);
    EXPECT_NEAR(X("z"), 0, 1e-3);
}

}  // namespace
}  // namespace game
