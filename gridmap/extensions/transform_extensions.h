#pragma once
// The board works in the plane: world positions reduced to (x, y).
#include "engine/core/game_object.h"
#include "engine/core/math.h"

namespace Extentions {

class TransformExtensions {
  public:
    static engine::Vec2 GetPosition2D(const engine::GameObject& transform) {
        return transform.position().xy();
    }
};

}  // namespace Extentions
