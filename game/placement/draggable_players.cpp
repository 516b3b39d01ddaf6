/*
 * Turns pointer events into movement of the figure and raises events for others to act on; it
 * picks no snap point itself. A press records two start positions, each held event moves the
 * figure from them, and the release ends the drag. After activation a routine finds the owner of
 * the points marker and asks for a place through the same callback a release uses.
 */
#include "game/placement/draggable_players.h"

#include "engine/core/scene.h"
#include "game/placement/enable_disable_points_snap.h"
#include "game/placement/hp_bar.h"

namespace game {

void DraggablePlayers::Fields(engine::FieldVisitor& v) {
    v.Field("_hpBarSlider", _hpBarSlider);
    v.Field("healthPlayer", healthPlayer);
    v.Field("characterNumber", characterNumber);
    v.Field("_isDragged", _isDragged);
    v.Field("_mouseDragStartPos", _mouseDragStartPos);
    v.Field("_spriteDragStartPos", _spriteDragStartPos);
    v.Field("SnapPoint", _snapPoint);
}

HpBar* DraggablePlayers::_HpBarSlider() const {
    return _hpBarSlider.get();
}

void DraggablePlayers::_HpBarSlider(HpBar* bar) {
    _hpBarSlider = bar;
}

void DraggablePlayers::ShowPoints(bool shown) const {
    // A press within the first 0.1 s comes before the points' owner is known: the drag works without it.
    if (EnableDisablePointsSnap* points = _enableDisablePointsSnap.get())
        if (engine::GameObject* marker = points->PointsSnapObject().get()) marker->SetActive(shown);
}

void DraggablePlayers::OnPointerDown(const engine::PointerEvent& e) {
    _isDragged = true;
    _mouseDragStartPos = e.world;
    _spriteDragStartPos = gameObject().localPosition();
}

void DraggablePlayers::OnPointerHeld(const engine::PointerEvent& e) {
    if (!_isDragged) return;
    ShowPoints(true);
    MouseDrag.Raise();
    // Measured from the press, not from the last event, so no error builds up: a figure at x 1.5,
    // pressed at 2 and held at 3, goes to 2.5.
    gameObject().SetLocalPosition(_spriteDragStartPos + (e.world - _mouseDragStartPos));
}

void DraggablePlayers::OnPointerUp(const engine::PointerEvent&) {
    _isDragged = false;
    ShowPoints(false);
    MouseUp.Raise();
    _dragEndedCallback.Raise(this);
}

engine::Routine DraggablePlayers::PlaceAfterActivation() {
    co_await engine::WaitSeconds{kPlaceDelaySeconds};
    _enableDisablePointsSnap = gameObject().scene().FindFirst<EnableDisablePointsSnap>();
    if (_dragEndedCallback.HasListeners()) _dragEndedCallback.Raise(this);
}

}  // namespace game
