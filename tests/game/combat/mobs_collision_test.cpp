/*
 * Checks how zombies and field figures wake, take damage, bite, show a health bar and leave the
 * scene. A table test feeds plain numbers to the static health formula, while the other tests
 * build a scene, create fighters with the fixture's helpers and advance game time by frames or
 * seconds before looking at the result. Much of the input is static state, such as the damage
 * total and the chapter, so tests set it before creating the zombie that reads it.
 */
#include "game/combat/mobs_collision.h"

#include <fstream>

#include "engine/audio/audio_source.h"
#include "engine/render/animator.h"
#include "engine/system/log.h"
#include "game/characters/player.h"
#include "game/characters/tuch_damage_character.h"
#include "game/progress/ui_text_level.h"
#include "tests/game/combat/combat_fixture.h"

namespace game {
namespace {

using combat_testing::CombatTest;

// One row of input and expected health. The boss rows fit total * (20 + chapter / 100): 50 in
// chapter 2 gives 50 * 20.02 = 1001, and 1000 in chapter 1 gives 20010. An ordinary zombie's
// health is the total itself, and a total of 0 gives even a boss 0.
struct HealthCase {
    float damageTotal;
    int32_t chapter;
    bool boss;
    float health;
};

class ZombieHealthTest : public ::testing::TestWithParam<HealthCase> {};

TEST_P(ZombieHealthTest, FollowsTheDamageTotalAndTheChapter) {
    const HealthCase c = GetParam();
    EXPECT_FLOAT_EQ(MobsCollision::ZombieHealth(c.damageTotal, c.chapter, c.boss), c.health);
}

INSTANTIATE_TEST_SUITE_P(Table, ZombieHealthTest,
                         ::testing::Values(HealthCase{50, 2, false, 50}, HealthCase{50, 2, true, 1001},
                                           HealthCase{50, 0, true, 1000}, HealthCase{0, 7, true, 0},
                                           HealthCase{1000, 1, true, 20010}));

class MobsCollisionTest : public CombatTest {
  protected:
    // The scene is loaded before the test body runs, so the bodies set their statics after loading
    // but before they call Zombie().
    MobsCollisionTest() { LoadScene(); }
};

TEST_F(MobsCollisionTest, AZombieWakesWithItsHealthItsOwnBarAndNoDamageMode) {
    Player::allCharactersDP = 50;
    UiTextLevel::_staticChapter = 2;
    const engine::ObjectRef zombie = Zombie();
    const engine::ObjectRef boss = Zombie("boss");
    EXPECT_FLOAT_EQ(Health(zombie).HP, 50);
    EXPECT_FLOAT_EQ(Health(zombie).maxHealth, 50);
    EXPECT_FLOAT_EQ(Health(boss).HP, 1001);

    // Each zombie has its own copy of the bar document, under itself, showing a full bar.
    auto* own = Health(zombie).hud.get();
    // An assertion that ends the test, because the next lines dereference the pointer.
    ASSERT_NE(own, nullptr);
    EXPECT_FALSE(own->gameObject().isTemplate());
    EXPECT_EQ(own->gameObject().parent(), zombie);
    EXPECT_NE(own, Health(boss).hud.get());
    ASSERT_NE(Health(zombie).Bar(), nullptr);
    EXPECT_FLOAT_EQ(Health(zombie).Bar()->value(), 1);

    EXPECT_TRUE(Health(zombie).isNoDamage);
    // The two waits bracket the end of the mode: still on after 1.1 s, off by 1.25 s.
    run->Seconds(1.1);
    EXPECT_TRUE(Health(zombie).isNoDamage);
    run->Seconds(0.15);
    EXPECT_FALSE(Health(zombie).isNoDamage);
}

TEST_F(MobsCollisionTest, TwoHitsATenthApartShowTheBarThenHideIt) {
    Player::allCharactersDP = 100;
    const engine::ObjectRef zombie = Zombie();
    MobsCollision& health = Health(zombie);
    HudElement::HealthBar* bar = health.Bar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->style().visibility, engine::ui::Visibility::Hidden);  // the document hides it before a hit

    // The caller lowers HP itself and then passes the same amount to SetHP, which refreshes the
    // bar: 70 / 100 = 0.7.
    health.HP -= 30;
    health.SetHP(30);
    EXPECT_FLOAT_EQ(bar->value(), 0.7f);
    run->Seconds(0.1);
    health.HP -= 30;
    health.SetHP(30);
    run->Seconds(0.11);  // 0.21 s after the first hit
    // Still visible because the second hit put the hiding off; 0.21 s after a last hit the bar is
    // gone, as the next check shows.
    EXPECT_EQ(bar->style().visibility, engine::ui::Visibility::Visible);
    run->Seconds(0.1);  // 0.21 s after the second
    EXPECT_EQ(bar->style().visibility, engine::ui::Visibility::Hidden);
    EXPECT_FLOAT_EQ(health.healthPearcent, 0.4f);
}

TEST_F(MobsCollisionTest, AHitOnACharacterThatDealsNothingLeavesItsBarAlone) {
    const engine::ObjectRef figure = Figure({-5, -2, 0}, 100);
    MobsCollision& health = Health(figure);
    // The fraction is HP over maxHealth, so the later HP of 40 must give 40 / 100 = 0.4.
    health.maxHealth = 100;
    health.healthPearcent = 1;
    health.SetHP(0);
    EXPECT_FLOAT_EQ(health.healthPearcent, 1);
    health.HP = 40;
    health.SetHP(60);
    EXPECT_FLOAT_EQ(health.healthPearcent, 0.4f);
}

TEST_F(MobsCollisionTest, AZombieTouchingTwoFiguresBitesBothOnceASecond) {
    Player::allCharactersDP = 100;
    // The figures stand 0.2 to either side of the zombie, so its box overlaps both at once.
    const engine::ObjectRef first = Figure({3.8f, -2, 0}, 100, 1);
    const engine::ObjectRef second = Figure({4.2f, -2, 0}, 100, 2);
    const engine::ObjectRef zombie = Zombie("zombie", {4, -2, 0});
    const float bite = Health(zombie).DP;
    // With a bite of 0 the health checks below would pass without any bite.
    ASSERT_GT(bite, 0);

    run->Frames(2);  // the first fixed step finds the contacts
    EXPECT_FLOAT_EQ(Health(first).HP, 100 - bite);
    EXPECT_FLOAT_EQ(Health(second).HP, 100 - bite);
    EXPECT_EQ(zombie->GetComponent<engine::Animator>()->currentState(), "Zombie_Attack");
    EXPECT_EQ(run->audio().Current(zombie->GetComponent<engine::AudioSource>()->voice()), "zombie_attack");
    run->Seconds(1.0);
    EXPECT_FLOAT_EQ(Health(first).HP, 100 - 2 * bite);
    EXPECT_FLOAT_EQ(Health(second).HP, 100 - 2 * bite);
    EXPECT_TRUE(engine::Log::Contains("Zombie"));
}

TEST_F(MobsCollisionTest, AFigureBittenDownIsRemovedHalfASecondLaterAndTheZombieWalksOn) {
    Player::allCharactersDP = 100;
    // Less health than one bite of the template's zombie: the first bite brings it down.
    const float bite = loaded.Object("zombie")->GetComponent<MobsCollision>()->DP;
    // One bite leaves bite / 2 - bite, which is below zero.
    const engine::ObjectRef front = Figure({4, -2, 0}, bite / 2, 1);
    const engine::ObjectRef back = Figure({-4, -2, 0}, 100, 2);
    const engine::ObjectRef zombie = Zombie("zombie", {4.1f, -2, 0});
    Move(zombie)._IsWalk = false;  // standing, as after a spawn with no walk yet

    run->Frames(2);
    EXPECT_LE(Health(front).HP, 0);
    // The fallen figure leaves the list at once, while its object lives on for about half a
    // second. The size is asserted first because front() on an empty list is undefined.
    ASSERT_EQ(ListCharacters::CharactersObject.size(), 1u);
    EXPECT_EQ(ListCharacters::CharactersObject.front(), back);
    EXPECT_TRUE(Move(zombie)._IsWalk);
    EXPECT_TRUE(front);
    run->Seconds(0.52);
    EXPECT_FALSE(front);
    // It heads for the next figure.
    run->Seconds(0.5);
    EXPECT_EQ(Move(zombie)._movePos, back->position());
    EXPECT_LT(zombie->position().x, 4.1f);
}

TEST_F(MobsCollisionTest, TheFirstPressOnAnyFighterEndsTheHintOnEveryZombie) {
    Player::allCharactersDP = 100;
    const engine::ObjectRef a = Zombie("zombie", {0, -2, 0});
    const engine::ObjectRef b = Zombie("zombie", {5, -2, 0});
    // Keeps its own reference to the hint object, so the test can later see that the object itself
    // is gone.
    const engine::ObjectRef handA = Health(a).HandObject;
    ASSERT_TRUE(handA);
    ASSERT_TRUE(Health(b).HandObject);
    EXPECT_EQ(handA->parent(), a);

    run->Click(BodyOf(a));
    // The flag is static, so one click on the first zombie also ends the hint on the second, which
    // was never clicked.
    EXPECT_FALSE(MobsCollision::isTeacher);
    run->Frames(2);
    EXPECT_FALSE(handA);
    EXPECT_FALSE(Health(b).HandObject);
    EXPECT_FALSE(Health(Zombie()).HandObject);  // no hint on later zombies
}

TEST_F(MobsCollisionTest, ARestoredGameShowsNoHint) {
    // Written before the zombie is created, since the hint is already decided when Zombie()
    // returns.
    std::ofstream(dataDir / SaveAndLoad::kFileName) << "saved";
    Player::allCharactersDP = 100;
    EXPECT_FALSE(Health(Zombie()).HandObject);
}

TEST_F(MobsCollisionTest, DestroyingTheTouchCharacterStopsTapsAndMarksItDead) {
    engine::GameObject& panel = scene().CreateObject("Characters");
    auto& touch = panel.AddComponent<TuchDamageCharacter>();
    Player::PlayerCharacters.push_back(&touch);
    // A non-zero start value, so the 0 checked below can only come from the figure's destruction.
    TuchDamageCharacter::DPS = 25;
    const engine::ObjectRef figure = Figure({-5, -2, 0}, 100, 0);
    EXPECT_TRUE(engine::Log::Contains("Character_1"));

    scene().Destroy(figure);
    run->Frame();
    EXPECT_FLOAT_EQ(TuchDamageCharacter::DPS, 0);
    EXPECT_TRUE(touch.isDeath);
}

TEST_F(MobsCollisionTest, TheBarFollowsTheZombieOnScreen) {
    Player::allCharactersDP = 100;
    const engine::ObjectRef zombie = Zombie("zombie", {2, -1, 0});
    run->Frames(2);
    const engine::Vec2 shown = Health(zombie).Bar()->style().translate;
    EXPECT_NEAR(shown.x, Screen(zombie->position()).x, 0.01);
    EXPECT_NEAR(shown.y, Screen(zombie->position()).y, 0.01);
}

}  // namespace
}  // namespace game
