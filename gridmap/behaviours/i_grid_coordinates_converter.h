#pragma once
#include "engine/core/math.h"
#include "gridmap/model/grid_coordinates.h"

namespace GridMap::Behaviours {

class IGridCoordinatesConverter {
  public:
    virtual ~IGridCoordinatesConverter() = default;
    // The cell whose centre is nearest; it may lie outside the board.
    virtual GridMap::Model::GridCoordinates ConvertToGridCoordinates(
        engine::Vec2 worldPointPosition) const = 0;
    // The world centre of a cell.
    virtual engine::Vec2 ConvertToWorldCoordinates(GridMap::Model::GridCoordinates gridCoordinates) const = 0;
};

}  // namespace GridMap::Behaviours
