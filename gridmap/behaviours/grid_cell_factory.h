#pragma once
// Makes one cell view per model cell, as children of the container, one side apart from the left-top
// point.
#include <memory>
#include <vector>

#include "engine/core/ref.h"
#include "gridmap/behaviours/cell_behaviour.h"
#include "gridmap/behaviours/i_grid_cell_factory.h"
#include "gridmap/model/i_grid.h"

namespace GridMap::Behaviours {

class GridCellFactory final : public IGridCellFactory {
  public:
    GridCellFactory(std::shared_ptr<GridMap::Model::IGrid> grid, engine::ObjectRef leftTopPoint,
                    engine::Ref<CellBehaviour> cellPrefab, engine::ObjectRef container)
        : _grid(std::move(grid)),
          _leftTopPoint(leftTopPoint),
          _cellPrefab(cellPrefab),
          _container(container) {}

    std::vector<engine::Ref<CellBehaviour>> Create() override;

  private:
    std::vector<engine::Ref<CellBehaviour>> InstantiateCells();
    void InitCells(const std::vector<engine::Ref<CellBehaviour>>& cells);

    std::shared_ptr<GridMap::Model::IGrid> _grid;
    engine::ObjectRef _leftTopPoint;
    engine::Ref<CellBehaviour> _cellPrefab;
    engine::ObjectRef _container;
};

}  // namespace GridMap::Behaviours
