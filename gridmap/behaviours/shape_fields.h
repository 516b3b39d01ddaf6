#pragma once
// A shape in a field list: a list of {x, y} records.
#include <string_view>
#include <vector>

#include "engine/core/fields.h"
#include "gridmap/model/grid_coordinates.h"

namespace GridMap::Behaviours {

inline void ShapeFields(engine::FieldVisitor& v, std::string_view name,
                        std::vector<GridMap::Model::GridCoordinates>& shape) {
    size_t size = shape.size();
    if (!v.BeginList(name, size)) return;
    shape.resize(size);
    for (size_t i = 0; i < size; ++i) {
        v.BeginElement(i);
        if (!v.BeginRecord({})) continue;
        v.Field("x", shape[i].x);
        v.Field("y", shape[i].y);
        v.EndRecord();
    }
    v.EndList();
}

}  // namespace GridMap::Behaviours
