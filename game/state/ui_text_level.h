#pragma once
// The level label's process-wide numbers; the level label component grows around them.
#include <cstdint>

#include "engine/core/component.h"

namespace game {

class UiTextLevel : public engine::Component {
  public:
    // Number of the running level within its chapter, from 1 once play shows it.
    static inline int32_t _staticLevelNumber = 0;
    // Number of the running chapter, from 1.
    static inline int32_t _staticChapter = 1;
};

}  // namespace game
