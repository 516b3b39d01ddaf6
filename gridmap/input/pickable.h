#pragma once
// A click picks the object, or unpicks it if it is picked; a picked object shows its marker. Clicks
// during a drag are ignored, and a drag neither picks nor unpicks.
#include <span>

#include "engine/core/component.h"
#include "engine/core/events.h"
#include "engine/core/ref.h"
#include "gridmap/input/pick_marker.h"
#include "gridmap/model/grid_coordinates.h"

namespace CustomInput::Picking {

class Pickable final : public engine::Component {
  public:
    Pickable() = default;
    // A copy starts neither picked nor dragged.
    Pickable(const Pickable& other) : engine::Component(other), _marker(other._marker) {}

    void Awake() override;
    void OnPointerClick(const engine::PointerEvent& event) override;
    void OnBeginDrag(const engine::PointerEvent& event) override;
    void OnEndDrag(const engine::PointerEvent& event) override;
    void Fields(engine::FieldVisitor& v) override;

    engine::Event<>& Picked() { return _picked; }
    engine::Event<>& Unpicked() { return _unpicked; }

    void Init(std::span<const GridMap::Model::GridCoordinates> shape);
    // Runs in full even when the object is not picked.
    void Unpick();

    bool IsPicked() const { return _isPicked; }
    bool IsDragged() const { return _isDragged; }

  private:
    void Pick();

    engine::Ref<PickMarker> _marker;
    bool _isPicked = false;
    bool _isDragged = false;
    engine::Event<> _picked;
    engine::Event<> _unpicked;
};

}  // namespace CustomInput::Picking
