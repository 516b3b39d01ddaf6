#pragma once
// Keeps at most one content picked: picking one unpicks the previous one.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "gridmap/behaviours/grid_content_pool.h"
#include "gridmap/behaviours/i_grid_content_picker.h"

namespace GridMap::Behaviours {

class GridContentPicker final : public engine::Component, public IGridContentPicker {
  public:
    void OnEnable() override;
    void OnDisable() override;
    void Fields(engine::FieldVisitor& v) override;
    void OnValidate() override;

    IGridContentBehaviour* PickedContent() const override { return _pickedContent.get(); }

  private:
    void OnContentPicked(IGridContentBehaviour& newPickedContent);
    void OnContentUnpicked(IGridContentBehaviour& unpickedContent);
    // A destroyed content must never be moved, so it stops being the picked one.
    void OnContentDestroyed(IGridContentBehaviour& destroyedContent);

    engine::Ref<GridContentPool> _gridContentPool;
    engine::Ref<IGridContentBehaviour> _pickedContent;
};

}  // namespace GridMap::Behaviours
