#include "game/combat/spawn_enemy2.h"

#include "engine/core/scene.h"
#include "engine/system/log.h"
#include "engine/system/random.h"
#include "game/combat/animator_zombie.h"
#include "game/combat/destroy_enemy_prefab2.h"
#include "game/combat/move_prefabs2.h"
#include "game/combat/save_file_check.h"
#include "game/economy/gold_spawn_gold_prefab.h"
#include "game/state/game_state.h"

namespace game {

namespace {
constexpr float kNoRiseSpawnX = 10;
constexpr double kRisePauseMs = 500;
}  // namespace

void SpawnEnemy2::Start() {
    if (!SaveFileExists(scene())) StartTimer(_fromTime, _beforeTime);
    _startDelay = _fromTime;
}

void SpawnEnemy2::StarterSpawnPrefabs() {
    if (!_levels) {
        engine::Log::Error("SpawnEnemy2: no level cycle to take the spawn interval from");
        return;
    }
    const std::array<float, 2> bounds = _levels->GetTimeSpawn();
    StartTimer(bounds[0], bounds[1]);
}

void SpawnEnemy2::StartTimer(float from, float before) {
    const float interval = engine::Random::Range(from, before);
    InvokeRepeating("SpawnerPrefabs", _startDelay, interval);
}

void SpawnEnemy2::StopSpawn() {
    if (_nextLevelFlag && _nextLevelFlag->IsLevelEnd()) CancelInvoke();
}

void SpawnEnemy2::StopSpawner() {
    CancelInvoke();
}

engine::Routine SpawnEnemy2::SpawnerPrefabs() {
    if (!shared::LoadScreen::isStartSpawn || !isStartSpawn || !_levels) co_return;
    engine::Scene& scene = gameObject().scene();
    const engine::ObjectRef prefab = _levels->GetPrefab();
    const engine::ObjectRef zombie = scene.Instantiate(prefab);  // its health is fixed while it wakes
    if (!zombie) co_return;

    if (auto* gold = zombie->GetComponent<SpawnGoldPrefab>()) gold->_wallet = _wallet;
    EnemyOnScene.push_back(zombie);
    if (auto* bookkeeping = zombie->GetComponent<DestroyEnemyPrefab2>())
        bookkeeping->levelNumber = shared::UiTextLevel::_staticLevelNumber;

    AnimatorZombie* animator = zombie->GetComponent<AnimatorZombie>();
    if (!animator) co_return;
    const engine::Ref<MovePrefabs2> move = zombie->GetComponent<MovePrefabs2>();
    const float y = engine::Random::Range(_rangePosY.x, _rangePosY.y);
    if (animator->SpawnAnimation() && !_spawnPointsX.empty()) {
        const int32_t k = engine::Random::Range(0, static_cast<int32_t>(_spawnPointsX.size()));
        zombie->SetPosition({static_cast<float>(_spawnPointsX[static_cast<size_t>(k)]), y, 0});
        if (move) move->_IsWalk = false;
        // The zombie rises out of the ground. This wait outlives the spawner if need be: touch only
        // the zombie afterwards, and only if it is still there.
        co_await engine::WaitRealMs{kRisePauseMs};
    } else {
        if (animator->SpawnAnimation())
            engine::Log::Warning("SpawnEnemy2: no spawn points; rising at x = 10");
        zombie->SetPosition({kNoRiseSpawnX, y, 0});
    }
    if (MovePrefabs2* walker = move.get()) walker->_IsWalk = true;
}

}  // namespace game
