// A whole game with the real characters: a new game buys the touch character and a shooter, the shooter
// kills zombies on its own, a zombie bites a figure down, and the save on focus loss brings both
// characters back with their levels in a new run.
#include "game/characters/tuch_damage_character.h"
#include "game/combat/enemy_kill_counter.h"
#include "game/progress/ui_text_level.h"
#include "tests/game/characters/characters_fixture.h"

namespace game {
namespace {

using characters_testing::CharactersTest;

class CharactersGameTest : public CharactersTest {
  protected:
    // Plays on for `seconds`, moving to the next level whenever the goal is reached (as the level
    // advance does, without its scrolling); returns the kills counted.
    int PlayOn(double seconds) {
        int kills = 0;
        for (double t = 0; t < seconds; t += engine::HeadlessRunner::kFrame) {
            run->Frame();
            if (!flag->IsLevelEnd()) continue;
            kills += counter->EnemyKilled();
            flag->SetIsLevelEnd(false);
            UiTextLevel::_staticLevelNumber += 1;
            levels->ChangeState();
            spawner->StopSpawner();
            spawner->StarterSpawnPrefabs();
        }
        return kills + counter->EnemyKilled();
    }
};

TEST_F(CharactersGameTest, BuyFightFallSaveAndRestore) {
    UiTextLevel::_staticLevelNumber = 1;
    LoadCharacters();
    StartPlay();
    ASSERT_EQ(*wallet->GetCoins(), (GemAmount{60}));
    // The start gems buy the touch character and, once it is unlocked, the rookie.
    Tap(BuyButton(0));
    run->Seconds(0.2);
    ASSERT_EQ(Root()->Q("Buttons")->Q("Character_2")->style().display, engine::ui::Display::Flex);
    run->Frames(3);
    Tap(BuyButton(1));
    run->Frame();
    EXPECT_EQ(Character(0).level, 2);
    EXPECT_EQ(Character(1).level, 2);
    EXPECT_EQ(*wallet->GetCoins(), (GemAmount{10}));
    EXPECT_EQ(ListCharacters::CharactersObject.size(), 2u);

    // Zombies come; the rookie kills them with nobody tapping.
    EXPECT_GE(PlayOn(12), 3);

    // It stops hurting them: the first zombie that arrives bites the front figure down.
    Character(1)._DP = 0;
    engine::GameObject* front = Character(0).Figure();
    ASSERT_NE(front, nullptr);
    front->GetComponent<MobsCollision>()->HP = 15;
    for (int i = 0; i < 20 * 60 && !Character(0).isDeath; ++i) run->Frame();
    EXPECT_TRUE(Character(0).isDeath);
    EXPECT_FLOAT_EQ(TuchDamageCharacter::DPS, 0);
    EXPECT_EQ(ListCharacters::CharactersObject.size(), 1u);

    run->Focus(false);
    const GemAmount saved = *wallet->GetCoins();
    Restart();
    LoadCharacters();
    run->Seconds(1.6);
    EXPECT_EQ(Character(0).level, 2);
    EXPECT_EQ(Character(1).level, 2);
    EXPECT_NE(Character(0).Figure(), nullptr);
    EXPECT_NE(Character(1).Figure(), nullptr);
    EXPECT_FLOAT_EQ(TuchDamageCharacter::DPS, 2);
    EXPECT_TRUE(LoadScreen::isEnable);
    EXPECT_EQ(*wallet->GetCoins(), saved);  // the restore pays nothing
}

}  // namespace
}  // namespace game
