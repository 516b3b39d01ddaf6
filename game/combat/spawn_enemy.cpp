/*
 * Draws one whole-number period when play starts and repeats the empty spawn step at it.
 */
#include "game/combat/spawn_enemy.h"

#include "engine/input/input.h"
#include "engine/system/log.h"
#include "engine/system/random.h"

namespace game {

void SpawnEnemy::Start() {
    engine::Log::Info("Start spawn");
    StartTimer();
}

void SpawnEnemy::StartTimer() {
    _period = engine::Random::Range(_fromTime, _beforeTime);
    // The period is fixed at this point, so a later change to the bounds takes effect only with
    // the next StartTimer.
    InvokeRepeating("SpawnerPrefabs", _startDelay, static_cast<float>(_period));
}

void SpawnEnemy::ControllerSpawn() {
    if (input().GetMouseButtonDown(0)) {
        engine::Log::Info("Start spawn");
        StartTimer();
    }
    if (input().GetMouseButtonDown(1)) {
        engine::Log::Info("Stop spawn");
        CancelInvoke();
    }
}

}  // namespace game
