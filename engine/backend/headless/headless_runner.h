#pragma once
// A world on the headless backend with the verbs tests use: step frames and seconds on the manual
// clock, press and release the pointer, lose focus.
#include <memory>

#include "engine/backend/headless/headless_backend.h"
#include "engine/time/world.h"

namespace engine {

class HeadlessRunner {
public:
    static constexpr double kFrame = 1.0 / 60.0;

    explicit HeadlessRunner(Vec2 screen = {1280, 720});
    ~HeadlessRunner();

    World& world() { return *world_; }
    Scene& scene() { return world_->scene(); }
    HeadlessBackend& backend() { return backend_; }
    RecordingAudioDevice& audio() { return backend_.recording(); }

    void Frame(double dt = kFrame);
    void Frames(int count, double dt = kFrame);
    // Steps whole frames until at least `seconds` of game time have passed.
    void Seconds(double seconds, double dt = kFrame);

    void PointerDown(Vec2 screen, int button = 0);
    void PointerMove(Vec2 screen);
    void PointerUp(Vec2 screen, int button = 0);
    // Press and release at one place, one frame apart.
    void Click(Vec2 screen);
    void Key(int key, bool down);
    void Focus(bool gained);

private:
    HeadlessBackend backend_;
    std::unique_ptr<World> world_;
};

}  // namespace engine
