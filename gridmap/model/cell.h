#pragma once
// One square of the board. Others know a cell only by its identity; only the cell reads what covers it.
#include "gridmap/model/i_grid_content.h"

namespace GridMap::Model {

class Cell {
  public:
    Cell() = default;
    // A cell's identity is what the board and its views share, so it is never copied.
    Cell(const Cell&) = delete;
    Cell& operator=(const Cell&) = delete;

    // Covers the cell with gridContent unless another content already covers it.
    bool TryLocate(const IGridContent& gridContent);
    // Free, or already covered by gridContent itself.
    bool CanLocate(const IGridContent& gridContent) const;
    // Frees the cell if gridContent is what covers it.
    bool TryRemove(const IGridContent& gridContent);

  private:
    const IGridContent* _content = nullptr;
};

}  // namespace GridMap::Model
