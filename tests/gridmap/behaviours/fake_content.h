/*
 * Stands in for a real content where code needs only the content interface. It keeps its own
 * shape, raises events when told to and counts the calls made on it, so a test can check both
 * directions of the exchange.
 */
#pragma once
// A content without input components, driven by hand: tests raise its notifications directly.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "gridmap/behaviours/i_grid_content_behaviour.h"
#include "gridmap/model/grid_content.h"

namespace gridmap_testing {

class FakeContent final : public GridMap::Behaviours::IGridContentBehaviour {
  public:
    // The default shape is a single cell at the origin offset.
    explicit FakeContent(std::vector<GridMap::Model::GridCoordinates> shape = {{0, 0}})
        : shape_(std::move(shape)) {}

    ContentEvent& DraggingBegun() override { return draggingBegun; }
    ContentEvent& DraggingFinished() override { return draggingFinished; }
    ContentEvent& Destroyed() override { return destroyed; }
    ContentEvent& Picked() override { return picked; }
    ContentEvent& Unpicked() override { return unpicked; }
    engine::Vec2 Position() const override { return gameObject().position().xy(); }
    const GridMap::Model::IGridContent& Model() const override { return shape_; }
    // Really moves the object, so Position agrees afterwards; z is set to 0.
    void Locate(engine::Vec2 p) override {
        ++locateCalls;
        gameObject().SetPosition({p.x, p.y, 0});
    }
    // Raises the event on every call, even if the content was not picked before.
    void Unpick() override {
        ++unpickCalls;
        unpicked.Raise(*this);
    }
    void OnDestroy() override { destroyed.Raise(*this); }

    // Public, so a test can raise them directly; the accessors above return these same objects,
    // and subscribers are therefore reached.
    ContentEvent draggingBegun, draggingFinished, destroyed, picked, unpicked;
    int locateCalls = 0;
    int unpickCalls = 0;

  private:
    GridMap::Model::GridContent shape_;
};

}  // namespace gridmap_testing
