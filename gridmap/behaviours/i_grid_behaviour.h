#pragma once
// The board as the pool, locator and picker see it.
#include "engine/core/events.h"
#include "gridmap/behaviours/i_grid_content_behaviour.h"
#include "gridmap/model/cell.h"

namespace GridMap::Behaviours {

class IGridBehaviour {
  public:
    using CellEvent = engine::Event<const GridMap::Model::Cell&>;

    virtual ~IGridBehaviour() = default;
    virtual CellEvent& CellClicked() = 0;
    // Places the content with its anchor on the cell under its current position.
    virtual bool TryLocate(IGridContentBehaviour& gridContent) = 0;
    // Places the content with its anchor on the given cell of this board.
    virtual bool TryLocate(IGridContentBehaviour& gridContent, const GridMap::Model::Cell& cell) = 0;
};

}  // namespace GridMap::Behaviours
