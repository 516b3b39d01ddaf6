#pragma once
// On a scenery sprite that stands still (the sky, the boss veil, the loading picture): on a view wider
// than the sprite it is drawn as wide as the view (stretched sideways, its height kept), so no edge of
// it shows at 21:9; on a view it covers it keeps its own size.
#include "engine/core/component.h"

namespace game {

class CoverViewWidth : public engine::Component {
  public:
    void LateUpdate() override;
};

}  // namespace game
