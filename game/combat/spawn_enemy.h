#pragma once
// The earlier spawner. It keeps a timer going whose spawn step makes nothing; its list of zombies in
// play stays as others fill it.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/combat/enemy.h"

namespace game {

class SpawnEnemy : public engine::Component {
  public:
    void Start() override;

    // The timer's step; it makes nothing.
    void SpawnerPrefabs() {}

    std::vector<engine::Ref<Enemy>>& EnemyOnScene() { return _enemyOnScene; }
    // Seconds between two timer calls, drawn once when the timer starts.
    int32_t Period() const { return _period; }

    void Fields(engine::FieldVisitor& v) override {
        v.Field("_enemyPrefabs", _enemyPrefabs);
        v.Field("_startDelay", _startDelay);
        v.Field("_fromTime", _fromTime);
        v.Field("_beforeTime", _beforeTime);
        v.Field("_spawnRangeY", _spawnRangeY);
        v.Field("_spawnPosX", _spawnPosX);
    }

    std::vector<engine::Ref<Enemy>> _enemyPrefabs;
    float _startDelay = 0;
    int32_t _fromTime = 1;
    int32_t _beforeTime = 1;
    float _spawnRangeY = 0;
    float _spawnPosX = 0;

  private:
    void StartTimer();
    // Start and stop by the pointer's buttons; nothing calls it.
    void ControllerSpawn();

    std::vector<engine::Ref<Enemy>> _enemyOnScene;
    int32_t _period = 0;
};

}  // namespace game
