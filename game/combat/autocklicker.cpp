/*
 * Passes a click on to the front zombie of the spawner's list, whose click component lowers the
 * shared health.
 */
#include "game/combat/autocklicker.h"

#include "engine/system/log.h"

namespace game {

void Autocklicker::OnPointerClick(const engine::PointerEvent&) {
    SpawnEnemy* spawner = _spawnEnemy.get();
    if (!spawner || spawner->EnemyOnScene().empty()) return;
    if (Enemy* first = spawner->EnemyOnScene().front().get()) first->Damaging();
    engine::Log::Info("Урон");
}

}  // namespace game
