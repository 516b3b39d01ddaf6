#pragma once
// The board on screen: lays out one cell view per model cell centred on the container, snaps contents
// placed through it to their anchor cell, frees their cells when they are destroyed and passes on clicks
// on cells.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "gridmap/behaviours/cell_behaviour.h"
#include "gridmap/behaviours/i_grid_behaviour.h"
#include "gridmap/behaviours/i_grid_cell_factory.h"
#include "gridmap/behaviours/i_grid_coordinates_converter.h"
#include "gridmap/model/i_grid.h"

namespace GridMap::Behaviours {

class GridBehaviour final : public engine::Component, public IGridBehaviour {
  public:
    static constexpr float PivotCoordinateProportion = 0.5f;
    static constexpr int SizeMeasuresFromZeroBonus = 1;
    static constexpr int MaxCells = 4096;  // cells of one board, each an object of the scene

    GridBehaviour() = default;
    // A copy takes the scene settings only; it builds its own board when it is first activated.
    GridBehaviour(const GridBehaviour& other);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Fields(engine::FieldVisitor& v) override;

    CellEvent& CellClicked() override { return _cellClicked; }
    bool TryLocate(IGridContentBehaviour& gridContent) override;
    bool TryLocate(IGridContentBehaviour& gridContent, const GridMap::Model::Cell& cell) override;

    // For inspection: the model and the cell views, column by column.
    const GridMap::Model::IGrid* Grid() const { return _grid.get(); }
    const std::vector<engine::Ref<CellBehaviour>>& Cells() const { return _cells; }
    // How many contents the board watches for destruction.
    size_t WatchedContentCount() const { return _contents.size(); }

  private:
    struct WatchedContent {
        engine::Ref<IGridContentBehaviour> content;
        // Compared by address only, to free the cells of a content that died while the board slept.
        const GridMap::Model::IGridContent* model;
    };

    void Build();
    void InitLeftTopPoint(int gridWidth, int gridHeight, float sideSize);
    void SubscribeOnCells();
    void UnsubscribeFromCells();
    void ForgetDeadContents();
    void AddContent(IGridContentBehaviour& gridContent, GridMap::Model::GridCoordinates gridCoordinates);
    void OnContentDestroyed(IGridContentBehaviour& gridContent);
    void OnCellClicked(const GridMap::Model::Cell& cell);

    int _gridWidth = 4;
    int _gridHeight = 4;
    engine::Ref<CellBehaviour> _cellPrefab;
    engine::ObjectRef _container;
    engine::ObjectRef _leftTopPoint;
    std::shared_ptr<GridMap::Model::IGrid> _grid;
    std::vector<WatchedContent> _contents;
    std::vector<engine::Ref<CellBehaviour>> _cells;
    std::unique_ptr<IGridCellFactory> _gridCellFactory;
    std::unique_ptr<IGridCoordinatesConverter> _gridCoordinatesConverter;
    CellEvent _cellClicked;
};

}  // namespace GridMap::Behaviours
