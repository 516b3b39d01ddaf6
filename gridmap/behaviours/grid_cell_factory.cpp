/*
 * Works in two passes: the first instantiates a copy of the template for each model cell, the
 * second gives each copy its cell and its place. The order of the list is what joins them, running
 * down each column in turn. The left-top point has to be in position before Create is called,
 * since all places are measured from it.
 */
#include "gridmap/behaviours/grid_cell_factory.h"

#include <cstddef>

#include "engine/core/scene.h"
#include "gridmap/extensions/transform_extensions.h"

namespace GridMap::Behaviours {

std::vector<engine::Ref<CellBehaviour>> GridCellFactory::Create() {
    std::vector<engine::Ref<CellBehaviour>> cells = InstantiateCells();
    InitCells(cells);
    return cells;
}

std::vector<engine::Ref<CellBehaviour>> GridCellFactory::InstantiateCells() {
    std::vector<engine::Ref<CellBehaviour>> cells;
    CellBehaviour* prefab = _cellPrefab.get();
    engine::Scene* scene = _cellPrefab.scene();
    if (!prefab || !scene) return cells;
    const int count = _grid->Width() * _grid->Height();
    cells.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const engine::ObjectRef copy = scene->Instantiate(prefab->object(), {}, _container);
        // A copy without the component is left out, so the list can be shorter than count;
        // InitCells stops where it ends.
        if (CellBehaviour* cell = copy ? copy->GetComponent<CellBehaviour>() : nullptr)
            cells.emplace_back(cell);
    }
    return cells;
}

void GridCellFactory::InitCells(const std::vector<engine::Ref<CellBehaviour>>& cells) {
    const CellBehaviour* prefab = _cellPrefab.get();
    const engine::GameObject* leftTop = _leftTopPoint.get();
    if (!prefab || !leftTop) return;
    const engine::Vec2 origin = Extentions::TransformExtensions::GetPosition2D(*leftTop);
    const float side = prefab->SideSize();
    const int height = _grid->Height();
    for (int x = 0; x < _grid->Width(); ++x) {
        for (int y = 0; y < height; ++y) {
            // On a board 4 cells high, cell (2, 1) is entry 2 * 4 + 1 = 9.
            const auto index =
                static_cast<std::size_t>(x) * static_cast<std::size_t>(height) + static_cast<std::size_t>(y);
            if (index >= cells.size()) return;
            // Shares ownership with the grid but does not keep it alive.
            std::shared_ptr<GridMap::Model::Cell> cell(_grid, &_grid->Item(x, y));
            // Rows go downwards, so y is subtracted: from an origin of (-3, 3) with side 2, cell
            // (2, 1) lands at (1, 1).
            if (CellBehaviour* view = cells[index].get())
                view->Init(
                    cell, {origin.x + side * static_cast<float>(x), origin.y - side * static_cast<float>(y)});
        }
    }
}

}  // namespace GridMap::Behaviours
