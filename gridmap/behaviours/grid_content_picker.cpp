/*
 * Follows the pool's pick, unpick and destroy notifications to maintain one current content. A new
 * pick first releases the old content, which sends an unpick notification back into this class
 * before the new one is stored. Each handler compares handles, so news about some other content
 * leaves the current one alone.
 */
#include "gridmap/behaviours/grid_content_picker.h"

#include "engine/core/scene.h"
#include "gridmap/extensions/event_extensions.h"

namespace GridMap::Behaviours {

void GridContentPicker::Fields(engine::FieldVisitor& v) {
    v.Field("_gridContentPool", _gridContentPool);
}

void GridContentPicker::OnValidate() {
    engine::Scene* scene = &this->scene();
    if (scene && !_gridContentPool) _gridContentPool = scene->FindFirstIncludingInactive<GridContentPool>();
}

// Without a pool nothing is attached, so no pick is recorded through this call.
void GridContentPicker::OnEnable() {
    GridContentPool* pool = _gridContentPool.get();
    if (!pool) return;
    Extentions::Resubscribe(pool->ContentPicked(), *this, &GridContentPicker::OnContentPicked);
    Extentions::Resubscribe(pool->ContentUnpicked(), *this, &GridContentPicker::OnContentUnpicked);
    Extentions::Resubscribe(pool->ContentDestroyed(), *this, &GridContentPicker::OnContentDestroyed);
}

void GridContentPicker::OnDisable() {
    GridContentPool* pool = _gridContentPool.get();
    if (!pool) return;
    Extentions::Unsubscribe(pool->ContentPicked(), *this);
    Extentions::Unsubscribe(pool->ContentUnpicked(), *this);
    Extentions::Unsubscribe(pool->ContentDestroyed(), *this);
}

void GridContentPicker::OnContentPicked(IGridContentBehaviour& newPickedContent) {
    const engine::Ref<IGridContentBehaviour> picked(&newPickedContent);
    // A repeated notification for the held content must stop here, otherwise the content would be
    // treated as its own predecessor and unpicked.
    if (picked == _pickedContent) return;
    // Unpicking the previous one comes back through OnContentUnpicked and clears it first.
    if (IGridContentBehaviour* previous = _pickedContent.get()) previous->Unpick();
    // Stored last: with A held and B picked, A is unpicked and cleared first, then B takes its
    // place.
    _pickedContent = picked;
}

// The comparison matters because a content can report an unpick without having been picked; if A
// does so while B is held, B stays.
void GridContentPicker::OnContentUnpicked(IGridContentBehaviour& unpickedContent) {
    if (engine::Ref<IGridContentBehaviour>(&unpickedContent) == _pickedContent) _pickedContent = {};
}

void GridContentPicker::OnContentDestroyed(IGridContentBehaviour& destroyedContent) {
    if (engine::Ref<IGridContentBehaviour>(&destroyedContent) == _pickedContent) _pickedContent = {};
}

}  // namespace GridMap::Behaviours
