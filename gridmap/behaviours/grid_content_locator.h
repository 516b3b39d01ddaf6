#pragma once
// Puts a dropped content on the board, or back where its drag began if it does not fit, and moves the
// picked content to a clicked cell. One drag at a time: there is one remembered start position.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "gridmap/behaviours/grid_behaviour.h"
#include "gridmap/behaviours/grid_content_picker.h"
#include "gridmap/behaviours/grid_content_pool.h"

namespace GridMap::Behaviours {

class GridContentLocator final : public engine::Component {
  public:
    void OnEnable() override;
    void OnDisable() override;
    void Fields(engine::FieldVisitor& v) override;
    void OnValidate() override;

  private:
    void OnContentDraggingBegun(IGridContentBehaviour& gridContent);
    void OnContentDraggingFinished(IGridContentBehaviour& gridContent);
    void OnCellClicked(const GridMap::Model::Cell& cell);

    engine::Ref<GridContentPool> _gridContentPool;
    engine::Ref<GridBehaviour> _gridBehaviour;
    engine::Ref<GridContentPicker> _gridContentPicker;
    engine::Vec2 _previousDraggablePosition;
};

}  // namespace GridMap::Behaviours
