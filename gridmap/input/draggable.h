#pragma once
// Makes an object follow the pointer while it is dragged and reports when the drag begins and ends.
// Knows nothing of the grid.
#include "engine/core/component.h"
#include "engine/core/events.h"
#include "engine/core/ref.h"
#include "engine/render/camera.h"

namespace CustomInput {

class Draggable final : public engine::Component {
  public:
    void Awake() override;
    void OnBeginDrag(const engine::PointerEvent& event) override;
    void OnDrag(const engine::PointerEvent& event) override;
    void OnEndDrag(const engine::PointerEvent& event) override;

    engine::Event<>& DraggingBegun() { return _draggingBegun; }
    engine::Event<>& DraggingFinished() { return _draggingFinished; }

  private:
    engine::Ref<engine::Camera> _camera;
    engine::Event<> _draggingBegun;
    engine::Event<> _draggingFinished;
};

}  // namespace CustomInput
