#pragma once
// The drag handle of a figure: pressed, it follows the pointer (keeping the offset it had at the
// press) and shows the snap points; released, it asks the snap controller for a place. It also holds
// the figure's snap point, and 0.1 s after every activation it asks to be placed.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/events.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/time/routine.h"

namespace game {

class EnableDisablePointsSnap;
class HpBar;

class DraggablePlayers : public engine::Component {
  public:
    using DragEndedDelegate = engine::Event<DraggablePlayers*>;
    static constexpr float kPlaceDelaySeconds = 0.1f;

    void OnEnable() override { StartRoutine(PlaceAfterActivation()); }
    void OnPointerDown(const engine::PointerEvent& e) override;
    void OnPointerHeld(const engine::PointerEvent& e) override;
    void OnPointerUp(const engine::PointerEvent& e) override;

    // Raised with this figure when a drag ends and when the figure is placed after activation.
    DragEndedDelegate _dragEndedCallback;
    engine::Event<> MouseDrag;
    engine::Event<> MouseUp;

    engine::ObjectRef SnapPoint() const { return _snapPoint; }
    void SnapPoint(engine::ObjectRef point) { _snapPoint = point; }
    HpBar* _HpBarSlider() const;
    void _HpBarSlider(HpBar* bar);
    bool IsDragged() const { return _isDragged; }

    void Fields(engine::FieldVisitor& v) override;

    engine::Ref<HpBar> _hpBarSlider;
    // Health shown by the figure's bar; set on the template.
    int32_t healthPlayer = 0;
    // The character (button number) whose figure this is, set when it is placed; -1 for none. The
    // line's order is kept by it.
    int32_t characterNumber = -1;
    engine::Ref<EnableDisablePointsSnap> _enableDisablePointsSnap;

  private:
    engine::Routine PlaceAfterActivation();
    void ShowPoints(bool shown) const;

    bool _isDragged = false;
    engine::Vec3 _mouseDragStartPos;
    engine::Vec3 _spriteDragStartPos;
    engine::ObjectRef _snapPoint;
};

}  // namespace game
