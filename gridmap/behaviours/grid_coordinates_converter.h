#pragma once
// World <-> grid for one board. The left-top point is read at every call, so moving the board's
// container moves the board with it.
#include <cstdint>

#include "engine/core/ref.h"
#include "gridmap/behaviours/i_grid_coordinates_converter.h"

namespace GridMap::Behaviours {

class GridCoordinatesConverter final : public IGridCoordinatesConverter {
  public:
    GridCoordinatesConverter(engine::ObjectRef leftTopPoint, float cellSize)
        : _leftTopPoint(leftTopPoint), _cellSize(cellSize) {}

    GridMap::Model::GridCoordinates ConvertToGridCoordinates(engine::Vec2 worldPointPosition) const override;
    engine::Vec2 ConvertToWorldCoordinates(GridMap::Model::GridCoordinates gridCoordinates) const override;

    // Nearest integer, exact halves to the even one; values beyond the int range saturate.
    static std::int32_t RoundToEven(float value);

  private:
    engine::Vec2 LeftTop() const;

    // Grid x grows with world x; grid y grows downwards, against world y.
    const GridMap::Model::GridCoordinates _gridAxisDirection{1, -1};
    engine::ObjectRef _leftTopPoint;
    float _cellSize;
};

}  // namespace GridMap::Behaviours
