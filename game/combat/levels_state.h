#pragma once
// What the spawner needs of the level cycle: the template of the next zombie.
#include "engine/core/ref.h"

namespace game {

class ILevelState {
  public:
    virtual ~ILevelState() = default;
    virtual engine::ObjectRef GetPrefab() = 0;
};

}  // namespace game
