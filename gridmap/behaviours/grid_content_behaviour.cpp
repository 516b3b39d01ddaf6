/*
 * Connects an object that can be dragged and picked to the content it stands for on a board. The
 * drag and pick handlers are attached while the object is enabled, and either input component may
 * be absent. A board reads Position and the model to place the content, moves it with Locate, and
 * learns of its end through the event raised in OnDestroy.
 */
#include "gridmap/behaviours/grid_content_behaviour.h"

#include "engine/core/game_object.h"
#include "gridmap/behaviours/shape_fields.h"
#include "gridmap/extensions/event_extensions.h"
#include "gridmap/extensions/transform_extensions.h"

namespace GridMap::Behaviours {

using Extentions::Resubscribe;
using Extentions::Unsubscribe;

void GridContentBehaviour::Fields(engine::FieldVisitor& v) {
    v.Field("_draggable", _draggable);
    // The shape sits inside a nested record, which is closed only if it was opened.
    if (v.BeginRecord("_gridContent")) {
        ShapeFields(v, "_shape", _gridContent.ShapeField());
        v.EndRecord();
    }
    v.Field("_pickable", _pickable);
}

void GridContentBehaviour::OnEnable() {
    if (CustomInput::Draggable* draggable = _draggable.get()) {
        Resubscribe(draggable->DraggingBegun(), *this, &GridContentBehaviour::OnDraggingBegun);
        Resubscribe(draggable->DraggingFinished(), *this, &GridContentBehaviour::OnDraggingFinished);
    }
    if (CustomInput::Picking::Pickable* pickable = _pickable.get()) {
        Resubscribe(pickable->Picked(), *this, &GridContentBehaviour::OnPicked);
        Resubscribe(pickable->Unpicked(), *this, &GridContentBehaviour::OnUnpicked);
    }
}

void GridContentBehaviour::OnDisable() {
    if (CustomInput::Draggable* draggable = _draggable.get()) {
        Unsubscribe(draggable->DraggingBegun(), *this);
        Unsubscribe(draggable->DraggingFinished(), *this);
    }
    if (CustomInput::Picking::Pickable* pickable = _pickable.get()) {
        Unsubscribe(pickable->Picked(), *this);
        Unsubscribe(pickable->Unpicked(), *this);
    }
}

void GridContentBehaviour::Start() {
    // The shape comes from the scene fields, so they have to be loaded before this runs.
    if (CustomInput::Picking::Pickable* pickable = _pickable.get()) pickable->Init(_gridContent.Shape());
}

void GridContentBehaviour::OnDestroy() {
    // Listeners still use the content during this call: the board reads its model to free the
    // cells, and its position if that fails.
    _destroyed.Raise(*this);
}

engine::Vec2 GridContentBehaviour::Position() const {
    return Extentions::TransformExtensions::GetPosition2D(gameObject());
}

void GridContentBehaviour::Locate(engine::Vec2 worldPosition) {
    // Depth is set to 0, whatever it was before.
    gameObject().SetPosition({worldPosition.x, worldPosition.y, 0.0f});
}

void GridContentBehaviour::Unpick() {
    if (CustomInput::Picking::Pickable* pickable = _pickable.get()) pickable->Unpick();
}

}  // namespace GridMap::Behaviours
