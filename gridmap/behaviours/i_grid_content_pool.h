#pragma once
// One place to hear every content's notifications.
#include "gridmap/behaviours/i_grid_content_behaviour.h"

namespace GridMap::Behaviours {

class IGridContentPool {
  public:
    using ContentEvent = IGridContentBehaviour::ContentEvent;

    virtual ~IGridContentPool() = default;
    virtual ContentEvent& DraggingFinished() = 0;
    virtual ContentEvent& DraggingBegun() = 0;
    virtual ContentEvent& ContentDestroyed() = 0;
    virtual ContentEvent& ContentPicked() = 0;
    virtual ContentEvent& ContentUnpicked() = 0;
    // False if the content is already in the pool.
    virtual bool TryAdd(IGridContentBehaviour& gridContent) = 0;
};

}  // namespace GridMap::Behaviours
