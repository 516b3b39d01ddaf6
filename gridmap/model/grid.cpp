/*
 * Places and moves contents in two passes: the whole shape is tested against the bounds and the
 * cells, and only then does anything change, so a refused placement leaves the board as it was. A
 * cell accepts its current content again, so a piece may overlap its own old position when it
 * moves. Removal and coordinate lookup scan the board, since the grid keeps no record of where a
 * content lies.
 */
#include "gridmap/model/grid.h"

#include <cstddef>
#include <stdexcept>

namespace GridMap::Model {

namespace {

int CheckedCount(int count) {
    if (count < 0) throw std::invalid_argument("a grid cannot have a negative number of columns or rows");
    return count;
}

}  // namespace

Grid::Grid(int width, int height)
    : _width(CheckedCount(width)),
      _height(CheckedCount(height)),
      _cells(std::make_unique<Cell[]>(static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height))) {
}

Cell& Grid::Item(int x, int y) {
    // With a height of 4, cell (2, 1) is at index 2 * 4 + 1 = 9. Nothing is checked here, so
    // callers must stay inside the grid.
    return _cells[static_cast<std::size_t>(x) * static_cast<std::size_t>(_height) +
                  static_cast<std::size_t>(y)];
}

const Cell& Grid::Item(int x, int y) const {
    return const_cast<Grid*>(this)->Item(x, y);
}

bool Grid::IsInsideGrid(std::int64_t x, std::int64_t y) const {
    return x >= 0 && x < _width && y >= 0 && y < _height;
}

bool Grid::TryLocate(int x, int y, const IGridContent& gridContent) {
    if (!CanLocate(x, y, gridContent)) return false;
    Locate(x, y, gridContent);
    return true;
}

bool Grid::TryRemove(const IGridContent& model) {
    bool removed = false;
    for (int x = 0; x < _width; ++x) {
        for (int y = 0; y < _height; ++y) {
            if (Item(x, y).TryRemove(model)) removed = true;
        }
    }
    return removed;
}

bool Grid::TryGetCoordinates(const Cell& cell, GridCoordinates& gridCoordinates) const {
    gridCoordinates = {0, 0};
    for (int x = 0; x < _width; ++x) {
        for (int y = 0; y < _height; ++y) {
            if (&Item(x, y) == &cell) {
                gridCoordinates = {x, y};
                return true;
            }
        }
    }
    return false;
}

bool Grid::CanLocate(int x, int y, const IGridContent& gridContent) const {
    // An empty shape passes for any anchor; placing it then merely frees the cells it held.
    for (const GridCoordinates& offset : gridContent.Shape()) {
        if (!CanLocateInCell(std::int64_t{x} + offset.x, std::int64_t{y} + offset.y, gridContent))
            return false;
    }
    return true;
}

void Grid::Locate(int x, int y, const IGridContent& gridContent) {
    // The old cells must be freed before the new ones are covered; afterwards, this would clear
    // the new position too.
    TryRemove(gridContent);
    // The fit test has passed, so every sum below lies inside the grid and fits an int.
    for (const GridCoordinates& offset : gridContent.Shape()) {
        LocateInCell(x + offset.x, y + offset.y, gridContent);
    }
}

bool Grid::CanLocateInCell(std::int64_t x, std::int64_t y, const IGridContent& gridContent) const {
    // The bounds test must come first: it guards both the narrowing to int and the unchecked
    // index.
    return IsInsideGrid(x, y) && Item(static_cast<int>(x), static_cast<int>(y)).CanLocate(gridContent);
}

void Grid::LocateInCell(int x, int y, const IGridContent& gridContent) {
    Item(x, y).TryLocate(gridContent);
}

}  // namespace GridMap::Model
