/*
 * Removes a zombie from the scene and from the spawner's list once it passes the border or a
 * health value runs out. A press only lowers the zombie's own health; the removal itself is left
 * to Update.
 */
#include "game/combat/destroy_enemy_prefab.h"

#include <algorithm>

#include "engine/core/scene.h"
#include "engine/system/log.h"
#include "game/combat/mobs_collision.h"
#include "game/state/game_state.h"

namespace game {

void DestroyEnemyPrefab::Start() {
    engine::Scene& scene = gameObject().scene();
    _spawnEnemy = scene.FindFirst<SpawnEnemy>();
    _healthEnemy = scene.FindFirst<HealthEnemy>();
}

void DestroyEnemyPrefab::OnPointerDown(const engine::PointerEvent&) {
    if (MobsCollision* health = GetComponent<MobsCollision>()) health->HP -= shared::TuchDamageCharacter::DPS;
}

void DestroyEnemyPrefab::Update() {
    if (_gone) return;
    engine::GameObject& self = gameObject();
    const MobsCollision* own = GetComponent<MobsCollision>();
    const HealthEnemy* shared = _healthEnemy.get();
    // A missing health component counts as alive. The shared health reaching zero takes out every
    // zombie carrying this component, whatever its own health.
    const bool out =
        self.position().x < _borderPosX || (own && own->HP <= 0) || (shared && shared->_hpEnemy <= 0);
    if (!out) return;
    _gone = true;  // taken away at the end of this frame
    engine::Log::Info("Destroy object");
    self.scene().Destroy(self.ref());
    if (SpawnEnemy* spawner = _spawnEnemy.get()) {
        auto& list = spawner->EnemyOnScene();
        if (auto it = std::find(list.begin(), list.end(), _enemy); it != list.end()) list.erase(it);
    }
}

}  // namespace game
