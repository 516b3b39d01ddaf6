#pragma once
// The level goal of ordinary levels and the level-end flag. On a boss level the goal is the boss set's
// kill count instead, so writes to the goal are ignored there.
#include <cstdint>

#include "engine/core/component.h"

namespace game {

class NextLevelFlag : public engine::Component {
  public:
    // The boss set's count on a boss level, else the ordinary goal.
    int32_t EndLevel() const;
    // Stores the ordinary goal; ignored while a boss level runs.
    void SetEndLevel(int32_t value);
    // Grows the ordinary goal on any level.
    void AddEndLevel(int32_t value) { _endLevel += value; }

    bool IsLevelEnd() const { return _isLevelEnd; }
    void SetIsLevelEnd(bool value) { _isLevelEnd = value; }

    void Fields(engine::FieldVisitor& v) override {
        v.Field("_endLevel", _endLevel);
        v.Field("IsLevelEnd", _isLevelEnd);
    }

    int32_t _endLevel = 1;

  private:
    bool _isLevelEnd = false;
};

}  // namespace game
