#pragma once
// The scenery's process-wide flag; the scrolling background grows around it.
#include "engine/core/component.h"

namespace game {

class RepeatBackground : public engine::Component {
  public:
    // The scenery is moving.
    static inline bool isMove = true;
};

}  // namespace game
