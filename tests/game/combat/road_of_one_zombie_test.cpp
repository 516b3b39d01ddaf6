// The whole road of one zombie in a scene built from content files: spawn, rise, walk, bite, taps
// and volleys, death, gold that flies to the counter and pays, the kill that ends the level.
#include <filesystem>

#include "engine/render/animator.h"
#include "game/characters/player.h"
#include "game/characters/tuch_damage_character.h"
#include "game/economy/gold.h"
#include "game/economy/load_screen.h"
#include "game/progress/ui_text_level.h"
#include "tests/game/combat/combat_fixture.h"

namespace game {
namespace {

// A figure as the character base would place it: on the field list, with its health set.
class StandInFigure : public engine::Component {
  public:
    void Awake() override { ListCharacters::CharactersObject.push_back(gameObject().ref()); }
};

// A shooting character's volleys: the first zombie in play loses `damage` (a third of it while the
// zombie is in no-damage mode) every `interval` seconds.
class TestVolley : public engine::Component {
  public:
    float damage = 0;
    float interval = 1;
    int volleys = 0;
    void Fields(engine::FieldVisitor& v) override {
        v.Field("damage", damage);
        v.Field("interval", interval);
    }
    void Start() override { InvokeRepeating("Volley", interval, interval); }
    void Volley() {
        for (const engine::ObjectRef& zombie : SpawnEnemy2::EnemyOnScene) {
            MobsCollision* health = zombie ? zombie->GetComponent<MobsCollision>() : nullptr;
            if (!health) continue;
            const float dealt = health->isNoDamage ? damage / 3 : damage;
            health->HP -= dealt;
            health->SetHP(dealt);
            ++volleys;
            return;
        }
    }
};

class RoadOfOneZombieTest : public combat_testing::CombatTest {
  protected:
    RoadOfOneZombieTest() {
        engine::TypeRegistry::Register<StandInFigure>("StandInFigure");
        engine::TypeRegistry::Register<TestVolley>("TestVolley");
        engine::TypeRegistry::Method<TestVolley>("Volley", &TestVolley::Volley);
        Player::allCharactersDP = 100;
        TuchDamageCharacter::DPS = 20;
        UiTextLevel::_staticLevelNumber = 1;
        loaded = engine::SceneLoader::LoadFile(
            scene(), std::filesystem::path(__FILE__).parent_path() / "road_of_one_zombie.json");
        EXPECT_TRUE(loaded.ok) << loaded.error;
        levels = loaded.Get<Levels>("levels");
        flag = loaded.Get<NextLevelFlag>("flag");
        counter = loaded.Get<EnemyKillCounter>("counter");
        wallet = loaded.Get<Wallet>("wallet");
        figure = loaded.Get<MobsCollision>("figureHealth");
        volley = loaded.Get<TestVolley>("volley");
        spawner = loaded.Get<SpawnEnemy2>("spawn");
    }
    void OpenStartFlags() {
        LoadScreen::isStartSpawn = true;
        SpawnEnemy2::isStartSpawn = true;
    }
    std::string Label(const char* name) const {
        auto* root = loaded.Get<engine::ui::UIDocument>("hud")->rootVisualElement();
        auto* label = root->Q<engine::ui::Label>(name);
        return label ? label->text : "<none>";
    }
    // Seconds of game time until the zombie's x falls to `x` (or `limit` passes).
    double TimeToReach(engine::ObjectRef zombie, float x, double limit) {
        double t = 0;
        while (zombie && zombie->position().x > x && t < limit) {
            run->Frame();
            t += engine::HeadlessRunner::kFrame;
        }
        return t;
    }

    MobsCollision* figure = nullptr;
    TestVolley* volley = nullptr;
    SpawnEnemy2* spawner = nullptr;
};

TEST_F(RoadOfOneZombieTest, SpawnRiseWalkBiteDieDropGoldPayAndEndTheLevel) {
    volley->SetEnabled(false);  // the figure holds fire until the zombie is close
    run->Seconds(1.1);          // the first timer call: play has not started
    EXPECT_TRUE(SpawnEnemy2::EnemyOnScene.empty());
    OpenStartFlags();
    // A new level's schedule, as the level advance makes it (with no delay, to keep the test short).
    spawner->StopSpawner();
    spawner->_startDelay = 0;
    spawner->StarterSpawnPrefabs();
    run->Frame();
    ASSERT_EQ(SpawnEnemy2::EnemyOnScene.size(), 1u);
    const engine::ObjectRef zombie = SpawnEnemy2::EnemyOnScene.front();
    MobsCollision& health = Health(zombie);
    EXPECT_FLOAT_EQ(health.HP, 100);
    EXPECT_FLOAT_EQ(zombie->position().x, 6);
    EXPECT_TRUE(health.HandObject);  // a new game shows the first-play hint

    // Rising, then walking towards the figure at 2 units a second.
    run->Seconds(0.4);
    EXPECT_FLOAT_EQ(zombie->position().x, 6);
    run->Seconds(0.2);
    EXPECT_TRUE(Move(zombie)._IsWalk);
    run->Seconds(1.0);
    EXPECT_NEAR(zombie->position().x, 6 - 2 * 1.1, 0.1);  // walking since the pause ended at 0.5 s

    // It reaches the figure (boxes touch one unit apart) and bites once a second.
    TimeToReach(zombie, -3.1f, 10);
    run->Frames(2);
    const float bite = health.DP;
    EXPECT_FLOAT_EQ(figure->HP, 1000 - bite);
    EXPECT_EQ(zombie->GetComponent<engine::Animator>()->currentState(), "Zombie_Attack");
    run->Seconds(1.0);
    EXPECT_FLOAT_EQ(figure->HP, 1000 - 2 * bite);

    // Taps and volleys bring it down.
    volley->SetEnabled(true);
    volley->Start();
    run->Frames(2);
    run->Click(BodyOf(zombie));
    EXPECT_FALSE(MobsCollision::isTeacher);
    run->Click(BodyOf(zombie));
    EXPECT_FLOAT_EQ(health.HP, 60);
    run->Seconds(2.05);  // four volleys of 10 (the no-damage mode is long over)
    EXPECT_GE(volley->volleys, 4);
    EXPECT_LE(health.HP, 0);
    EXPECT_EQ(zombie->GetComponent<engine::Animator>()->currentState(), "Zombie_Dead");
    EXPECT_TRUE(SpawnEnemy2::EnemyOnScene.empty());
    EXPECT_EQ(counter->EnemyKilled(), 1);
    EXPECT_TRUE(flag->IsLevelEnd());
    EXPECT_EQ(Label("Text_EnemyKill"), "1/1");
    const float biteCountAtDeath = figure->HP;

    // Two batches of three pieces: each picks itself up after a second, flies to the target and pays 10.
    run->Seconds(1.0);
    EXPECT_FALSE(zombie);
    run->Seconds(0.5);
    EXPECT_EQ(wallet->GemsToText(), "60");
    EXPECT_EQ(Label("Text_Gems"), "60");
    run->Seconds(0.2);
    for (engine::ComponentId id : scene().ComponentsOfType(engine::TypeRegistry::Of<Gold>()))
        EXPECT_TRUE(scene().Get(id) == nullptr || scene().Get(id)->gameObject().isTemplate());
    EXPECT_FLOAT_EQ(figure->HP, biteCountAtDeath);  // a dead zombie bites no more
}

TEST_F(RoadOfOneZombieTest, AZombieOfAnEarlierLevelAddsNoKill) {
    OpenStartFlags();
    run->Seconds(1.1);
    ASSERT_EQ(SpawnEnemy2::EnemyOnScene.size(), 1u);
    const engine::ObjectRef zombie = SpawnEnemy2::EnemyOnScene.front();
    UiTextLevel::_staticLevelNumber = 2;  // the level moved on before the kill
    Health(zombie).HP = 0;
    run->Frames(2);
    EXPECT_EQ(counter->EnemyKilled(), 0);
    EXPECT_FALSE(flag->IsLevelEnd());
}

TEST_F(RoadOfOneZombieTest, ABossTakesFourTimesAsLongForTheSameDistance) {
    volley->SetEnabled(false);
    OpenStartFlags();
    run->Seconds(1.1);
    ASSERT_EQ(SpawnEnemy2::EnemyOnScene.size(), 1u);
    const engine::ObjectRef zombie = SpawnEnemy2::EnemyOnScene.front();
    run->Seconds(0.55);  // risen
    const double zombieTime = TimeToReach(zombie, zombie->position().x - 3, 30);

    spawner->StopSpawner();
    for (int i = 0; i < 4; ++i) levels->ChangeState();
    spawner->_startDelay = 0;
    spawner->StarterSpawnPrefabs();
    run->Frame();
    ASSERT_EQ(SpawnEnemy2::EnemyOnScene.size(), 2u);
    const engine::ObjectRef boss = SpawnEnemy2::EnemyOnScene.back();
    ASSERT_TRUE(Health(boss).isBoss);
    run->Seconds(0.55);
    const double bossTime = TimeToReach(boss, boss->position().x - 3, 60);
    EXPECT_NEAR(zombieTime, 1.5, 0.05);
    EXPECT_NEAR(bossTime / zombieTime, 4.0, 0.1);
}

}  // namespace
}  // namespace game
