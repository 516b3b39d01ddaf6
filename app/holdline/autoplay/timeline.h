#pragma once
// The timeline of a run: one CSV row per second of game time, for the balance plot and for checking
// a long simulated run by eye.
//
//   Timeline timeline;
//   if (!timeline.Open("run.csv", error)) ...
//   each frame: timeline.Sample(world);
#include <cstdio>
#include <string>

#include "app/holdline/autoplay/game_readout.h"
#include "engine/time/world.h"

namespace holdline::autoplay {

class Timeline {
  public:
    static constexpr const char* kHeader =
        "time_s,gems,damage_total,level,chapter,characters_bought,figures_alive,zombies_in_play,live_objects,"
        "cheapest_price,kill_gems,line_health,boss_level,bosses_in_play";

    Timeline() = default;
    ~Timeline();
    Timeline(const Timeline&) = delete;
    Timeline& operator=(const Timeline&) = delete;

    // Creates the file and writes the header; false with `error` set when it cannot.
    bool Open(const std::string& path, std::string& error);
    // Writes a row for each whole second of game time reached since the last call.
    void Sample(engine::World& world);
    bool Close();  // false when a write failed

    static std::string Row(const GameReadout& r, long second);

  private:
    std::FILE* file_ = nullptr;
    long next_second_ = 0;
    bool failed_ = false;
};

}  // namespace holdline::autoplay
