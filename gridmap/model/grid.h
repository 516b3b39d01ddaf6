#pragma once
// The board model: columns x rows cells, each its own object for the life of the grid.
#include <cstdint>
#include <memory>

#include "gridmap/model/i_grid.h"

namespace GridMap::Model {

class Grid final : public IGrid {
  public:
    // First the number of columns, then the number of rows. Negative counts are refused.
    Grid(int width, int height);
    Grid(const Grid&) = delete;
    Grid& operator=(const Grid&) = delete;

    int Width() const override { return _width; }
    int Height() const override { return _height; }
    Cell& Item(int x, int y) override;
    const Cell& Item(int x, int y) const;
    bool TryLocate(int x, int y, const IGridContent& gridContent) override;
    bool TryRemove(const IGridContent& model) override;
    bool TryGetCoordinates(const Cell& cell, GridCoordinates& gridCoordinates) const override;

    // Wide arguments: an anchor far off the board plus an offset must not wrap round onto it.
    bool IsInsideGrid(std::int64_t x, std::int64_t y) const;

  private:
    bool CanLocate(int x, int y, const IGridContent& gridContent) const;
    void Locate(int x, int y, const IGridContent& gridContent);
    bool CanLocateInCell(std::int64_t x, std::int64_t y, const IGridContent& gridContent) const;
    void LocateInCell(int x, int y, const IGridContent& gridContent);

    int _width;
    int _height;
    // Indexed [x, y], column by column.
    std::unique_ptr<Cell[]> _cells;
};

}  // namespace GridMap::Model
