#pragma once
// A piece of content as the rest of the grid module sees it: its shape, its place in the world, and
// its drag and pick notifications re-raised with the content itself.
#include "engine/core/ref.h"
#include "gridmap/behaviours/i_grid_content_behaviour.h"
#include "gridmap/input/draggable.h"
#include "gridmap/input/pickable.h"
#include "gridmap/model/grid_content.h"

namespace GridMap::Behaviours {

class GridContentBehaviour final : public IGridContentBehaviour {
  public:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& v) override;

    ContentEvent& DraggingBegun() override { return _draggingBegun; }
    ContentEvent& DraggingFinished() override { return _draggingFinished; }
    ContentEvent& Destroyed() override { return _destroyed; }
    ContentEvent& Picked() override { return _picked; }
    ContentEvent& Unpicked() override { return _unpicked; }
    engine::Vec2 Position() const override;
    const GridMap::Model::IGridContent& Model() const override { return _gridContent; }
    void Locate(engine::Vec2 worldPosition) override;
    void Unpick() override;

    // The authored shape, for building contents in code.
    GridMap::Model::GridContent& Content() { return _gridContent; }

  private:
    void OnDraggingBegun() { _draggingBegun.Raise(*this); }
    void OnDraggingFinished() { _draggingFinished.Raise(*this); }
    void OnPicked() { _picked.Raise(*this); }
    void OnUnpicked() { _unpicked.Raise(*this); }

    engine::Ref<CustomInput::Draggable> _draggable;
    GridMap::Model::GridContent _gridContent;
    engine::Ref<CustomInput::Picking::Pickable> _pickable;
    ContentEvent _draggingFinished;
    ContentEvent _draggingBegun;
    ContentEvent _destroyed;
    ContentEvent _picked;
    ContentEvent _unpicked;
};

}  // namespace GridMap::Behaviours
