/*
 * Steps one scene frame by frame without a window and condenses the frames into hourly readings.
 * For each frame RunSoak calls the hook, lets the player queue its input, steps the runner, then
 * adds the frame's processor time and live object count to running figures. At an hour's end those
 * figures become an HourReading, which is stored, handed to the caller and followed by a fresh
 * start. After the loop GrewWithoutBound judges the stored readings.
 */
#include "app/holdline/autoplay/soak.h"

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <fstream>

#include "engine/core/scene_loader.h"
#include "engine/setup/engine_setup.h"
#include "engine/system/random.h"
#include "engine/tween/tween_system.h"

#if defined(__SANITIZE_ADDRESS__)
#define HOLDLINE_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HOLDLINE_ADDRESS_SANITIZER 1
#endif
#endif
#ifdef HOLDLINE_ADDRESS_SANITIZER
// The sanitizer's runtime has them (g++ ships no header for them).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
extern "C" size_t __sanitizer_get_heap_size();
#endif

namespace holdline::autoplay {
namespace {

// Reads the calling thread's own processor clock, so waits and other threads' work are not
// counted. Only the difference between two calls means anything.
double ProcessorMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

}  // namespace

// The second number in statm is the resident size in pages, hence the scaling: 25600 pages of 4096
// bytes give 100.
double ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    if (!(statm >> pages >> resident)) return 0;
    double bytes = static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE));
#ifdef HOLDLINE_ADDRESS_SANITIZER
    // The sanitizer keeps freed blocks in a quarantine of up to 256 MB before it reuses them, so a game
    // that frees as much as it allocates looks as if it grew for minutes: its heap's blocks that are not
    // allocated are not the game's.
    bytes -= static_cast<double>(__sanitizer_get_heap_size() - __sanitizer_get_current_allocated_bytes());
#endif
    return bytes / (1024.0 * 1024.0);
}

// Both comparisons are strict: a floor that goes from 100 to 200 objects has not grown, 201 has.
// The hours in between are not looked at, and a single reading has nothing to be compared with.
bool GrewWithoutBound(const std::vector<HourReading>& hours) {
    if (hours.size() < 2) return false;
    const HourReading& first = hours.front();
    const HourReading& last = hours.back();
    return last.objects_floor > 2 * first.objects_floor || last.megabytes > 2 * first.megabytes;
}

SoakResult RunSoak(const SoakOptions& options, const std::function<void(const HourReading&)>& on_hour,
                   const SoakFrameHook& each_frame) {
    SoakResult result;
    engine::Random::Seed(options.seed);  // the game's own chance: the same seed plays the same soak
    engine::HeadlessRunner run;
    engine::AddStandardSystems(run.world());
    const engine::SceneLoadResult loaded = engine::SceneLoader::LoadNamed(run.scene(), options.scene);
    if (!loaded.ok) {
        result.error = loaded.error.empty() ? "the scene did not load" : loaded.error;
        // The text is the result's only sign of a failed load, so it is never left empty.
        return result;
    }
    AutoplayPlayer player(options.seed, options.style);
    std::vector<engine::InputEvent> events;
    // With a frame of 1/60 s, 3600 s make 216000 frames, and 1.5 hours a total of 324000.
    const auto frames_per_hour = static_cast<long>(std::lround(options.hour_seconds / engine::HeadlessRunner::kFrame));
    const auto total = static_cast<long>(std::lround(options.hours * static_cast<double>(frames_per_hour)));
    double hour_ms = 0, hour_max = 0;
    long hour_frames = 0;
    size_t floor = SIZE_MAX, peak = 0;
    for (long frame = 1; frame <= total; ++frame) {
        if (each_frame) each_frame(run);
        // Taken after the hook, so the hook's cost is not charged to the frame; the player's work
        // is.
        const double before = ProcessorMs();
        if (options.play) {
            events.clear();
            player.Act(run.world(), events);
            for (const engine::InputEvent& e : events) run.backend().Push(e);
        }
        run.Frame();
        const double spent = ProcessorMs() - before;
        hour_ms += spent;
        hour_max = std::max(hour_max, spent);
        ++hour_frames;
        const size_t live = run.scene().ObjectCount();
        floor = std::min(floor, live);
        peak = std::max(peak, live);
        // The last frame takes a reading too: 1.5 hours give readings at hour 1 and hour 1.5.
        if (frame % frames_per_hour != 0 && frame != total) continue;
        HourReading r;
        r.hour = static_cast<double>(frame) / static_cast<double>(frames_per_hour);
        r.objects = run.scene().ObjectCount();
        r.objects_floor = floor;
        r.objects_peak = peak;
        r.routines = run.world().scheduler().WaitingCount();
        r.timers = run.world().scheduler().TimerCount();
        if (const auto* tweens = run.world().GetSystem<engine::TweenSystem>()) r.tweens = tweens->RunningCount();
        r.megabytes = ResidentMegabytes();
        r.frame_ms_mean = hour_ms / static_cast<double>(hour_frames);
        r.frame_ms_max = hour_max;
        r.game = ReadGame(run.world());
        result.hours.push_back(r);
        if (on_hour) on_hour(r);
        hour_ms = hour_max = 0;
        hour_frames = 0;
        // Back to the largest value, so the next frame sets the floor. Carried over, an early low
        // would hide a later rise.
        floor = SIZE_MAX;
        peak = 0;
    }
    result.grew = GrewWithoutBound(result.hours);
    return result;
}

}  // namespace holdline::autoplay
