/*
 * Toggles a picked state on clicks, with the marker and the events following each change.
 */
#include "gridmap/input/pickable.h"

namespace CustomInput::Picking {

void Pickable::Fields(engine::FieldVisitor& v) {
    v.Field("_marker", _marker);
}

// Hides a marker that was left visible in the scene, matching the initial unpicked state.
void Pickable::Awake() {
    if (PickMarker* marker = _marker.get()) marker->SwitchOff();
}

void Pickable::Init(std::span<const GridMap::Model::GridCoordinates> shape) {
    if (PickMarker* marker = _marker.get()) marker->Init(shape);
}

void Pickable::OnPointerClick(const engine::PointerEvent&) {
    if (_isDragged) return;
    if (_isPicked)
        Unpick();
    else
        Pick();
}

void Pickable::Pick() {
    _isPicked = true;
    if (PickMarker* marker = _marker.get()) marker->SwitchOn();
    // Raised last, so a listener that checks IsPicked or calls Unpick finds the state and marker
    // already updated.
    _picked.Raise();
}

void Pickable::Unpick() {
    _isPicked = false;
    if (PickMarker* marker = _marker.get()) marker->SwitchOff();
    _unpicked.Raise();
}

void Pickable::OnBeginDrag(const engine::PointerEvent&) {
    _isDragged = true;
}

void Pickable::OnEndDrag(const engine::PointerEvent&) {
    _isDragged = false;
}

}  // namespace CustomInput::Picking
