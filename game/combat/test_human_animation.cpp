/*
 * Sends damage to the scene's first HealthEnemy, looked up once in Start; both damage paths do
 * nothing when there is none.
 */
#include "game/combat/test_human_animation.h"

#include "engine/core/scene.h"
#include "engine/system/log.h"

namespace game {

void TestHumanAnimation::Start() {
    _healthEnemy = gameObject().scene().FindFirst<HealthEnemy>();
}

void TestHumanAnimation::Damaging() {
    if (HealthEnemy* health = _healthEnemy.get()) health->_hpEnemy -= static_cast<float>(_damageOnHuman);
}

void TestHumanAnimation::OnPointerClick(const engine::PointerEvent&) {
    HealthEnemy* health = _healthEnemy.get();
    if (!health) return;
    // No lower limit applies here: 5 health less 10 damage leaves -5.
    health->_hpEnemy -= static_cast<float>(_damageOnHuman);
    engine::Log::Info("Health Human " + gameObject().name() + " : " + HealthEnemy::Text(health->_hpEnemy));
}

}  // namespace game
