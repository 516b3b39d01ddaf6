/*
 * Each content event leads to a private handler, which raises the pool's matching event with the
 * same content. Because listeners attach to the pool's own events, they can subscribe before any
 * content has joined and need not follow changes to the list.
 */
#pragma once
// Collects the scene's contents and re-raises their notifications, so listeners subscribe once here.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "gridmap/behaviours/i_grid_content_pool.h"

namespace GridMap::Behaviours {

class GridContentPool final : public engine::Component, public IGridContentPool {
  public:
    void OnEnable() override;
    void OnDisable() override;

    ContentEvent& DraggingFinished() override { return _draggingFinished; }
    ContentEvent& DraggingBegun() override { return _draggingBegun; }
    ContentEvent& ContentDestroyed() override { return _contentDestroyed; }
    ContentEvent& ContentPicked() override { return _contentPicked; }
    ContentEvent& ContentUnpicked() override { return _contentUnpicked; }
    bool TryAdd(IGridContentBehaviour& gridContent) override;

    // Identity decides, not shape: two contents covering the same cells are still two entries.
    bool Contains(const IGridContentBehaviour& gridContent) const;

  private:
    // Can run repeatedly for one content, since the pool is the key under which each handler is
    // replaced.
    void SubscribeOnContent(IGridContentBehaviour& gridContent);
    void UnsubscribeFromContent(IGridContentBehaviour& gridContent);
    // The forwarders pass on the reference they receive, so a listener can tell which content is
    // meant.
    void OnContentDraggingBegun(IGridContentBehaviour& gridContent) { _draggingBegun.Raise(gridContent); }
    void OnContentDraggingFinished(IGridContentBehaviour& gridContent) {
        _draggingFinished.Raise(gridContent);
    }
    void OnContentDestroyed(IGridContentBehaviour& gridContent) { _contentDestroyed.Raise(gridContent); }
    void OnContentPicked(IGridContentBehaviour& gridContent) { _contentPicked.Raise(gridContent); }
    void OnContentUnpicked(IGridContentBehaviour& gridContent) { _contentUnpicked.Raise(gridContent); }

    // Contents join and never leave; a destroyed one is a dead handle that is skipped.
    std::vector<engine::Ref<IGridContentBehaviour>> _gridContents;
    // Handed out by mutable reference, since subscribing and unsubscribing both change the event.
    ContentEvent _draggingBegun;
    ContentEvent _draggingFinished;
    ContentEvent _contentDestroyed;
    ContentEvent _contentPicked;
    ContentEvent _contentUnpicked;
};

}  // namespace GridMap::Behaviours
