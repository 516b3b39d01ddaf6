/*
 * Manages which contents the pool listens to. Adding a content subscribes to it at once; enabling
 * renews the subscriptions for the whole list, and disabling removes them but keeps the entries,
 * so the next enable reaches the same contents again.
 */
#include "gridmap/behaviours/grid_content_pool.h"

#include <algorithm>

#include "gridmap/extensions/event_extensions.h"

namespace GridMap::Behaviours {

using Extentions::Resubscribe;
using Extentions::Unsubscribe;

void GridContentPool::OnEnable() {
    // Unsubscribing first keeps a content that joined before this activation from being heard twice.
    for (const engine::Ref<IGridContentBehaviour>& ref : _gridContents) {
        if (IGridContentBehaviour* content = ref.get()) {
            UnsubscribeFromContent(*content);
            SubscribeOnContent(*content);
        }
    }
}

void GridContentPool::OnDisable() {
    for (const engine::Ref<IGridContentBehaviour>& ref : _gridContents)
        if (IGridContentBehaviour* content = ref.get()) UnsubscribeFromContent(*content);
}

// Compares ids without resolving the handles, so entries whose content is gone take part in the
// scan too.
bool GridContentPool::Contains(const IGridContentBehaviour& gridContent) const {
    const engine::ComponentId id = gridContent.id();
    return std::any_of(_gridContents.begin(), _gridContents.end(),
                       [id](const engine::Ref<IGridContentBehaviour>& ref) { return ref.id() == id; });
}

bool GridContentPool::TryAdd(IGridContentBehaviour& gridContent) {
    // A second add of the same content returns false before the list or the subscriptions are
    // touched.
    if (Contains(gridContent)) return false;
    _gridContents.emplace_back(&gridContent);
    // Done here rather than left to OnEnable, so that a content joining an already enabled pool is
    // heard.
    SubscribeOnContent(gridContent);
    return true;
}

void GridContentPool::SubscribeOnContent(IGridContentBehaviour& gridContent) {
    Resubscribe(gridContent.DraggingBegun(), *this, &GridContentPool::OnContentDraggingBegun);
    Resubscribe(gridContent.DraggingFinished(), *this, &GridContentPool::OnContentDraggingFinished);
    Resubscribe(gridContent.Destroyed(), *this, &GridContentPool::OnContentDestroyed);
    Resubscribe(gridContent.Picked(), *this, &GridContentPool::OnContentPicked);
    Resubscribe(gridContent.Unpicked(), *this, &GridContentPool::OnContentUnpicked);
}

// Must mirror SubscribeOnContent: an event added there but not here would keep its handler after
// OnDisable.
void GridContentPool::UnsubscribeFromContent(IGridContentBehaviour& gridContent) {
    Unsubscribe(gridContent.DraggingBegun(), *this);
    Unsubscribe(gridContent.DraggingFinished(), *this);
    Unsubscribe(gridContent.Destroyed(), *this);
    Unsubscribe(gridContent.Picked(), *this);
    Unsubscribe(gridContent.Unpicked(), *this);
}

}  // namespace GridMap::Behaviours
