/*
 * Keeps three things in step: the model that decides which cells are taken, the cell views on
 * screen, and the list of placed contents. Build creates the model, the views and the coordinate
 * converter in Awake. Placing a content asks the model first, and only a success moves the content
 * and puts it on the list; its destruction event later frees the cells. The board listens to
 * events only while enabled, so OnEnable first catches up on contents that died in between.
 */
#include "gridmap/behaviours/grid_behaviour.h"

#include <cstdint>

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/core/game_object.h"
#include "engine/system/log.h"
#include "gridmap/behaviours/grid_cell_factory.h"
#include "gridmap/behaviours/grid_coordinates_converter.h"
#include "gridmap/extensions/event_extensions.h"
#include "gridmap/model/grid.h"

namespace GridMap::Behaviours {

using GridMap::Model::Cell;
using GridMap::Model::GridCoordinates;

// The model, the views, the watched contents and the click listeners are left out, because two
// boards sharing them would place into the same cells. A new scene setting has to be added both
// here and in Fields, or copies fall back to its default.
GridBehaviour::GridBehaviour(const GridBehaviour& other)
    : engine::Component(other),
      IGridBehaviour(other),
      _gridWidth(other._gridWidth),
      _gridHeight(other._gridHeight),
      _cellPrefab(other._cellPrefab),
      _container(other._container),
      _leftTopPoint(other._leftTopPoint) {}

void GridBehaviour::Fields(engine::FieldVisitor& v) {
    v.Field("_gridWidth", _gridWidth);
    v.Field("_gridHeight", _gridHeight);
    v.Field("_cellPrefab", _cellPrefab);
    v.Field("_container", _container);
    v.Field("_leftTopPoint", _leftTopPoint);
}

void GridBehaviour::Awake() {
    Build();
}

void GridBehaviour::Build() {
    // Every cell is an object of the scene: a board of millions, written in a scene file by mistake,
    // would take the game down. Far more than any board needs is cut to the largest one allowed.
    int width = std::max(1, _gridWidth), height = std::max(1, _gridHeight);
    // Widened to 64 bits before multiplying, as the product of two large sizes would overflow an
    // int.
    if (static_cast<int64_t>(width) * height > MaxCells) {
        engine::Log::Error("GridBehaviour on " + gameObject().name() + ": a board of " + std::to_string(_gridWidth) +
                           " x " + std::to_string(_gridHeight) + " cells is more than " + std::to_string(MaxCells) +
                           "; it is cut to fit");
        // The width is kept as far as possible and the height takes the cut: 100 x 100 becomes 100
        // x 40, since 4096 / 100 gives 40, and 5000 x 3 becomes 4096 x 1. As the width is at most
        // MaxCells by then, the height cannot drop to 0.
        width = std::min(width, MaxCells);
        height = std::min(height, MaxCells / width);
    }
    // Made before the references are checked, so after the early return below there is a model but
    // no converter. Both TryLocate methods test for the two and then refuse every content.
    _grid = std::make_shared<GridMap::Model::Grid>(width, height);
    const CellBehaviour* prefab = _cellPrefab.get();
    if (!prefab || !_container || !_leftTopPoint) {
        engine::Log::Error("GridBehaviour on " + gameObject().name() +
                           " needs a cell template, a container and a left-top point");
        return;
    }
    const float side = prefab->SideSize();
    // Must come before Create, which reads the point's world position to lay out the cells.
    InitLeftTopPoint(_grid->Width(), _grid->Height(), side);
    _gridCellFactory = std::make_unique<GridCellFactory>(_grid, _leftTopPoint, _cellPrefab, _container);
    _gridCoordinatesConverter = std::make_unique<GridCoordinatesConverter>(_leftTopPoint, side);
    _cells = _gridCellFactory->Create();
    SubscribeOnCells();
}

// Puts the point at the centre of the top-left cell, half the distance between the outermost cell
// centres away from the container's middle. For 4 x 4 cells of side 2, x is (1 - 4) * 0.5 * 2 = -3
// and y is +3, so in an unscaled container the columns stand at -3, -1, 1 and 3.
void GridBehaviour::InitLeftTopPoint(int gridWidth, int gridHeight, float sideSize) {
    engine::GameObject& leftTop = *_leftTopPoint;
    // Parented first, because the position set below is relative to the container.
    leftTop.SetParent(_container, true);
    const float x = static_cast<float>(SizeMeasuresFromZeroBonus - gridWidth) * PivotCoordinateProportion;
    const float y = static_cast<float>(gridHeight - SizeMeasuresFromZeroBonus) * PivotCoordinateProportion;
    leftTop.SetLocalPosition({sideSize * x, sideSize * y, 0.0f});
}

void GridBehaviour::OnEnable() {
    ForgetDeadContents();
    for (WatchedContent& watched : _contents)
        if (IGridContentBehaviour* content = watched.content.get())
            Extentions::Resubscribe(content->Destroyed(), *this, &GridBehaviour::OnContentDestroyed);
    SubscribeOnCells();
}

void GridBehaviour::OnDisable() {
    for (WatchedContent& watched : _contents)
        if (IGridContentBehaviour* content = watched.content.get())
            Extentions::Unsubscribe(content->Destroyed(), *this);
    UnsubscribeFromCells();
}

void GridBehaviour::ForgetDeadContents() {
    // A content destroyed while the board was inactive could not tell it; free its cells now.
    std::erase_if(_contents, [this](const WatchedContent& watched) {
        if (watched.content) return false;
        // The content is gone, so this pointer serves only as a key to its cells; nothing may be
        // read through it.
        if (_grid) _grid->TryRemove(*watched.model);
        return true;
    });
}

void GridBehaviour::SubscribeOnCells() {
    for (const engine::Ref<CellBehaviour>& ref : _cells)
        if (CellBehaviour* cell = ref.get())
            Extentions::Resubscribe(cell->Clicked(), *this, &GridBehaviour::OnCellClicked);
}

void GridBehaviour::UnsubscribeFromCells() {
    for (const engine::Ref<CellBehaviour>& ref : _cells)
        if (CellBehaviour* cell = ref.get()) Extentions::Unsubscribe(cell->Clicked(), *this);
}

bool GridBehaviour::TryLocate(IGridContentBehaviour& gridContent) {
    if (!_grid || !_gridCoordinatesConverter) return false;
    const GridCoordinates g = _gridCoordinatesConverter->ConvertToGridCoordinates(gridContent.Position());
    // A refusal by the model leaves the content where it stands and unwatched.
    if (!_grid->TryLocate(g.x, g.y, gridContent.Model())) return false;
    AddContent(gridContent, g);
    return true;
}

bool GridBehaviour::TryLocate(IGridContentBehaviour& gridContent, const Cell& cell) {
    if (!_grid || !_gridCoordinatesConverter) return false;
    GridCoordinates g;
    // The coordinates come from this board's own model, and a cell it cannot find ends the attempt
    // before anything has changed.
    if (!_grid->TryGetCoordinates(cell, g)) return false;
    if (!_grid->TryLocate(g.x, g.y, gridContent.Model())) return false;
    AddContent(gridContent, g);
    return true;
}

void GridBehaviour::AddContent(IGridContentBehaviour& gridContent, GridCoordinates gridCoordinates) {
    gridContent.Locate(_gridCoordinatesConverter->ConvertToWorldCoordinates(gridCoordinates));
    const engine::Ref<IGridContentBehaviour> ref(&gridContent);
    // A dead content whose memory this one reuses: the model has just handed its cells over.
    std::erase_if(_contents, [&gridContent](const WatchedContent& watched) {
        return !watched.content && watched.model == &gridContent.Model();
    });
    const bool known = std::any_of(_contents.begin(), _contents.end(),
                                   [&ref](const WatchedContent& watched) { return watched.content == ref; });
    // A content placed again on the same board has been moved above and is already watched, so a
    // second entry would only inflate the count.
    if (known) return;
    _contents.push_back({ref, &gridContent.Model()});
    Extentions::Resubscribe(gridContent.Destroyed(), *this, &GridBehaviour::OnContentDestroyed);
}

void GridBehaviour::OnContentDestroyed(IGridContentBehaviour& gridContent) {
    // A failed removal is logged, but the clean-up below still runs, so no entry for the dying
    // content stays behind.
    if (!_grid || !_grid->TryRemove(gridContent.Model())) {
        const engine::Vec2 p = gridContent.Position();
        char position[64];
        std::snprintf(position, sizeof position, "(%.2f, %.2f)", static_cast<double>(p.x),
                      static_cast<double>(p.y));
        engine::Log::Error(std::string("Cannot remove content in ") + position + " from grid");
    }
    Extentions::Unsubscribe(gridContent.Destroyed(), *this);
    const engine::Ref<IGridContentBehaviour> ref(&gridContent);
    std::erase_if(_contents, [&ref](const WatchedContent& watched) { return watched.content == ref; });
}

void GridBehaviour::OnCellClicked(const Cell& cell) {
    _cellClicked.Raise(cell);
}

}  // namespace GridMap::Behaviours
