/*
 * Fills the type registry with the combat components, each under the string scene files use for
 * it, and binds selected methods to strings so that they can be called by name. A method is bound
 * per type, which lets several types share a method name. The strings are independent of the C++
 * identifiers: renaming a class leaves its string as it was, while changing a string breaks
 * whatever still uses the old one.
 */
#include "game/combat/register_combat.h"

#include "engine/core/type_registry.h"
#include "game/combat/animator_zombie.h"
#include "game/combat/autocklicker.h"
#include "game/combat/autocklicker2.h"
#include "game/combat/click_on_enemy.h"
#include "game/combat/click_on_enemy2.h"
#include "game/combat/destroy_enemy_prefab.h"
#include "game/combat/destroy_enemy_prefab2.h"
#include "game/combat/destroy_explosion.h"
#include "game/combat/enemy.h"
#include "game/combat/enemy2.h"
#include "game/combat/enemy_kill_counter.h"
#include "game/combat/explosion_on_zombie.h"
#include "game/combat/health_enemy.h"
#include "game/combat/levels.h"
#include "game/combat/mobs_collision.h"
#include "game/combat/move_prefabs2.h"
#include "game/combat/move_prefabs_enemy.h"
#include "game/combat/next_level_flag.h"
#include "game/combat/spawn_enemy.h"
#include "game/combat/spawn_enemy2.h"
#include "game/combat/test_human_animation.h"

namespace game {

void RegisterCombatTypes() {
    using engine::TypeRegistry;
    TypeRegistry::Register<Levels>("Levels");
    TypeRegistry::Register<NextLevelFlag>("NextLevelFlag");
    TypeRegistry::Register<EnemyKillCounter>("EnemyKillCounter");
    TypeRegistry::Register<MobsCollision>("MobsCollision");
    TypeRegistry::Register<MovePrefabs2>("MovePrefabs2");
    // MovePrefabsEnemy binds the same method name further down; the type argument keeps the two
    // apart.
    TypeRegistry::Method<MovePrefabs2>("MovedPrefabs", &MovePrefabs2::MovedPrefabs);
    TypeRegistry::Register<AnimatorZombie>("AnimatorZombie");
    // The spelling is part of the name: a caller by string has to write it exactly like this.
    TypeRegistry::Method<AnimatorZombie>("AnimationgAttack", &AnimatorZombie::AnimationgAttack);
    TypeRegistry::Method<AnimatorZombie>("MoveAnimation", &AnimatorZombie::MoveAnimation);
    TypeRegistry::Register<DestroyEnemyPrefab2>("DestroyEnemyPrefab2");
    TypeRegistry::Method<DestroyEnemyPrefab2>("DestroingObjectAfterAnimationDead",
                                              &DestroyEnemyPrefab2::DestroingObjectAfterAnimationDead);
    TypeRegistry::Register<ClickOnEnemy2>("ClickOnEnemy2");
    TypeRegistry::Register<Enemy2>("Enemy2");
    TypeRegistry::Register<Autocklicker2>("Autocklicker2");
    TypeRegistry::Register<SpawnEnemy2>("SpawnEnemy2");
    // SpawnEnemy2::StartTimer hands this exact string to InvokeRepeating, so both have to change
    // together. The bound method is a coroutine that can pause partway through a spawn.
    TypeRegistry::Method<SpawnEnemy2>("SpawnerPrefabs", &SpawnEnemy2::SpawnerPrefabs);
    TypeRegistry::Method<SpawnEnemy2>("StarterSpawnPrefabs", &SpawnEnemy2::StarterSpawnPrefabs);
    // Cancels only once the level-end flag is set, while StopSpawner below cancels
    // unconditionally; the two names are not interchangeable.
    TypeRegistry::Method<SpawnEnemy2>("StopSpawn", &SpawnEnemy2::StopSpawn);
    TypeRegistry::Method<SpawnEnemy2>("StopSpawner", &SpawnEnemy2::StopSpawner);

    // The earlier enemy set.
    TypeRegistry::Register<SpawnEnemy>("SpawnEnemy");
    // SpawnEnemy::StartTimer repeats this name; the step behind it is empty, so a tick changes
    // nothing.
    TypeRegistry::Method<SpawnEnemy>("SpawnerPrefabs", &SpawnEnemy::SpawnerPrefabs);
    TypeRegistry::Register<MovePrefabsEnemy>("MovePrefabsEnemy");
    TypeRegistry::Method<MovePrefabsEnemy>("MovedPrefabs", &MovePrefabsEnemy::MovedPrefabs);
    TypeRegistry::Register<DestroyEnemyPrefab>("DestroyEnemyPrefab");
    TypeRegistry::Register<HealthEnemy>("HealthEnemy");
    TypeRegistry::Register<ClickOnEnemy>("ClickOnEnemy");
    TypeRegistry::Method<ClickOnEnemy>("Damaging", &ClickOnEnemy::Damaging);
    TypeRegistry::Register<Enemy>("Enemy");
    TypeRegistry::Method<Enemy>("Damaging", &Enemy::Damaging);
    TypeRegistry::Register<Autocklicker>("Autocklicker");
    TypeRegistry::Register<ExplosionOnZombie>("ExplosionOnZombie");
    TypeRegistry::Method<ExplosionOnZombie>("SpawningExplosionOnZombie",
                                            &ExplosionOnZombie::SpawningExplosionOnZombie);
    TypeRegistry::Register<DestroyExplosion>("DestroyExplosion");
    TypeRegistry::Method<DestroyExplosion>("DestroyingPrefab", &DestroyExplosion::DestroyingPrefab);
    // Belongs with the earlier set: the health it lowers is a HealthEnemy.
    TypeRegistry::Register<TestHumanAnimation>("TestHumanAnimation");
    TypeRegistry::Method<TestHumanAnimation>("Damaging", &TestHumanAnimation::Damaging);
}

}  // namespace game
