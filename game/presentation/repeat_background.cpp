/*
 * Treats the child objects as a ring of scenery layers: when the camera nears the rightmost one,
 * the leftmost is moved beyond it and a delayed stop ends the move. The shared `isMove` flag also
 * gates MoverBackground, so clearing it halts the scrolling there too.
 */
#include "game/presentation/repeat_background.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"

namespace game {
namespace {

// The game's camera even while the loading screen has it switched off: the camera tagged "MainCamera".
engine::Camera* GameCamera(const engine::Scene& scene) {
    engine::Camera* first = nullptr;
    for (engine::ComponentId id : scene.ComponentsOfType(engine::TypeRegistry::Of<engine::Camera>())) {
        auto* camera = scene.GetAs<engine::Camera>(id);
        const engine::GameObject* object = camera ? scene.Get(camera->object().id()) : nullptr;
        if (!object || object->isTemplate() || camera->IsDestroyed()) continue;
        if (object->CompareTag("MainCamera")) return camera;
        // Remembered as a fallback; a tagged camera later in the list still wins.
        if (!first) first = camera;
    }
    return first;
}

}  // namespace

void RepeatBackground::Start() {
    engine::GameObject& self = gameObject();
    if (engine::Camera* camera = GameCamera(self.scene())) {
        _viewZoneCamera = 2 * camera->orthographicSize;
        _cameraTransform = camera->object();
    }
    _layers.clear();
    for (engine::ObjectId child : self.children()) _layers.emplace_back(scene(), child);
    // Assumes the children are listed from left to right. With no children the right index is -1,
    // which Update's empty check keeps from being used.
    _leftIndex = 0;
    _rightIndex = static_cast<int32_t>(_layers.size()) - 1;
}

void RepeatBackground::Update() {
    if (!isMove || _layers.empty()) return;
    const engine::GameObject* camera = _cameraTransform.get();
    const engine::GameObject* right = _layers[static_cast<size_t>(_rightIndex)].get();
    if (!camera || !right) return;
    // With the right layer at x 20 and a view zone of 10, this fires once the camera is past x 10.
    if (camera->position().x > right->position().x - _viewZoneCamera) {
        Recycle();
        StartRoutine(StopMove());
    }
}

void RepeatBackground::Recycle() {
    engine::GameObject* left = _layers[static_cast<size_t>(_leftIndex)].get();
    const engine::GameObject* right = _layers[static_cast<size_t>(_rightIndex)].get();
    if (!left || !right) return;
    const engine::GameObject* parent = gameObject().parent().get();
    const float y = parent ? parent->position().y : 0;
    // The height comes from the parent of this object, or 0 without one, and z is reset to 0.
    left->SetPosition({right->position().x + _backgroundSize, y, 0});
    // With three layers, left 0 and right 2 become left 1 and right 0; a left index of 2 wraps to
    // 0.
    _rightIndex = _leftIndex;
    _leftIndex = _leftIndex + 1 == static_cast<int32_t>(_layers.size()) ? 0 : _leftIndex + 1;
}

engine::Routine RepeatBackground::StopMove() {
    // Scrolling goes on during this wait, as `isMove` is still set.
    co_await engine::WaitSeconds{kStopSeconds};
    isMove = false;
}

}  // namespace game
