#include "game/combat/register_combat.h"

#include "engine/core/type_registry.h"
#include "game/combat/animator_zombie.h"
#include "game/combat/autocklicker2.h"
#include "game/combat/click_on_enemy2.h"
#include "game/combat/destroy_enemy_prefab2.h"
#include "game/combat/enemy2.h"
#include "game/combat/enemy_kill_counter.h"
#include "game/combat/levels.h"
#include "game/combat/mobs_collision.h"
#include "game/combat/move_prefabs2.h"
#include "game/combat/next_level_flag.h"
#include "game/combat/spawn_enemy2.h"

namespace game {

void RegisterCombatTypes() {
    using engine::TypeRegistry;
    TypeRegistry::Register<Levels>("Levels");
    TypeRegistry::Register<NextLevelFlag>("NextLevelFlag");
    TypeRegistry::Register<EnemyKillCounter>("EnemyKillCounter");
    TypeRegistry::Register<MobsCollision>("MobsCollision");
    TypeRegistry::Register<MovePrefabs2>("MovePrefabs2");
    TypeRegistry::Method<MovePrefabs2>("MovedPrefabs", &MovePrefabs2::MovedPrefabs);
    TypeRegistry::Register<AnimatorZombie>("AnimatorZombie");
    TypeRegistry::Method<AnimatorZombie>("AnimationgAttack", &AnimatorZombie::AnimationgAttack);
    TypeRegistry::Method<AnimatorZombie>("MoveAnimation", &AnimatorZombie::MoveAnimation);
    TypeRegistry::Register<DestroyEnemyPrefab2>("DestroyEnemyPrefab2");
    TypeRegistry::Method<DestroyEnemyPrefab2>("DestroingObjectAfterAnimationDead",
                                              &DestroyEnemyPrefab2::DestroingObjectAfterAnimationDead);
    TypeRegistry::Register<ClickOnEnemy2>("ClickOnEnemy2");
    TypeRegistry::Register<Enemy2>("Enemy2");
    TypeRegistry::Register<Autocklicker2>("Autocklicker2");
    TypeRegistry::Register<SpawnEnemy2>("SpawnEnemy2");
    TypeRegistry::Method<SpawnEnemy2>("SpawnerPrefabs", &SpawnEnemy2::SpawnerPrefabs);
    TypeRegistry::Method<SpawnEnemy2>("StarterSpawnPrefabs", &SpawnEnemy2::StarterSpawnPrefabs);
    TypeRegistry::Method<SpawnEnemy2>("StopSpawn", &SpawnEnemy2::StopSpawn);
    TypeRegistry::Method<SpawnEnemy2>("StopSpawner", &SpawnEnemy2::StopSpawner);
}

}  // namespace game
