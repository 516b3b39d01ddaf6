#pragma once
// The spawner's process-wide fields; the spawner component grows around them.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace game {

class SpawnEnemy2 : public engine::Component {
  public:
    // The zombies in play, oldest first. Entries may refer to zombies already destroyed: readers skip them.
    static inline std::vector<engine::ObjectRef> EnemyOnScene;
    // A character stands on the field, so spawning may begin.
    static inline bool isStartSpawn = false;
};

}  // namespace game
