#pragma once
// Something that can stand on a grid: a set of cell offsets from its anchor cell.
#include <span>

#include "gridmap/model/grid_coordinates.h"

namespace GridMap::Model {

class IGridContent {
  public:
    virtual ~IGridContent() = default;
    // Offsets from the anchor; they may be negative, repeat, or leave out (0, 0).
    virtual std::span<const GridCoordinates> Shape() const = 0;
};

}  // namespace GridMap::Model
