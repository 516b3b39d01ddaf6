#pragma once
// A rectangular board of cells on which contents are placed, moved and removed.
#include "gridmap/model/cell.h"
#include "gridmap/model/grid_coordinates.h"
#include "gridmap/model/i_grid_content.h"

namespace GridMap::Model {

class IGrid {
  public:
    virtual ~IGrid() = default;

    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // The cell at column x, row y; only coordinates inside the grid are valid.
    virtual Cell& Item(int x, int y) = 0;
    // Places the content with its anchor at (x, y) if its whole shape fits; moves it if it was placed.
    virtual bool TryLocate(int x, int y, const IGridContent& gridContent) = 0;
    // Frees every cell the content covers; false if it covered none.
    virtual bool TryRemove(const IGridContent& model) = 0;
    // Where the cell sits, if it is one of this grid's own cells; otherwise (0, 0) and false.
    virtual bool TryGetCoordinates(const Cell& cell, GridCoordinates& gridCoordinates) const = 0;
};

}  // namespace GridMap::Model
