/*
 * Runs the game headless with the autoplay player at the controls and collects what happens. Each
 * Step lets the player act on the current world, pushes its events to the backend, runs one frame
 * of fixed length, and then lets the log and the readout see the result. Player events must be
 * pushed before the frame that is to use them.
 */
#include "app/holdline/autoplay/simulation.h"

#include "engine/core/scene_loader.h"
#include "engine/setup/engine_setup.h"

namespace holdline::autoplay {

// A scene that fails to load does not throw; the reason is kept in load_error_, which is never
// left empty on failure.
Simulation::Simulation(const std::string& scene, uint32_t seed, PlayStyle style, double frame)
    : runner_(std::make_unique<engine::HeadlessRunner>()), player_(seed, style), frame_(frame) {
    engine::AddStandardSystems(runner_->world());
    const engine::SceneLoadResult loaded = engine::SceneLoader::LoadNamed(runner_->scene(), scene);
    if (!loaded.ok) load_error_ = loaded.error.empty() ? "the scene did not load" : loaded.error;
}

double Simulation::Now() const {
    return runner_->world().scheduler().time();
}

void Simulation::Step() {
    events_.clear();
    player_.Act(runner_->world(), events_);
    for (const engine::InputEvent& e : events_) runner_->backend().Push(e);
    runner_->Frame(frame_);
    log_.Observe(runner_->world());
    const double now = Now();
    if (now >= static_cast<double>(next_second_)) {
        GameReadout reading = ReadGame(runner_->world());
        // A frame that passes several whole seconds gives each its own row with the same reading:
        // with 3 due and the time at 5.2, rows 3, 4 and 5 are added.
        while (static_cast<double>(next_second_) <= now) {
            reading.time_s = static_cast<double>(next_second_++);
            readings_.push_back(reading);
        }
    }
}

// Runs whole frames, so it may end up to a frame late. The small tolerance keeps rounding in the
// summed frame times from adding one more step.
void Simulation::Run(double seconds) {
    const double end = Now() + seconds;
    while (Now() < end - 1e-9) Step();
}

void Simulation::Quit() {
    runner_->Focus(false);
}

}  // namespace holdline::autoplay
