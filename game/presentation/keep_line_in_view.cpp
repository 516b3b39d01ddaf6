/*
 * Moves the camera left on views narrower than the reference width, working from the x stored in
 * Awake so that the shift does not add up over frames.
 */
#include "game/presentation/keep_line_in_view.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/view_shape.h"
#include "engine/render/camera.h"
#include "engine/time/world.h"

namespace game {

float KeepLineInView::ShiftFor(float view_width, float pixels_per_unit) {
    if (!(pixels_per_unit > 0)) return 0;
    // Half the missing width, as the view narrows on both sides: 200 pixels short at 100 pixels
    // per unit gives -1.
    return -std::max(0.0f, engine::kReferenceViewWidth - view_width) / 2 / pixels_per_unit;
}

void KeepLineInView::Awake() { _sceneX = gameObject().position().x; }

void KeepLineInView::Update() {
    const engine::Camera* camera = GetComponent<engine::Camera>();
    const engine::World* w = scene().world();
    if (!camera || !w) return;
    const engine::Vec2 screen = w->ScreenSize();
    engine::Vec3 at = gameObject().position();
    const float x = _sceneX + ShiftFor(screen.x, camera->PixelsPerUnit(screen));
    if (at.x == x) return;
    at.x = x;
    gameObject().SetPosition(at);
}

}  // namespace game
