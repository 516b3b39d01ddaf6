#pragma once
// A scene played headless by the autoplay player, many times faster than real time, with a reading
// of the game at each whole second of game time. The balance and end-to-end tests run on it.
//
//   holdline::autoplay::Simulation sim("main", seed);
//   sim.Run(3600);                       // an hour of game time
//   sim.seconds().back().level ...
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/holdline/autoplay/autoplay_player.h"
#include "app/holdline/autoplay/event_log.h"
#include "app/holdline/autoplay/game_readout.h"
#include "engine/backend/headless/headless_runner.h"

namespace holdline::autoplay {

class Simulation {
  public:
    // Loads the scene into a fresh headless world (types registered and process state reset by the
    // caller). `frame` is the game time of one frame. load_error() tells whether the scene loaded.
    Simulation(const std::string& scene, uint32_t seed, PlayStyle style = {},
               double frame = engine::HeadlessRunner::kFrame);

    const std::string& load_error() const { return load_error_; }

    // Plays on for `seconds` of game time.
    void Run(double seconds);
    // Plays on until `done` holds for a reading taken after a frame, or `max_seconds` have passed;
    // whether it held. Checked after every frame.
    template <class Done>
    bool RunUntil(Done done, double max_seconds) {
        const double end = Now() + max_seconds;
        while (Now() < end) {
            Step();
            if (done(ReadGame(runner_->world()))) return true;
        }
        return false;
    }

    // Ends the run as closing the window does: the game loses focus (and saves).
    void Quit();

    double Now() const;
    const std::vector<GameReadout>& seconds() const { return readings_; }
    // What happened so far, observed after every frame.
    const std::vector<GameEvent>& events() const { return log_.events(); }
    AutoplayPlayer& player() { return player_; }
    engine::HeadlessRunner& runner() { return *runner_; }

  private:
    void Step();

    std::unique_ptr<engine::HeadlessRunner> runner_;
    AutoplayPlayer player_;
    double frame_;
    long next_second_ = 0;
    std::vector<GameReadout> readings_;
    EventLog log_;
    std::vector<engine::InputEvent> events_;
    std::string load_error_;
};

}  // namespace holdline::autoplay
