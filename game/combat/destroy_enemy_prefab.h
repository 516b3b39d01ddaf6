#pragma once
// Takes an earlier zombie off the field past the left border, when its own health is gone or when the
// shared health is; a press on it deals the tap damage to its own health.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/combat/enemy.h"
#include "game/combat/health_enemy.h"
#include "game/combat/spawn_enemy.h"

namespace game {

class DestroyEnemyPrefab : public engine::Component {
  public:
    void Start() override;
    void Update() override;
    void OnPointerDown(const engine::PointerEvent&) override;

    void Fields(engine::FieldVisitor& v) override {
        v.Field("_borderPosX", _borderPosX);
        v.Field("_enemy", _enemy);
    }

    float _borderPosX = -10;
    engine::Ref<Enemy> _enemy;
    // The scene's first of each, found at start.
    engine::Ref<SpawnEnemy> _spawnEnemy;
    engine::Ref<HealthEnemy> _healthEnemy;

  private:
    bool _gone = false;
};

}  // namespace game
