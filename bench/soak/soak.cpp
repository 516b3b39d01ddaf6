// A game left running: plays a scene headless, at full speed, for hours of game time, with the autoplay
// player doing what a player does (purchases, taps on zombies, drags of figures, the menus), and prints
// every simulated hour what must stay bounded: live objects, waiting routines, running tweens, timers,
// the resident memory, and the processor time of a frame (mean and worst of the hour). Live objects are
// given at the hour's end with the fewest and the most of the hour.
//
//   holdline_soak [--scene NAME] [--hours H] [--seed N] [--no-taps]   (defaults: main, 8 hours, seed 1)
//
// --no-taps leaves the game alone: no pointer at all. Exits 1 if the last hour is above twice the first on
// live objects (the fewest of the hour: a crowd comes and goes, a leak stays) or on memory.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/holdline/autoplay/soak.h"
#include "app/holdline/demo/register_demo_types.h"
#include "engine/core/scene_loader.h"
#include "engine/setup/engine_setup.h"
#include "engine/system/data_folder.h"
#include "engine/system/log.h"
#include "engine/system/random.h"
#include "game/economy/save_and_load.h"
#include "game/state/game_state.h"

namespace {

using holdline::autoplay::HourReading;
using holdline::autoplay::SoakOptions;

bool Parse(int argc, char** argv, SoakOptions& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--scene" && i + 1 < argc) {
            o.scene = argv[++i];
        } else if (a == "--hours" && i + 1 < argc) {
            char* end = nullptr;
            o.hours = std::strtod(argv[++i], &end);
            if (*end || !(o.hours > 0 && o.hours <= 24 * 30)) return false;
        } else if (a == "--seed" && i + 1 < argc) {
            char* end = nullptr;
            const unsigned long seed = std::strtoul(argv[++i], &end, 10);
            if (*end || seed > 0xffffffffUL) return false;
            o.seed = static_cast<uint32_t>(seed);
        } else if (a == "--no-taps") {
            o.play = false;
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    SoakOptions options;
    if (!Parse(argc, argv, options)) {
        std::fprintf(stderr, "usage: holdline_soak [--scene NAME] [--hours H] [--seed N] [--no-taps]\n");
        return 2;
    }
    engine::ResetEngineState();
    engine::Log::SetPrinting(false);
    holdline::demo::RegisterEveryType();
    game::ResetGameState();
    engine::Random::Seed(options.seed);
    const auto data = std::filesystem::temp_directory_path() / ("holdline-soak-" + std::to_string(::getpid()));
    std::filesystem::create_directories(data);
    engine::DataFolder::SetDir(data);
    if (!engine::SceneLoader::Exists(options.scene)) {
        std::fprintf(stderr, "holdline_soak: no scene \"%s\"\n", options.scene.c_str());
        return 2;
    }
    std::printf("scene %s, %.2f hours of game time at 60 frames a second, %s\n", options.scene.c_str(), options.hours,
                options.play ? "played by the autoplay player" : "left alone");
    const auto start = std::chrono::steady_clock::now();
    const holdline::autoplay::SoakResult result = holdline::autoplay::RunSoak(options, [&](const HourReading& r) {
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("%6.2f h  objects %6zu (%zu to %zu)  routines %5zu  tweens %5zu  timers %3zu  memory %7.1f MB  "
                    "frame %6.3f ms (worst %6.2f)  chapter %3d level %d  purchases %5d  zombies %3d  (%.0f s)\n",
                    r.hour, r.objects, r.objects_floor, r.objects_peak, r.routines, r.tweens, r.timers, r.megabytes, r.frame_ms_mean, r.frame_ms_max,
                    r.game.chapter, r.game.level, r.game.purchases, r.game.zombies_in_play, wall);
        std::fflush(stdout);
    });
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    if (!result.error.empty()) {
        std::fprintf(stderr, "holdline_soak: scene \"%s\": %s\n", options.scene.c_str(), result.error.c_str());
        return 1;
    }
    if (result.grew) {
        std::printf("holdline_soak: grew without bound (the last hour above twice the first)\n");
        return 1;
    }
    return 0;
}
