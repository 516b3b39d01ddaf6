// A game left running: plays a scene headless, at full speed, for hours of game time, and prints every
// simulated hour what must stay bounded: live objects, waiting routines, running tweens, timers and the
// resident memory. A pointer taps the zombie in front every second, as an idle player would now and then.
//
//   holdline_soak [--scene NAME] [--hours H] [--no-taps]     (defaults: combat, 8 hours, taps on)
//
// Exits 1 if the last hour ends with more than twice the live objects or memory of the first.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/holdline/demo/register_demo_types.h"
#include "engine/backend/headless/headless_runner.h"
#include "engine/core/scene_loader.h"
#include "engine/render/camera.h"
#include "engine/setup/engine_setup.h"
#include "engine/system/data_folder.h"
#include "engine/system/log.h"
#include "engine/system/random.h"
#include "engine/tween/tween_system.h"
#include "game/combat/spawn_enemy2.h"
#include "game/economy/save_and_load.h"
#include "game/state/game_state.h"

namespace {

struct Options {
    std::string scene = "combat";
    double hours = 8;
    bool taps = true;
};

// Returns false on anything unknown. A --scene or --hours with no value after it also ends in the
// last branch, because its i + 1 < argc test fails.
bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--scene" && i + 1 < argc) {
            o.scene = argv[++i];
        } else if (a == "--hours" && i + 1 < argc) {
            char* end = nullptr;
            o.hours = std::strtod(argv[++i], &end);
            // *end rejects trailing text, as in 8h. Testing the accepted range and negating it
            // also refuses NaN, for which both comparisons are false. The upper limit is 720
            // hours.
            if (*end || !(o.hours > 0 && o.hours <= 24 * 30)) return false;
        } else if (a == "--no-taps") {
            o.taps = false;
        } else {
            return false;
        }
    }
    return true;
}

double ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    // The second field of statm is the resident size in pages, so 25600 pages of 4096 bytes come
    // out as 100 MB.
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

struct Figures {
    size_t objects = 0, routines = 0, tweens = 0, timers = 0;
    double megabytes = 0;
};

Figures Measure(engine::HeadlessRunner& run) {
    Figures f;
    f.objects = run.scene().ObjectCount();
    f.routines = run.world().scheduler().WaitingCount();
    f.timers = run.world().scheduler().TimerCount();
    if (const auto* tweens = run.world().GetSystem<engine::TweenSystem>()) f.tweens = tweens->RunningCount();
    f.megabytes = ResidentMegabytes();
    return f;
}

void Print(const char* when, const Figures& f, double wall_seconds) {
    std::printf("%-8s objects %6zu  routines %5zu  tweens %5zu  timers %3zu  memory %7.1f MB  (%.0f s)\n", when,
                f.objects, f.routines, f.tweens, f.timers, f.megabytes, wall_seconds);
    // Flushed so that each report appears when it is made, even if stdout is a pipe or a file and
    // so buffered in blocks.
    std::fflush(stdout);
}

// A tap on the first zombie still in play, where the camera shows it; the frames it took (a click
// takes two), or none.
int TapTheZombieInFront(engine::HeadlessRunner& run) {
    const engine::Camera* camera = engine::Camera::main(run.scene());
    for (const engine::ObjectRef& zombie : game::SpawnEnemy2::EnemyOnScene) {
        // Empty references are passed over. Without a camera every entry is skipped, so the result
        // is 0 and the caller steps a plain frame instead.
        if (!zombie || !camera) continue;
        const engine::Vec3 p = zombie->position();
        run.Click(camera->WorldToScreenPoint({p.x, p.y + 0.8f, 0}));
        return 2;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!Parse(argc, argv, options)) {
        std::fprintf(stderr, "usage: holdline_soak [--scene NAME] [--hours H] [--no-taps]\n");
        return 2;
    }
    engine::ResetEngineState();
    engine::Log::SetPrinting(false);
    holdline::demo::RegisterEveryType();
    game::ResetGameState();
    // The process id gives runs at the same time a folder each, so their data does not mix.
    const auto data = std::filesystem::temp_directory_path() / ("holdline-soak-" + std::to_string(::getpid()));
    std::filesystem::create_directories(data);
    engine::DataFolder::SetDir(data);
    game::SaveAndLoad::AppDataFolder = data;
    if (!engine::SceneLoader::Exists(options.scene)) {
        std::fprintf(stderr, "holdline_soak: no scene \"%s\"\n", options.scene.c_str());
        return 2;
    }

    int status = 0;
    {
        // The runner lives in this inner block so that it is destroyed before the data folder is
        // removed below.
        engine::HeadlessRunner run;
        engine::AddStandardSystems(run.world());
        const engine::SceneLoadResult loaded = engine::SceneLoader::LoadNamed(run.scene(), options.scene);
        if (!loaded.ok) {
            std::fprintf(stderr, "holdline_soak: scene \"%s\": %s\n", options.scene.c_str(), loaded.error.c_str());
            return 1;
        }
        std::printf("scene %s, %.2f hours of game time at 60 frames a second%s\n", options.scene.c_str(),
                    options.hours, options.taps ? ", a tap every second" : "");
        const auto start = std::chrono::steady_clock::now();
        auto wall = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
        // This frame runs before the start figures are taken and is not counted in frame.
        run.Frame();
        Print("start", Measure(run), wall());

        constexpr long kFramesPerSecond = 60;
        constexpr long kFramesPerHour = kFramesPerSecond * 3600;
        const auto total = static_cast<long>(options.hours * kFramesPerHour);
        Figures first_hour, last;
        long frame = 0, reported = 0;
        while (frame < total) {
            // Counting 2 frames for a tap does not upset the rhythm: frame goes 0, 2, 3 and on to
            // 60, where the next tap is due.
            int stepped = options.taps && frame % kFramesPerSecond == 0 ? TapTheZombieInFront(run) : 0;
            if (stepped == 0) {
                run.Frame();
                stepped = 1;
            }
            frame += stepped;
            // Integer division gives the whole hours passed, and the second test adds a report at
            // the end. With --hours 1.5 the total is 324000 frames, so lines come at 216000 (1.00
            // h) and 324000 (1.50 h). The test is >= because a tap can carry frame one past the
            // total.
            if (frame / kFramesPerHour > reported || frame >= total) {
                reported = frame / kFramesPerHour;
                last = Measure(run);
                char when[32];
                std::snprintf(when, sizeof when, "%.2f h", static_cast<double>(frame) / kFramesPerHour);
                Print(when, last, wall());
                // In a run of 1.5 hours reported is still 1 at the final report, and the objects
                // test keeps that report from replacing the baseline.
                if (reported == 1 && !first_hour.objects) first_hour = last;
            }
        }
        // A run shorter than an hour never sets first_hour, so its growth is not judged and status
        // stays 0.
        if (first_hour.objects && (last.objects > 2 * first_hour.objects || last.megabytes > 2 * first_hour.megabytes)) {
            std::printf("holdline_soak: grew without bound\n");
            status = 1;
        }
    }
    std::error_code ec;
    // A failed removal is put in ec rather than thrown, so status is still returned.
    std::filesystem::remove_all(data, ec);
    return status;
}
