/*
 * Drives a world by hand on a manual clock: each input call queues one event on the backend, then
 * runs a frame of kFrame seconds, so input also moves game time on.
 */
#include "engine/backend/headless/headless_runner.h"

#include <cmath>

namespace engine {

HeadlessRunner::HeadlessRunner(Vec2 screen) : backend_(screen), world_(std::make_unique<World>(backend_)) {}
// The world was built on backend_, so it goes first, while the backend still exists.
HeadlessRunner::~HeadlessRunner() { world_.reset(); }

void HeadlessRunner::Frame(double dt) {
    backend_.Advance(dt);
    world_->Step();
}

void HeadlessRunner::Frames(int count, double dt) {
    for (int i = 0; i < count; ++i) Frame(dt);
}

void HeadlessRunner::Seconds(double seconds, double dt) {
    // Rounds up: 0.51 s at 1/60 is 30.6, so 31 frames. The small subtraction keeps a quotient a
    // hair above 30 from costing an extra frame.
    const auto frames = static_cast<int>(std::ceil(seconds / dt - 1e-9));
    Frames(frames, dt);
}

void HeadlessRunner::PointerDown(Vec2 p, int button) {
    backend_.Push({InputEvent::Kind::PointerDown, p, button, 0});
    Frame();
}
void HeadlessRunner::PointerMove(Vec2 p) {
    backend_.Push({InputEvent::Kind::PointerMove, p, 0, 0});
    Frame();
}
void HeadlessRunner::PointerUp(Vec2 p, int button) {
    backend_.Push({InputEvent::Kind::PointerUp, p, button, 0});
    Frame();
}
void HeadlessRunner::Click(Vec2 p) {
    PointerDown(p);
    PointerUp(p);
}
void HeadlessRunner::Key(int key, bool down) {
    backend_.Push({down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp, {}, 0, key});
    Frame();
}
void HeadlessRunner::Focus(bool gained) {
    backend_.Push({gained ? InputEvent::Kind::FocusGained : InputEvent::Kind::FocusLost, {}, 0, 0});
    Frame();
}

}  // namespace engine
