#pragma once
// The zombie's death bookkeeping: takes it out of play once it is dead or past the left border, drops
// its gold, counts the kill and raises the level-end flag when the kill reaches the level goal. A zombie
// that walked past the border alive is destroyed once it has reached the end of its walk off the screen.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/time/routine.h"
#include "game/combat/enemy_kill_counter.h"
#include "game/combat/mobs_collision.h"
#include "game/combat/next_level_flag.h"
#include "game/economy/gold_spawn_gold_prefab.h"
#include "game/model/gem_amount.h"

namespace game {

class DestroyEnemyPrefab2 : public engine::Component {
  public:
    void Start() override;
    // The out-of-play check.
    void Update() override;

    // The kill: gold, count, level end. The death routine calls it once.
    void postDestroy();
    // For an animation event at the end of the death clip.
    void DestroingObjectAfterAnimationDead();
    // The gold batches of one kill, one every 0.01 s of game time: each frame makes the batches whose
    // slots have passed, so a kill pays the same at any frame rate.
    engine::Routine GoldSpawner();
    // Makes the batches of this kill not made yet, the last one included; the death routine calls it
    // before the zombie goes, so a slot that falls on the very end is not lost.
    void FinishGold();
    // The batches a kill drops at this damage total: one per hundred damage begun, at most a hundred,
    // and one more.
    static int32_t BatchesOfKill(float damageTotal);
    // The gems this zombie's kill pays once every piece is picked up, at this damage total.
    GemAmount KillGems(float damageTotal) const;

    void Fields(engine::FieldVisitor& v) override {
        v.Field("_borderPosX", _borderPosX);
        v.Field("_enemy", _enemy);
        v.Field("levelNumber", levelNumber);
        v.Field("_enemyKillCounter", _enemyKillCounter);
        v.Field("_nextLevelFlag", _nextLevelFlag);
        v.Field("_spawnGoldPrefab", _spawnGoldPrefab);
    }

    float _borderPosX = -10;
    engine::ObjectRef _enemy;
    // The level the zombie was spawned in; only kills in that same level count.
    int32_t levelNumber = 0;
    engine::Ref<EnemyKillCounter> _enemyKillCounter;
    engine::Ref<NextLevelFlag> _nextLevelFlag;
    engine::Ref<SpawnGoldPrefab> _spawnGoldPrefab;

  private:
    bool WalkedOutOfSight() const;
    bool MoreGoldBatches() const;
    void SpawnBatch();

    engine::Ref<engine::BoxCollider2D> _collider;
    engine::Ref<engine::SpriteRenderer> _sprite;
    engine::Ref<MobsCollision> _health;
    bool _outOfPlay = false;
    // The gold of the kill: the timed batches made so far, when the first slot began, and whether the
    // last batch is out.
    int _goldBatches = 0;
    double _goldStart = 0;
    bool _goldStarted = false;
    bool _goldDone = false;
};

}  // namespace game
