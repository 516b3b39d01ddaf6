/*
 * Forwards damage to the linked click component; without one the call does nothing.
 */
#include "game/combat/enemy.h"

#include "game/combat/click_on_enemy.h"

namespace game {

void Enemy::Damaging() {
    if (ClickOnEnemy* click = _clickOnEnemy.get()) click->Damaging();
}

void Enemy::Fields(engine::FieldVisitor& v) {
    v.Field("_clickOnEnemy", _clickOnEnemy);
}

}  // namespace game
