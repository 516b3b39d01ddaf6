#pragma once
// A game left running for hours: a scene played headless at full speed by the autoplay player (its
// purchases, taps, drags and menus, as in the balance runs), read every game hour for what must stay
// bounded (live objects, waiting routines, running tweens, timers, resident memory) and for the
// processor time of its frames. The soak program (bench/soak) prints the readings; tests plant leaks.
//
//   SoakOptions options;  options.scene = "main";  options.hours = 8;
//   SoakResult result = RunSoak(options, [](const HourReading& r) { print r; });
//   result.grew ...
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/holdline/autoplay/autoplay_player.h"
#include "app/holdline/autoplay/game_readout.h"
#include "engine/backend/headless/headless_runner.h"

namespace holdline::autoplay {

struct SoakOptions {
    std::string scene = "main";
    double hours = 8;
    double hour_seconds = 3600;  // game seconds in one reading's hour (tests take shorter ones)
    uint32_t seed = 1;
    bool play = true;            // false: no pointer at all, the game left alone
    PlayStyle style;
};

struct HourReading {
    double hour = 0;  // game hours since the start
    size_t objects = 0, routines = 0, tweens = 0, timers = 0;  // at the hour's end
    // The fewest and the most live objects of any frame of the hour: crowds of zombies and gold come
    // and go, a leak raises the floor.
    size_t objects_floor = 0, objects_peak = 0;
    double megabytes = 0;                   // resident memory of the process
    double frame_ms_mean = 0, frame_ms_max = 0;  // processor time of the hour's frames
    GameReadout game;                            // where play stands: it must be moving
};

struct SoakResult {
    std::string error;  // the scene did not load
    std::vector<HourReading> hours;
    bool grew = false;  // see GrewWithoutBound
};

// Runs besides the frame loop, once before each frame: a test plants a leak with it.
using SoakFrameHook = std::function<void(engine::HeadlessRunner&)>;

// Plays the scene; `on_hour` sees each reading as it is taken (the last one may cover part of an
// hour). Types are registered and the process state reset by the caller.
SoakResult RunSoak(const SoakOptions& options, const std::function<void(const HourReading&)>& on_hour = {},
                   const SoakFrameHook& each_frame = {});

// The last hour is above twice the first on live objects (the hour's floor) or on memory at its end.
bool GrewWithoutBound(const std::vector<HourReading>& hours);

// Resident memory of this process in megabytes (0 where the system does not say); under the address
// sanitizer without the blocks its heap holds free or in quarantine (they would look like growth).
double ResidentMegabytes();

}  // namespace holdline::autoplay
