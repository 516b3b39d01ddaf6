#include "game/combat/spawn_enemy2.h"

#include <algorithm>

#include "engine/core/scene.h"
#include "engine/core/view_shape.h"
#include "engine/render/camera.h"
#include "engine/system/log.h"
#include "engine/system/random.h"
#include "engine/time/world.h"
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

// Where a zombie that does not rise comes in: kNoRiseSpawnX, and on a view wider than 16:9 as far
// beyond its right edge as that is beyond the 16:9 view's, so it still walks in from off-screen.
float WalkInX(const engine::Scene& scene) {
    const engine::Camera* camera = engine::Camera::main(scene);
    const engine::World* world = scene.world();
    if (!camera || !world) return kNoRiseSpawnX;
    const float ppu = camera->PixelsPerUnit(world->ScreenSize());
    const float beyond_reference = (world->ScreenSize().x - engine::kReferenceViewWidth) / 2 / ppu;
    return kNoRiseSpawnX + std::max(0.0f, beyond_reference);
}
}  // namespace

void SpawnEnemy2::Start() {
    if (!SaveFileExists(scene())) StartTimer(_fromTime, _beforeTime);
    // Set after the new game's timer has started, so that timer uses the scene's own delay and
    // later schedules wait _fromTime seconds.
    _startDelay = _fromTime;
}

void SpawnEnemy2::StarterSpawnPrefabs() {
    if (!_levels) {
        engine::Log::Error("SpawnEnemy2: no level cycle to take the spawn interval from");
        return;
    }
    const std::array<float, 2> bounds = _levels->GetTimeSpawn();
    // A boss level opens with one of its bosses, so its banner and red sky never end on zombies alone.
    _bossDue = Levels::BossLevelNumber > 0;
    StartTimer(bounds[0], bounds[1]);
}

void SpawnEnemy2::StartRestoredLevel() {
    StopSpawner();
    StarterSpawnPrefabs();
}

void SpawnEnemy2::StartTimer(float from, float before) {
    // Drawn once per schedule: the spawns of one schedule are evenly spaced.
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
    engine::ObjectRef prefab = _bossDue ? _levels->GetBossPrefab() : engine::ObjectRef{};
    _bossDue = false;
    if (!prefab) prefab = _levels->GetPrefab();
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
        zombie->SetPosition({WalkInX(scene), y, 0});
    }
    if (MovePrefabs2* walker = move.get()) walker->_IsWalk = true;
}

}  // namespace game
