// Walking, tapping, dying and the kill bookkeeping of one zombie.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/render/animator.h"
#include "engine/render/sprite_renderer.h"
#include "game/characters/player.h"
#include "game/characters/tuch_damage_character.h"
#include "game/combat/click_on_enemy2.h"
#include "game/model/gem_amount.h"
#include "game/economy/gold.h"
#include "game/economy/gold_spawn_gold_prefab.h"
#include "game/progress/ui_text_level.h"
#include "game/presentation/repeat_background.h"
#include "tests/game/combat/combat_fixture.h"

namespace game {
namespace {

// Player::allCharactersDP and RepeatBackground::isMove are static, so the constructor gives them
// known values before each test: a damage total of 100 and scenery that stands still. A test that
// needs another value sets it after this, before it makes its zombie.
class ZombieLifeTest : public combat_testing::CombatTest {
  protected:
    ZombieLifeTest() {
        LoadScene();
        Player::allCharactersDP = 100;
        RepeatBackground::isMove = false;
    }
    // Templates carry a Gold component too and would be counted as dropped pieces, so they are
    // skipped, as is an id whose component is already gone.
    size_t GoldPieces() const {
        size_t n = 0;
        for (engine::ComponentId id : run->scene().ComponentsOfType(engine::TypeRegistry::Of<Gold>()))
            if (auto* c = run->scene().Get(id); c && !c->gameObject().isTemplate()) ++n;
        return n;
    }
    // Puts a zombie in play by hand: the walk flag makes it move, and the entry in EnemyOnScene is
    // what later tests expect to see removed when it dies or crosses the border.
    engine::ObjectRef Walking(const std::string& templateId, engine::Vec3 at) {
        const engine::ObjectRef z = Zombie(templateId, at);
        Move(z)._IsWalk = true;
        SpawnEnemy2::EnemyOnScene.push_back(z);
        return z;
    }
};

// In one second the zombie goes from 6 to 4 and the boss from 6 to 5.5, that is 2 units against
// 0.5. The different heights keep the two apart, and the unchanged y shows that the walk is level
// without a figure.
TEST_F(ZombieLifeTest, ABossTakesFourTimesAsLongForTheSameDistance) {
    const engine::ObjectRef zombie = Walking("zombie", {6, 1, 0});
    const engine::ObjectRef boss = Walking("boss", {6, -3, 0});
    run->Seconds(1.0);
    // No figures: both head for x = -20 along their own height.
    EXPECT_NEAR(zombie->position().x, 4.0f, 0.05f);
    EXPECT_NEAR(boss->position().x, 5.5f, 0.05f);
    EXPECT_FLOAT_EQ(zombie->position().y, 1);
    EXPECT_EQ(zombie->GetComponent<engine::Animator>()->currentState(), "Zombie_Walk");
    EXPECT_FLOAT_EQ(zombie->GetComponent<engine::Animator>()->speed, 0.5f);
}

// The zombie ahead covers 2 units in the second, from 2 to 0, and is still short of the figure at
// -2. The other starts at -6, left of the figure, so its x must not change at all.
TEST_F(ZombieLifeTest, AZombieWalksToTheFirstFigureAndStandsIfItIsAlreadyPastIt) {
    const engine::ObjectRef figure = Figure({-2, -2, 0}, 100);
    const engine::ObjectRef ahead = Walking("zombie", {2, -2.5f, 0});
    const engine::ObjectRef past = Walking("zombie", {-6, -2, 0});
    run->Seconds(1.0);
    EXPECT_NEAR(ahead->position().x, 0, 0.05f);
    EXPECT_EQ(Move(ahead)._movePos, figure->position());
    EXPECT_FLOAT_EQ(past->position().x, -6);
}

TEST_F(ZombieLifeTest, LeftOfTheBorderAZombieLeavesPlayAndTakesNoTaps) {
    TuchDamageCharacter::DPS = 10;
    const engine::ObjectRef zombie = Walking("zombie", {-9.4f, -2, 0});
    // At 2 units a second the border at -9.5 is crossed after 0.05 s, so 0.2 s leaves time for the
    // list and the collider to be updated.
    run->Seconds(0.2);
    EXPECT_LT(zombie->position().x, -9.5f);
    EXPECT_TRUE(SpawnEnemy2::EnemyOnScene.empty());
    EXPECT_FALSE(zombie->GetComponent<engine::BoxCollider2D>()->enabled());
    EXPECT_TRUE(zombie);  // out of play, still walking
}

// Nobody kills a zombie that walked past the border, so it must go by itself or a game left running
// would gather them for ever: once at the end of its walk and out of sight, not before.
TEST_F(ZombieLifeTest, AZombieThatWalkedOffAliveGoesOnceItsWalkEndsOutOfSight) {
    const engine::ObjectRef camera = loaded.Object("camera");
    const engine::ObjectRef zombie = Walking("zombie", {-9, -2, 0});
    // Four seconds take it from -9 to about -17: past the border and out of play, but with 3 units
    // of its walk left.
    run->Seconds(4.0);
    ASSERT_TRUE(zombie) << "still walking to x = -20";
    EXPECT_LT(zombie->position().x, -16.0f);

    camera->SetLocalPosition({-18, 0, -10});  // the end of its walk in sight
    // The last 3 units need 1.5 s, so the zombie has arrived and is standing at -20 when this
    // ends. Only the camera's view still keeps it.
    run->Seconds(2.0);
    ASSERT_TRUE(zombie) << "in sight";
    EXPECT_FLOAT_EQ(zombie->position().x, -20);

    camera->SetLocalPosition({0, 0, -10});
    run->Frames(2);
    EXPECT_FALSE(zombie);
    EXPECT_EQ(GoldPieces(), 0u) << "no kill, no gold";
}

// Health starts at 100, so two taps of 40 leave 20 and the third takes it to -20: the value is not
// clamped at zero. The last tap must leave -20 as it is.
TEST_F(ZombieLifeTest, TapsDealTheTouchDamageAndNothingOnceTheZombieIsDown) {
    TuchDamageCharacter::DPS = 40;
    const engine::ObjectRef zombie = Zombie("zombie", {0, -2, 0});
    run->Frames(2);  // the tap damage follows the touch character's on the first fixed step
    run->Click(BodyOf(zombie));
    run->Click(BodyOf(zombie));
    EXPECT_FLOAT_EQ(Health(zombie).HP, 20);
    EXPECT_TRUE(TuchDamageCharacter::isShot);
    run->Click(BodyOf(zombie));
    EXPECT_FLOAT_EQ(Health(zombie).HP, -20);
    // The death is handled in a frame's update, so one has to pass before the fourth tap can be
    // expected to do nothing.
    run->Frame();
    run->Click(BodyOf(zombie));
    EXPECT_FLOAT_EQ(Health(zombie).HP, -20);
}

TEST_F(ZombieLifeTest, ADeadZombiePlaysDeadLosesItsBarLeavesPlayAndGoesASecondLater) {
    UiTextLevel::_staticLevelNumber = 1;
    const engine::ObjectRef zombie = Walking("zombie", {3, -2, 0});
    // A kill counts only when the zombie's level equals the running one, so both are set to 1.
    zombie->GetComponent<DestroyEnemyPrefab2>()->levelNumber = 1;
    run->Frame();
    // The reference is taken while the zombie lives. It turns false once the bar's object is
    // destroyed, which is how the check after the death can see it.
    const engine::ObjectRef bar = Health(zombie).hud->object();
    Health(zombie).HP = 0;
    run->Frame();
    EXPECT_EQ(zombie->GetComponent<engine::Animator>()->currentState(), "Zombie_Dead");
    EXPECT_FALSE(bar);
    EXPECT_TRUE(SpawnEnemy2::EnemyOnScene.empty());
    EXPECT_FALSE(zombie->GetComponent<engine::BoxCollider2D>()->enabled());
    EXPECT_EQ(zombie->GetComponent<engine::SpriteRenderer>()->sortingOrder, 1);
    EXPECT_EQ(counter->EnemyKilled(), 1);
    EXPECT_TRUE(flag->IsLevelEnd());  // the first level's goal is one kill
    const float x = zombie->position().x;
    run->Seconds(0.5);
    EXPECT_FLOAT_EQ(zombie->position().x, x);  // the walk has stopped
    // Together with the 0.5 s above this makes 1.05 s since the death, just past the second a body
    // stays.
    run->Seconds(0.55);
    EXPECT_FALSE(zombie);
}

TEST_F(ZombieLifeTest, AZombieKilledWhileTheSceneryScrollsDriftsLeft) {
    RepeatBackground::isMove = true;
    // Made without Walking(), so its walk flag is not set here and the shift measured below comes
    // from the scenery: 1 unit in half a second.
    const engine::ObjectRef zombie = Zombie("zombie", {4, -2, 0});
    Health(zombie).HP = 0;
    run->Frame();
    const float x = zombie->position().x;
    run->Seconds(0.5);
    EXPECT_NEAR(zombie->position().x, x - 1.0f, 0.05f);
}

TEST_F(ZombieLifeTest, AKillAtTheGoalRaisesTheFlagALaterKillDoesNot) {
    UiTextLevel::_staticLevelNumber = 2;
    flag->_endLevel = 2;
    // Each call makes and kills one zombie of the running level. The frame at the end lets the
    // death be counted before the caller looks at the flag.
    auto kill = [&] {
        const engine::ObjectRef z = Zombie();
        z->GetComponent<DestroyEnemyPrefab2>()->levelNumber = 2;
        Health(z).HP = -1;
        run->Frame();
    };
    kill();
    EXPECT_FALSE(flag->IsLevelEnd());
    kill();
    EXPECT_TRUE(flag->IsLevelEnd());
    flag->SetIsLevelEnd(false);  // as the level advance would, before it changes the level
    // The level number is still 2 here, so this third kill matches the level and only the goal
    // already reached keeps it from raising the flag again.
    kill();
    EXPECT_FALSE(flag->IsLevelEnd());
    run->Frame();
    EXPECT_EQ(counter->EnemyKilled(), 2);  // the counter never shows more kills than the goal
}

TEST_F(ZombieLifeTest, AZombieOfAnEarlierLevelDropsGoldButAddsNoKill) {
    UiTextLevel::_staticLevelNumber = 4;
    const engine::ObjectRef z = Zombie();
    // One level behind the running one: the kill is left out of the counter and the flag, while
    // the gold does not depend on the level.
    z->GetComponent<DestroyEnemyPrefab2>()->levelNumber = 3;
    Health(z).HP = 0;
    run->Seconds(0.5);
    EXPECT_EQ(counter->EnemyKilled(), 0);
    EXPECT_FALSE(flag->IsLevelEnd());
    EXPECT_GT(GoldPieces(), 0u);
}

struct BatchCase {
    float damageTotal;
    size_t batches;
};
// ZombieLifeTest already brings in the gtest base class, so the parameter comes from
// WithParamInterface. TestWithParam would add that base a second time.
class GoldBatchTest : public ZombieLifeTest, public ::testing::WithParamInterface<BatchCase> {};

TEST_P(GoldBatchTest, AKillDropsOneBatchPerHundredDamageAndOneMore) {
    Player::allCharactersDP = GetParam().damageTotal;
    const engine::ObjectRef z = Zombie();
    Health(z).HP = 0;
    run->Seconds(0.5);  // well before the first piece picks itself up
    EXPECT_EQ(GoldPieces(), GetParam().batches * SpawnGoldPrefab::kPieces);
}

// A total of 0 still gives the one extra batch, and 100 gives 1 + 1. For 250 the begun third
// hundred counts as a whole one: 3 + 1 = 4.
INSTANTIATE_TEST_SUITE_P(Totals, GoldBatchTest,
                         ::testing::Values(BatchCase{0, 1}, BatchCase{100, 2}, BatchCase{250, 4}));


// A kill's batches follow their 0.01 s slots, not the frames: on a 30, 60 or 120 Hz screen the same
// kill drops the same gold and pays the same gems, up to the 100 batches (and one more) of a big total.
struct FrameRateCase {
    float damageTotal;
    size_t batches;
    int32_t gemsPerPiece;  // 10 + the damage total / 1000
};
class GoldFrameRateTest : public ZombieLifeTest, public ::testing::WithParamInterface<FrameRateCase> {};

TEST_P(GoldFrameRateTest, AKillPaysTheSameGemsAtEveryFrameRate) {
    for (const int hertz : {30, 60, 120}) {
        SCOPED_TRACE(hertz);
        const double frame = 1.0 / hertz;
        wallet->LoadCoins(std::make_shared<GemAmount>());
        Player::allCharactersDP = GetParam().damageTotal;
        const engine::ObjectRef z = Zombie();
        z->GetComponent<SpawnGoldPrefab>()->_wallet = wallet;
        run->Frame(frame);
        Health(z).HP = 0;
        size_t most = 0;  // the pieces at their fullest: none has paid before its second is up
        for (double t = 0; t < 1.05; t += frame) {
            run->Frame(frame);
            most = std::max(most, GoldPieces());
        }
        EXPECT_FALSE(z);
        EXPECT_EQ(most, GetParam().batches * SpawnGoldPrefab::kPieces);
        run->Seconds(1.5, frame);  // every piece picked up by itself, flown and paid
        EXPECT_EQ(GoldPieces(), 0u);
        const int64_t gems = static_cast<int64_t>(GetParam().batches) * SpawnGoldPrefab::kPieces *
                             GetParam().gemsPerPiece;
        EXPECT_EQ(wallet->GemsToText(), GemFullText(GemFromWhole(static_cast<float>(gems))));
    }
}

INSTANTIATE_TEST_SUITE_P(Totals, GoldFrameRateTest,
                         ::testing::Values(FrameRateCase{250, 4, 10}, FrameRateCase{5'000, 51, 15},
                                           FrameRateCase{9'950, 101, 19}, FrameRateCase{1'000'000, 101, 1'010}));

// What a kill is announced to pay (the boss's reward banner) is what its pieces pay once picked up, for
// an ordinary zombie and a boss, from a small total to one past the hundred batches.
TEST_F(ZombieLifeTest, AKillsAnnouncedGemsAreTheGemsItsPiecesPay) {
    for (const char* kind : {"zombie", "boss"})
        for (const float total : {0.0f, 250.0f, 9'950.0f, 2'000'000.0f}) {
            SCOPED_TRACE(std::string(kind) + " at " + std::to_string(total));
            wallet->LoadCoins(std::make_shared<GemAmount>());
            Player::allCharactersDP = total;
            const engine::ObjectRef z = Zombie(kind, {2, -2, 0});
            z->GetComponent<SpawnGoldPrefab>()->_wallet = wallet;
            run->Frame();
            const GemAmount announced = z->GetComponent<DestroyEnemyPrefab2>()->KillGems(total);
            ASSERT_FALSE(announced.empty());
            Health(z).HP = 0;
            run->Seconds(3);  // dropped, picked up by themselves, flown and paid
            EXPECT_FALSE(z);
            EXPECT_EQ(GoldPieces(), 0u);
            EXPECT_EQ(wallet->GemsToText(), GemFullText(announced));
        }
}

}  // namespace
}  // namespace game
