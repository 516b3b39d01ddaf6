/*
 * Lowers the scene's shared health by a fixed amount, from a direct click or through Damaging,
 * which Enemy calls for others. Both do nothing when no health component was found at start.
 */
#include "game/combat/click_on_enemy.h"

#include "engine/core/scene.h"
#include "engine/system/log.h"

namespace game {

void ClickOnEnemy::Start() {
    _healthEnemy = gameObject().scene().FindFirst<HealthEnemy>();
}

void ClickOnEnemy::Damaging() {
    if (HealthEnemy* health = _healthEnemy.get()) health->_hpEnemy -= static_cast<float>(_damageOnEnemy);
}

void ClickOnEnemy::OnPointerClick(const engine::PointerEvent&) {
    HealthEnemy* health = _healthEnemy.get();
    if (!health) return;
    health->_hpEnemy -= static_cast<float>(_damageOnEnemy);
    engine::Log::Info("Health " + gameObject().name() + " : " + HealthEnemy::Text(health->_hpEnemy));
}

}  // namespace game
