/*
 * Offers a content already standing in the scene to the pool once, in Awake, and logs an error if
 * a reference is missing or the pool refuses it. OnValidate can supply the pool beforehand, but
 * the content itself has to be set in the scene.
 */
#include "gridmap/behaviours/existing_grid_content_behaviour.h"

#include <string>

#include "engine/core/scene.h"
#include "engine/system/log.h"

namespace GridMap::Behaviours {

void ExistingGridContentBehaviour::Fields(engine::FieldVisitor& v) {
    v.Field("_gridContent", _gridContent);
    v.Field("_gridContentPool", _gridContentPool);
}

void ExistingGridContentBehaviour::OnValidate() {
    engine::Scene* scene = &this->scene();
    if (!scene) return;
    // A pool already set is kept, and the search also covers inactive objects.
    if (!_gridContentPool) _gridContentPool = scene->FindFirstIncludingInactive<GridContentPool>();
}

void ExistingGridContentBehaviour::Awake() {
    IGridContentBehaviour* content = _gridContent.get();
    GridContentPool* pool = _gridContentPool.get();
    if (!content || !pool) {
        engine::Log::Error("ExistingGridContentBehaviour on " + gameObject().name() +
                           " needs a content and a pool");
        return;
    }
    if (!pool->TryAdd(*content))
        engine::Log::Error("Cannot add " + content->gameObject().name() + " to pool");
}

}  // namespace GridMap::Behaviours
