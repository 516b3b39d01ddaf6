#pragma once
#include "gridmap/behaviours/i_grid_content_behaviour.h"

namespace GridMap::Behaviours {

class IGridContentPicker {
  public:
    virtual ~IGridContentPicker() = default;
    // The one picked content, or null.
    virtual IGridContentBehaviour* PickedContent() const = 0;
};

}  // namespace GridMap::Behaviours
