#pragma once
#include <vector>

#include "engine/core/ref.h"

namespace GridMap::Behaviours {

class CellBehaviour;

class IGridCellFactory {
  public:
    virtual ~IGridCellFactory() = default;
    // The laid-out cell views, column by column: the view of cell (x, y) is at x * Height + y.
    virtual std::vector<engine::Ref<CellBehaviour>> Create() = 0;
};

}  // namespace GridMap::Behaviours
