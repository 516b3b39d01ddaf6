#pragma once
// A click on it damages the first of the earlier spawner's zombies, if there is one.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/combat/spawn_enemy.h"

namespace game {

class Autocklicker : public engine::Component {
  public:
    void OnPointerClick(const engine::PointerEvent&) override;

    void Fields(engine::FieldVisitor& v) override { v.Field("_spawnEnemy", _spawnEnemy); }

    engine::Ref<SpawnEnemy> _spawnEnemy;
};

}  // namespace game
