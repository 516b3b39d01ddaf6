#pragma once
// A click on an earlier zombie lowers the shared health by a fixed amount and logs what is left.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/combat/health_enemy.h"

namespace game {

class ClickOnEnemy : public engine::Component {
  public:
    void Start() override;
    void OnPointerClick(const engine::PointerEvent&) override;

    void Damaging();

    void Fields(engine::FieldVisitor& v) override { v.Field("_damageOnEnemy", _damageOnEnemy); }

    int32_t _damageOnEnemy = 0;
    // The scene's first, found at start.
    engine::Ref<HealthEnemy> _healthEnemy;
};

}  // namespace game
