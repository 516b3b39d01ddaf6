#pragma once
// The shape of a piece, as authored in the scene.
#include <span>
#include <utility>
#include <vector>

#include "gridmap/model/i_grid_content.h"

namespace GridMap::Model {

class GridContent final : public IGridContent {
  public:
    GridContent() = default;
    explicit GridContent(std::vector<GridCoordinates> shape) : _shape(std::move(shape)) {}

    std::span<const GridCoordinates> Shape() const override { return _shape; }

    // The authored field, so that the component holding this shape can list it for scene loading.
    std::vector<GridCoordinates>& ShapeField() { return _shape; }

  private:
    std::vector<GridCoordinates> _shape;
};

}  // namespace GridMap::Model
