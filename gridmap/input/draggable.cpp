#include "gridmap/input/draggable.h"

#include "engine/core/game_object.h"

namespace CustomInput {

void Draggable::Awake() {
    _camera = engine::Camera::main(scene());
}

void Draggable::OnBeginDrag(const engine::PointerEvent&) {
    _draggingBegun.Raise();
}

void Draggable::OnDrag(const engine::PointerEvent& event) {
    // The object's own position jumps to the pointer; the grab offset is dropped on purpose.
    const engine::Camera* camera = _camera.get();
    const engine::Vec3 world = camera ? camera->ScreenToWorldPoint(event.screen) : event.world;
    engine::GameObject& object = gameObject();
    object.SetPosition({world.x, world.y, object.position().z});
}

void Draggable::OnEndDrag(const engine::PointerEvent&) {
    _draggingFinished.Raise();
}

}  // namespace CustomInput
