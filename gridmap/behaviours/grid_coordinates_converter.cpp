#include "gridmap/behaviours/grid_coordinates_converter.h"

#include <cmath>
#include <limits>

#include "gridmap/extensions/transform_extensions.h"

namespace GridMap::Behaviours {

using GridMap::Model::GridCoordinates;

std::int32_t GridCoordinatesConverter::RoundToEven(float value) {
    // A NaN (a zero cell size) has no nearest cell; send it far off the board.
    if (std::isnan(value)) return std::numeric_limits<std::int32_t>::min();
    if (value >= 2147483648.0f) return std::numeric_limits<std::int32_t>::max();
    if (value < -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
    // Done by hand so the result never depends on the process's floating-point rounding mode.
    const float floor = std::floor(value);
    const float fraction = value - floor;  // exact for every float
    const auto low = static_cast<std::int64_t>(floor);
    std::int64_t result = low;
    if (fraction > 0.5f || (fraction == 0.5f && (low & 1) != 0)) result = low + 1;
    if (result > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(result);
}

engine::Vec2 GridCoordinatesConverter::LeftTop() const {
    const engine::GameObject* leftTop = _leftTopPoint.get();
    return leftTop ? Extentions::TransformExtensions::GetPosition2D(*leftTop) : engine::Vec2{};
}

GridCoordinates GridCoordinatesConverter::ConvertToGridCoordinates(engine::Vec2 worldPointPosition) const {
    const engine::Vec2 leftTop = LeftTop();
    // Single precision throughout, as the board's positions are.
    const float x = (worldPointPosition.x - leftTop.x) * static_cast<float>(_gridAxisDirection.x) / _cellSize;
    const float y = (worldPointPosition.y - leftTop.y) * static_cast<float>(_gridAxisDirection.y) / _cellSize;
    return {RoundToEven(x), RoundToEven(y)};
}

engine::Vec2 GridCoordinatesConverter::ConvertToWorldCoordinates(GridCoordinates gridCoordinates) const {
    const engine::Vec2 leftTop = LeftTop();
    return {leftTop.x +
                _cellSize * static_cast<float>(gridCoordinates.x) * static_cast<float>(_gridAxisDirection.x),
            leftTop.y +
                _cellSize * static_cast<float>(gridCoordinates.y) * static_cast<float>(_gridAxisDirection.y)};
}

}  // namespace GridMap::Behaviours
