#include "game/combat/click_on_enemy2.h"

#include "engine/core/scene.h"
#include "game/combat/mobs_collision.h"
#include "game/state/game_state.h"

namespace game {

void ClickOnEnemy2::FixedUpdate() {
    if (_damageOnEnemy != shared::TuchDamageCharacter::DPS) _damageOnEnemy = shared::TuchDamageCharacter::DPS;
}

void ClickOnEnemy2::OnPointerDown(const engine::PointerEvent&) {
    // A zombie already down takes no more taps, even in the frame before its collider goes off.
    const MobsCollision* health = GetComponent<MobsCollision>();
    if (health && health->HP <= 0) return;
    _IsShoot = true;
    Damaging();
    _IsShoot = false;
}

void ClickOnEnemy2::Damaging() {
    if (MobsCollision* health = GetComponent<MobsCollision>()) {
        health->HP -= _damageOnEnemy;
        health->SetHP(_damageOnEnemy);
    }
    shared::TuchDamageCharacter::isShot = true;
}

}  // namespace game
