#pragma once
// Part of every zombie template; a click on it does nothing.
#include "engine/core/component.h"

namespace game {

class Autocklicker2 : public engine::Component {
  public:
    void OnPointerClick(const engine::PointerEvent&) override {}
};

}  // namespace game
