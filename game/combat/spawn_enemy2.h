#pragma once
// The scene's spawner: once play has started it copies a zombie of the active level set on a repeating
// timer, wires it to the wallet and to the running level, places it and lets it rise and walk.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/time/routine.h"
#include "game/combat/levels.h"
#include "game/combat/next_level_flag.h"
#include "game/economy/wallet.h"
#include "game/state/game_state.h"

namespace game {

class SpawnEnemy2 : public engine::Component, public shared::SpawnEnemy2 {
  public:
    // A new game starts spawning at once; a restored one waits for the level replay to schedule it.
    void Start() override;

    // Schedules the spawns of a new level with an interval drawn from the active set's bounds; a boss
    // level's first zombie is one of its bosses, the later ones are drawn from the whole set.
    void StarterSpawnPrefabs();
    // The restored level's spawns begin anew, as play starts; a restored boss level (also one saved
    // after its boss fell) opens with its boss, as any boss level does, so the player comes back to a
    // boss fight.
    void StartRestoredLevel();
    // Cancels the timer once the level goal is reached.
    void StopSpawn();
    void StopSpawner();
    // One spawn; the timer calls it by name.
    engine::Routine SpawnerPrefabs();

    void Fields(engine::FieldVisitor& v) override {
        v.Field("_levels", _levels);
        v.Field("_startDelay", _startDelay);
        v.Field("_fromTime", _fromTime);
        v.Field("_beforeTime", _beforeTime);
        v.Field("_spawnPointsX", _spawnPointsX);
        v.Field("_rangePosY", _rangePosY);
        v.Field("_nextLevelFlag", _nextLevelFlag);
        v.Field("_wallet", _wallet);
    }

    engine::Ref<Levels> _levels;
    float _startDelay = 0;
    float _fromTime = 1;
    float _beforeTime = 1;
    std::vector<int32_t> _spawnPointsX;
    engine::Vec2 _rangePosY;
    engine::Ref<NextLevelFlag> _nextLevelFlag;
    engine::Ref<Wallet> _wallet;

  private:
    void StartTimer(float from, float before);

    // The next zombie that comes once play is on is one of the boss level's bosses.
    bool _bossDue = false;
};

}  // namespace game
