#include "game/combat/destroy_enemy_prefab2.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/time/world.h"
#include "game/combat/enemy_kill_counter.h"
#include "game/combat/mobs_collision.h"
#include "game/combat/move_prefabs2.h"
#include "game/combat/next_level_flag.h"
#include "game/combat/sibling.h"
#include "game/combat/spawn_enemy2.h"
#include "game/economy/gold.h"
#include "game/economy/gold_spawn_gold_prefab.h"
#include "game/state/game_state.h"

namespace game {

namespace {
constexpr int kMaxBatches = 100;
constexpr float kDamagePerBatch = 100;
constexpr double kBatchSlot = 0.01;  // game seconds between two batches
constexpr int32_t kBehindOrder = 1;
constexpr float kArrived = 0.01f;  // world units from the end of its walk
}  // namespace

void DestroyEnemyPrefab2::Start() {
    engine::Scene& scene = gameObject().scene();
    _enemyKillCounter = scene.FindFirst<EnemyKillCounter>();
    _nextLevelFlag = scene.FindFirst<NextLevelFlag>();
    _spawnGoldPrefab = GetComponent<SpawnGoldPrefab>();
    _collider = GetComponent<engine::BoxCollider2D>();
    _sprite = GetComponent<engine::SpriteRenderer>();
}

void DestroyEnemyPrefab2::Update() {
    const MobsCollision* health = Sibling(*this, _health);
    const bool dead = health && health->HP <= 0;
    const bool past = gameObject().position().x < _borderPosX;
    if (!_outOfPlay) {  // done once; nothing brings a zombie back into play
        if (!dead && !past) return;
        _outOfPlay = true;
        if (engine::SpriteRenderer* sprite = _sprite.get()) sprite->sortingOrder = kBehindOrder;
        if (engine::BoxCollider2D* collider = _collider.get()) collider->SetEnabled(false);
        std::erase(SpawnEnemy2::EnemyOnScene, _enemy);
    }
    // A dead zombie goes with its death routine. One that walked past the border alive is never killed,
    // so in a game left running for days such zombies would pile up off screen: it goes once its walk
    // has ended out of sight.
    if (!dead && past && WalkedOutOfSight()) gameObject().scene().Destroy(gameObject().ref());
}

bool DestroyEnemyPrefab2::WalkedOutOfSight() const {
    const engine::GameObject& zombie = gameObject();
    const engine::Vec3 here = zombie.position();
    if (const auto* move = GetComponent<MovePrefabs2>(); move && std::abs(here.x - move->_movePos.x) > kArrived)
        return false;
    const engine::Camera* camera = engine::Camera::main(scene());
    if (!camera) return true;
    // The whole drawn size on every side of the position: out of sight whatever the pivot.
    engine::Vec2 reach{1, 1};
    if (const engine::SpriteRenderer* sprite = _sprite.get()) reach = sprite->DrawnSize();
    const engine::Vec2 low = camera->WorldToScreenPoint({here.x - reach.x, here.y - reach.y, 0});
    const engine::Vec2 high = camera->WorldToScreenPoint({here.x + reach.x, here.y + reach.y, 0});
    const engine::Vec2 screen = world().ScreenSize();
    return high.x < 0 || low.x > screen.x || low.y < 0 || high.y > screen.y;
}

void DestroyEnemyPrefab2::postDestroy() {
    StartRoutine(GoldSpawner());
    EnemyKillCounter* counter = _enemyKillCounter.get();
    if (!counter || levelNumber != shared::UiTextLevel::_staticLevelNumber) return;
    counter->_enemyKilled += 1;
    NextLevelFlag* flag = _nextLevelFlag.get();
    // Equality: kills past the goal do not raise the flag again.
    if (flag && counter->_enemyKilled == flag->EndLevel()) flag->SetIsLevelEnd(true);
}

void DestroyEnemyPrefab2::DestroingObjectAfterAnimationDead() {
    gameObject().scene().Destroy(gameObject().ref());
}

bool DestroyEnemyPrefab2::MoreGoldBatches() const {
    return static_cast<float>(_goldBatches) < shared::Player::allCharactersDP / kDamagePerBatch &&
           _goldBatches < kMaxBatches;
}

int32_t DestroyEnemyPrefab2::BatchesOfKill(float damageTotal) {
    int32_t timed = 0;  // as MoreGoldBatches counts them
    while (timed < kMaxBatches && static_cast<float>(timed) < damageTotal / kDamagePerBatch) ++timed;
    return timed + 1;  // FinishGold's last batch
}

GemAmount DestroyEnemyPrefab2::KillGems(float damageTotal) const {
    const SpawnGoldPrefab* gold = _spawnGoldPrefab.get();
    if (!gold) gold = GetComponent<SpawnGoldPrefab>();
    if (!gold) return {};
    GemAmount gems = Gold::Payout(damageTotal);
    GemMultiply(gems, static_cast<uint32_t>(BatchesOfKill(damageTotal) * gold->PiecesPerBatch()));
    GemTrimTop(gems);
    return gems;
}

void DestroyEnemyPrefab2::SpawnBatch() {
    if (SpawnGoldPrefab* gold = _spawnGoldPrefab.get()) gold->SpawningGold();
}

engine::Routine DestroyEnemyPrefab2::GoldSpawner() {
    _goldStarted = true;
    _goldStart = time().time();
    while (!_goldDone && MoreGoldBatches()) {
        co_await engine::NextFrame{};
        const double elapsed = time().time() - _goldStart;
        // The same tolerance as the scheduler's, so the slot at 1 s is due with the death routine's wake.
        while (!_goldDone && MoreGoldBatches() &&
               static_cast<double>(_goldBatches + 1) * kBatchSlot <= elapsed + 1e-9) {
            SpawnBatch();
            ++_goldBatches;
        }
    }
    FinishGold();
}

void DestroyEnemyPrefab2::FinishGold() {
    if (!_goldStarted || _goldDone) return;
    for (; MoreGoldBatches(); ++_goldBatches) SpawnBatch();
    SpawnBatch();
    _goldDone = true;
}

}  // namespace game
