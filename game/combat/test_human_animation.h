#pragma once
// A test component for a character: a click on it lowers the earlier zombies' shared health and logs
// what is left.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/combat/health_enemy.h"

namespace game {

class TestHumanAnimation : public engine::Component {
  public:
    void Start() override;
    void OnPointerClick(const engine::PointerEvent&) override;

    void Damaging();

    void Fields(engine::FieldVisitor& v) override { v.Field("_damageOnHuman", _damageOnHuman); }

    int32_t _damageOnHuman = 0;
    // The scene's first, found at start.
    engine::Ref<HealthEnemy> _healthEnemy;
};

}  // namespace game
