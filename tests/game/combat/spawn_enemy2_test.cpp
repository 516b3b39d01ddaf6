#include "game/combat/spawn_enemy2.h"

#include <fstream>

#include "engine/render/animator.h"
#include "engine/system/random.h"
#include "engine/time/scheduler.h"
#include "game/characters/player.h"
#include "game/economy/gold_spawn_gold_prefab.h"
#include "game/economy/load_screen.h"
#include "game/progress/ui_text_level.h"
#include "tests/game/combat/combat_fixture.h"

namespace game {
namespace {

class SpawnEnemy2Test : public combat_testing::CombatTest {
  protected:
    // The level number is set before any spawn because each zombie is stamped with it; one test
    // looks for this 3.
    SpawnEnemy2Test() {
        Player::allCharactersDP = 100;
        UiTextLevel::_staticLevelNumber = 3;
    }
    // The spawner with a first spawn after 1 s and then one every 2 s.
    void LoadSpawner() {
        // Equal _fromTime and _beforeTime leave the random interval no spread, which makes the
        // exact timings below possible.
        LoadScene({{{"id", "spawner"},
                    {"name", "Spawner"},
                    {"components",
                     {{{"type", "SpawnEnemy2"},
                       {"id", "spawn"},
                       {"fields",
                        {{"_levels", "@levels"},
                         {"_startDelay", 1.0},
                         {"_fromTime", 2.0},
                         {"_beforeTime", 2.0},
                         {"_spawnPointsX", {5, 6}},
                         {"_rangePosY", {-3.0, -2.0}},
                         {"_nextLevelFlag", "@flag"},
                         {"_wallet", "@wallet"}}}}}}}});
        spawner = loaded.Get<SpawnEnemy2>("spawn");
    }
    void OpenStartFlags() {
        LoadScreen::isStartSpawn = true;
        SpawnEnemy2::isStartSpawn = true;
    }
    SpawnEnemy2* spawner = nullptr;
};

// Each flag is tried alone. The first 3.2 s cover the calls at 1 s and 3 s, the next 2 s the call
// at 5 s.
TEST_F(SpawnEnemy2Test, TimerCallsCreateNothingWhileTheStartFlagsAreOff) {
    LoadSpawner();
    const size_t objects = scene().ObjectCount();
    SpawnEnemy2::isStartSpawn = true;  // the loading screen still holds play back
    run->Seconds(3.2);
    LoadScreen::isStartSpawn = true;
    SpawnEnemy2::isStartSpawn = false;  // no character on the field yet
    run->Seconds(2.0);
    EXPECT_TRUE(SpawnEnemy2::EnemyOnScene.empty());
    EXPECT_EQ(scene().ObjectCount(), objects);
}

TEST_F(SpawnEnemy2Test, ARisingZombieIsWiredPlacedAndWalksHalfASecondLater) {
    LoadSpawner();
    OpenStartFlags();
    run->Seconds(1.05);
    ASSERT_EQ(SpawnEnemy2::EnemyOnScene.size(), 1u);
    const engine::ObjectRef zombie = SpawnEnemy2::EnemyOnScene.front();
    EXPECT_EQ(zombie->GetComponent<SpawnGoldPrefab>()->_wallet.get(), wallet);
    EXPECT_EQ(zombie->GetComponent<DestroyEnemyPrefab2>()->levelNumber, 3);
    const engine::Vec3 at = zombie->position();
    EXPECT_TRUE(at.x == 5 || at.x == 6) << at.x;
    EXPECT_GE(at.y, -3);
    EXPECT_LE(at.y, -2);
    EXPECT_FALSE(Move(zombie)._IsWalk);
    // The spawn came at 1 s and the walk is due at 1.5 s: the checks at about 1.45 s and 1.57 s
    // lie on either side.
    run->Seconds(0.4);
    EXPECT_FALSE(Move(zombie)._IsWalk);
    run->Seconds(0.12);
    EXPECT_TRUE(Move(zombie)._IsWalk);
    run->Seconds(2.0);
    EXPECT_EQ(SpawnEnemy2::EnemyOnScene.size(), 2u);  // one every 2 s
}

TEST_F(SpawnEnemy2Test, AZombieWithoutARiseStateStartsAtTenAndWalksAtOnce) {
    LoadSpawner();
    // Changes the source object before the first spawn, so the copy is made without a rise state.
    // It then starts at 10 instead of at one of the _spawnPointsX.
    loaded.Object("zombie")->GetComponent<engine::Animator>()->controller = "gold";
    OpenStartFlags();
    run->Seconds(1.05);
    ASSERT_EQ(SpawnEnemy2::EnemyOnScene.size(), 1u);
    const engine::ObjectRef zombie = SpawnEnemy2::EnemyOnScene.front();
    EXPECT_TRUE(Move(zombie)._IsWalk);
    run->Frame();
    EXPECT_LT(zombie->position().x, 10);
    EXPECT_GT(zombie->position().x, 9.5f);
}

TEST_F(SpawnEnemy2Test, ASpawnInItsRisePauseStillWalksAfterACancel) {
    LoadSpawner();
    OpenStartFlags();
    run->Seconds(1.05);
    ASSERT_EQ(SpawnEnemy2::EnemyOnScene.size(), 1u);
    // At 1.05 s the zombie is still in its pause. The cancel ends the repeating spawns but leaves
    // the pending walk alone.
    spawner->StopSpawner();
    run->Seconds(0.6);
    EXPECT_TRUE(Move(SpawnEnemy2::EnemyOnScene.front())._IsWalk);
    run->Seconds(4.0);
    EXPECT_EQ(SpawnEnemy2::EnemyOnScene.size(), 1u);  // nothing more until the next level starts it
    spawner->StarterSpawnPrefabs();
    run->Seconds(2.1);  // later timers start after _fromTime
    EXPECT_EQ(SpawnEnemy2::EnemyOnScene.size(), 2u);
}

// The timer count tells the two calls apart: the first leaves the one timer running, the second,
// after the level end is set, removes it.
TEST_F(SpawnEnemy2Test, StopSpawnCancelsOnlyOnceTheLevelGoalIsReached) {
    LoadSpawner();
    run->Frame();
    const engine::ComponentId id = spawner->id();
    EXPECT_EQ(run->world().scheduler().PendingTimers(id), 1u);
    spawner->StopSpawn();
    EXPECT_EQ(run->world().scheduler().PendingTimers(id), 1u);
    flag->SetIsLevelEnd(true);
    spawner->StopSpawn();
    EXPECT_EQ(run->world().scheduler().PendingTimers(id), 0u);
}

TEST_F(SpawnEnemy2Test, ARestoredGameWaitsForTheLevelReplayToStartSpawning) {
    // The file must exist before the spawner starts, so it is written ahead of the load.
    std::ofstream(dataDir / SaveAndLoad::kFileName) << "saved";
    LoadSpawner();
    run->Frame();
    EXPECT_EQ(run->world().scheduler().PendingTimers(spawner->id()), 0u);
    EXPECT_FLOAT_EQ(spawner->_startDelay, 2.0f);
}

TEST_F(SpawnEnemy2Test, ABossLevelSpawnsFromTheBossSet) {
    LoadSpawner();
    OpenStartFlags();
    run->Frame();
    // Stopped well before the first call at 1 s, so no ordinary zombie arrives and the only entry
    // comes from the boss set. The new start waits 2 s, the later delay, not 1 s.
    spawner->StopSpawner();
    for (int i = 0; i < 4; ++i) levels->ChangeState();
    ASSERT_EQ(Levels::BossLevelNumber, 1);
    spawner->StarterSpawnPrefabs();
    run->Seconds(2.0);
    ASSERT_EQ(SpawnEnemy2::EnemyOnScene.size(), 1u);
    EXPECT_TRUE(Health(SpawnEnemy2::EnemyOnScene.front()).isBoss);
}

// Every boss level started in play opens with one of its bosses, whatever the seed and however the
// set mixes bosses and zombies (boss alone, boss among zombies, boss drawn last, two bosses); the
// later spawns draw from the whole set, and the ordinary level after it opens with a zombie.
TEST_F(SpawnEnemy2Test, EveryBossLevelStartedInPlayOpensWithOneOfItsBosses) {
    struct BossSet {
        const char* name;
        std::vector<const char*> kinds;
    };
    const std::vector<BossSet> sets = {{"boss alone", {"boss"}},
                                       {"boss among two zombie kinds", {"boss", "zombie", "zombie"}},
                                       {"boss listed last among zombies", {"zombie", "zombie", "zombie", "boss"}},
                                       {"two bosses among zombies", {"zombie", "boss", "zombie", "boss"}}};
    LoadSpawner();
    OpenStartFlags();
    run->Frame();
    // The spawner started as a level change in play does, on a field cleared of the level before's
    // zombies, up to the level's first spawn.
    const auto startOnAClearField = [&] {
        spawner->StopSpawner();
        spawner->StarterSpawnPrefabs();
        for (auto& z : SpawnEnemy2::EnemyOnScene) scene().Destroy(z);
        run->Frame();
        SpawnEnemy2::EnemyOnScene.clear();
        run->Seconds(2.05);  // later timers start after _fromTime
    };
    for (const BossSet& set : sets) {
        SCOPED_TRACE(set.name);
        levels->_prefabs[1].EnemyPrefabs.clear();
        for (const char* kind : set.kinds) levels->_prefabs[1].EnemyPrefabs.push_back(loaded.Object(kind));
        const bool mixed = set.kinds.size() > 1;
        bool zombiesLater = false;
        for (uint32_t seed = 1; seed <= 12; ++seed) {
            SCOPED_TRACE(seed);
            engine::Random::Seed(seed);
            while (Levels::BossLevelNumber == 0) levels->ChangeState();
            startOnAClearField();
            ASSERT_EQ(SpawnEnemy2::EnemyOnScene.size(), 1u);
            EXPECT_TRUE(Health(SpawnEnemy2::EnemyOnScene.front()).isBoss) << "the boss level opened with a zombie";
            run->Seconds(6.0);  // three more draws from the whole set, one every 2 s
            for (size_t i = 1; i < SpawnEnemy2::EnemyOnScene.size(); ++i)
                if (const engine::GameObject* o = SpawnEnemy2::EnemyOnScene[i].get())
                    zombiesLater = zombiesLater || !o->GetComponent<MobsCollision>()->isBoss;

            levels->ChangeState();  // the next level is an ordinary one
            ASSERT_EQ(Levels::BossLevelNumber, 0);
            startOnAClearField();
            ASSERT_EQ(SpawnEnemy2::EnemyOnScene.size(), 1u);
            EXPECT_FALSE(Health(SpawnEnemy2::EnemyOnScene.front()).isBoss);
        }
        EXPECT_EQ(zombiesLater, mixed) << "the later spawns of a mixed set draw its zombies too";
    }
}

// A boss set of a boss among zombies: a uniform draw often brings zombies first (a boss level of four
// kills may even end without its boss). A restored boss level, also one saved after its boss fell,
// opens with its boss once play is on, however many firings fell while play was held back; the rest
// of its spawns, and the next level's, are drawn as before.
TEST_F(SpawnEnemy2Test, ARestoredBossLevelOpensWithItsBossAndThenDrawsItsWholeSet) {
    LoadSpawner();
    const engine::ObjectRef zombie = loaded.Object("zombie"), boss = loaded.Object("boss");
    levels->_prefabs[1].EnemyPrefabs = {zombie, zombie, zombie, boss};
    run->Frame();  // the new game's own timer starts
    bool others = false;
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(seed);
        engine::Random::Seed(seed);
        spawner->StopSpawner();
        for (auto& z : SpawnEnemy2::EnemyOnScene) scene().Destroy(z);
        run->Frame();
        SpawnEnemy2::EnemyOnScene.clear();
        while (Levels::BossLevelNumber == 0) levels->ChangeState();
        const bool held = seed % 2 == 0;  // the first firings fall while play is held back
        LoadScreen::isStartSpawn = !held;
        SpawnEnemy2::isStartSpawn = true;
        spawner->StartRestoredLevel();
        if (held) {
            run->Seconds(5.5);
            ASSERT_TRUE(SpawnEnemy2::EnemyOnScene.empty());
            LoadScreen::isStartSpawn = true;
        }
        run->Seconds(2.0);
        ASSERT_EQ(SpawnEnemy2::EnemyOnScene.size(), 1u);
        EXPECT_TRUE(Health(SpawnEnemy2::EnemyOnScene.front()).isBoss);
        run->Seconds(8.0);
        for (size_t i = 1; i < SpawnEnemy2::EnemyOnScene.size(); ++i)
            if (const engine::GameObject* o = SpawnEnemy2::EnemyOnScene[i].get())
                others = others || !o->GetComponent<MobsCollision>()->isBoss;
        levels->ChangeState();  // on to an ordinary level: nothing of the boss carries over
        spawner->StopSpawner();
        spawner->StarterSpawnPrefabs();
        for (auto& z : SpawnEnemy2::EnemyOnScene) scene().Destroy(z);
        run->Frame();
        SpawnEnemy2::EnemyOnScene.clear();
        run->Seconds(2.05);
        ASSERT_EQ(SpawnEnemy2::EnemyOnScene.size(), 1u);
        EXPECT_FALSE(Health(SpawnEnemy2::EnemyOnScene.front()).isBoss);
    }
    EXPECT_TRUE(others) << "later spawns of the boss level draw its zombies too";
}

}  // namespace
}  // namespace game
