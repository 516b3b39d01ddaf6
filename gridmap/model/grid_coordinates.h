#pragma once
// A pair of grid coordinates or of offsets inside a shape: x counts columns from the left, y counts rows
// from the top.
#include <cstdint>

namespace GridMap::Model {

struct GridCoordinates {
    std::int32_t x = 0;
    std::int32_t y = 0;

    friend bool operator==(const GridCoordinates&, const GridCoordinates&) = default;
};

}  // namespace GridMap::Model
