// Damage that doubles and quadruples with every level stops at a ceiling instead of reaching
// infinity: the damage total stays a number, and so do the zombies' and the bosses' health, so that
// every zombie can still be killed however far the game has gone.
#include <cmath>
#include <limits>

#include "game/characters/baff_damage_character.h"
#include "game/combat/mobs_collision.h"
#include "tests/game/characters/characters_fixture.h"

namespace {

class DamageCeilingTest : public characters_testing::CharactersTest {};

TEST_F(DamageCeilingTest, ALevelTwoHundredCharacterKeepsTheGameFinite) {
    LoadCharacters();
    StartPlay();
    game::LoadScreen::isLoad = true;  // as the restore of a saved game: the levels come unpaid
    Buy(0);
    Character(0).LevelUP(200);
    run->Seconds(0.2);
    Character(4).LevelUP(200);  // the buff adds a tenth of its damage to the others at each level
    run->Seconds(0.2);
    EXPECT_EQ(Character(0)._DP, game::Player::kMaxDamage);
    EXPECT_EQ(Character(4)._DP, game::Player::kMaxDamage);
    EXPECT_TRUE(std::isfinite(game::Player::allCharactersDP));
    EXPECT_GE(game::Player::allCharactersDP, game::Player::kMaxDamage);
    const float boss = game::MobsCollision::ZombieHealth(game::Player::allCharactersDP, 100000, true);
    EXPECT_TRUE(std::isfinite(boss));
    EXPECT_EQ(boss, std::numeric_limits<float>::max());
    // A zombie of that health dies of hits of the ceiling's size.
    float hp = game::MobsCollision::ZombieHealth(game::Player::allCharactersDP, 10, false);
    for (int hits = 0; hits < 8 && hp > 0; ++hits) hp -= game::Player::kMaxDamage;
    EXPECT_LE(hp, 0.0f);
}

}  // namespace
