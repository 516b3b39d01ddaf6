#pragma once
// The board's handle on a piece of content. It is a component so that the board, pool and picker can
// hold it by handle and notice when it is gone.
#include "engine/core/component.h"
#include "engine/core/events.h"
#include "engine/core/math.h"
#include "gridmap/model/i_grid_content.h"

namespace GridMap::Behaviours {

class IGridContentBehaviour : public engine::Component {
  public:
    // Every notification carries the content itself.
    using ContentEvent = engine::Event<IGridContentBehaviour&>;

    virtual ContentEvent& DraggingBegun() = 0;
    virtual ContentEvent& DraggingFinished() = 0;
    virtual ContentEvent& Destroyed() = 0;
    virtual ContentEvent& Picked() = 0;
    virtual ContentEvent& Unpicked() = 0;
    // World (x, y) of the content.
    virtual engine::Vec2 Position() const = 0;
    // The shape holder the grid model keeps in its cells; the same object for the content's whole life.
    virtual const GridMap::Model::IGridContent& Model() const = 0;
    // Moves the content to world (x, y, 0).
    virtual void Locate(engine::Vec2 newWorldPosition) = 0;
    virtual void Unpick() = 0;
};

}  // namespace GridMap::Behaviours
