// holdline: the game. Opens the main scene in a window, or any scene of content/scenes/; see --help.
// Exit status: 0 done, 1 the window, the scene or the screenshot failed, 2 a bad command line.
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <tuple>
#include <system_error>
#include <vector>

#include "app/holdline/autoplay/autoplay_player.h"
#include "app/holdline/autoplay/injected_input.h"
#include "app/holdline/autoplay/screen_look.h"
#include "app/holdline/autoplay/event_log.h"
#include "app/holdline/autoplay/timeline.h"
#include "app/holdline/demo/register_demo_types.h"
#include "app/holdline/game_types.h"
#include "app/holdline/options.h"
#include "app/holdline/web_probe.h"
#include "engine/backend/headless/headless_backend.h"
#include "engine/backend/sdl/data_folder.h"
#include "engine/backend/sdl/sdl_backend.h"
#include "engine/backend/sdl/web_page.h"
#include "engine/core/scene_loader.h"
#include "engine/setup/engine_setup.h"
#include "engine/system/allocator.h"
#include "engine/system/analytics.h"
#include "engine/system/content.h"
#include "engine/system/data_folder.h"
#include "engine/system/preferences.h"
#include "engine/system/random.h"
#include "engine/time/world.h"
#include "game/economy/save_and_load.h"

namespace {

volatile std::sig_atomic_t g_stop = 0;

void OnStopSignal(int) {
    g_stop = 1;
}

int Fail(int status, const std::string& message) {
    std::fprintf(stderr, "holdline: %s\n", message.c_str());
    return status;
}

// The headless clock advances one 60th of a second per frame; an interrupt closes the game as the
// window's close button would, so that it still saves.
class HeadlessGameBackend : public engine::HeadlessBackend {
  public:
    void PollEvents(std::vector<engine::InputEvent>& out) override {
        HeadlessBackend::PollEvents(out);
        if (g_stop && !quit_sent_) {
            quit_sent_ = true;
            out.push_back(engine::InputEvent{engine::InputEvent::Kind::Quit, {}, 0, 0});
        }
    }

  private:
    bool quit_sent_ = false;
};

void ReportPeakMemory() {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return;
    char line[256];
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, "VmHWM:", 6) == 0) std::fprintf(stderr, "holdline: peak resident%s", line + 6);
    std::fclose(f);
}

// One run of the game over its backend: the scene loaded into a world, stepped frame by frame until
// the frame count is reached or the game quits, then closed as closing the window closes it.
class GameRun {
  public:
    GameRun(engine::Backend& backend, std::unique_ptr<HeadlessGameBackend> headless,
            std::unique_ptr<engine::sdl::SdlBackend> window, const holdline::Options& options)
        : headless_(std::move(headless)),
          window_(std::move(window)),
          input_(backend),
          world_(input_),
          options_(options) {
        engine::AddStandardSystems(world_);
        if (options.seed) engine::Random::Seed(*options.seed);
        if (options.autoplay) {
            holdline::autoplay::PlayStyle style;
            if (options.stop_buying_at) style.buy_until = static_cast<double>(*options.stop_buying_at);
            player_.emplace(options.seed ? *options.seed : std::random_device{}(), style);
        }
        // A screenshot alone means one frame.
        frames_ = options.frames ? *options.frames : (options.screenshot.empty() ? -1 : 1);
        // For measurements (bench/window): a line on standard error once the first frame shows, and the
        // peak resident memory at the end.
        report_first_frame_ = std::getenv("HOLDLINE_MEASURE") != nullptr;
    }

    bool Load(std::string& error) {
        if (!options_.timeline.empty() && !timeline_.Open(options_.timeline, error)) return false;
        if (!options_.events.empty() && !events_.Open(options_.events, error)) return false;
        const engine::SceneLoadResult loaded = engine::SceneLoader::LoadNamed(world_.scene(), options_.scene);
        if (!loaded.ok) error = "scene \"" + options_.scene + "\": " + loaded.error;
        return loaded.ok;
    }

    // One frame; false once the run is over.
    bool Frame() {
        if ((frames_ >= 0 && frame_ >= frames_) || world_.QuitRequested()) return false;
        if (headless_) headless_->Advance(1.0 / 60.0);
        if (player_) {
            std::vector<engine::InputEvent> taps;
            player_->Act(world_, taps);
            for (const engine::InputEvent& e : taps) input_.Push(e);
        }
        world_.Step();
        timeline_.Sample(world_);
        if (!options_.events.empty()) events_.Observe(world_);
        if (options_.report_zombies) ReportZombies();
        if (window_ && options_.screenshot_every && (frame_ + 1) % *options_.screenshot_every == 0) {
            // For documentation and checks by eye: the window now, as FILE-<frame>.png.
            char suffix[32];
            std::snprintf(suffix, sizeof suffix, "-%06ld.png", frame_ + 1);
            window_->Screenshot(options_.screenshot.substr(0, options_.screenshot.size() - 4) + suffix);
        }
        if (frame_ == 0 && report_first_frame_) {
            std::fputs("holdline: first frame\n", stderr);
            std::fflush(stderr);
        }
        // The sound device is tried once the second frame is shown (several milliseconds of start-up
        // with no device): the frames' own time is counted from there.
        if (frame_ == 1 && report_first_frame_) processor_after_first_ = std::clock();
        ++frame_;
        return true;
    }

    // Writes the screenshot, if asked for, and ends the game as closing the window does: it loses
    // focus and saves. The exit status.
    int Finish() {
        const std::clock_t frames_end = std::clock();
        int status = 0;
        if (!options_.screenshot.empty() && !world_.QuitRequested() &&
            !window_->Screenshot(options_.screenshot))
            status = Fail(1, "cannot write the screenshot \"" + options_.screenshot + "\"");
        if (world_.HasFocus()) world_.scene().BroadcastFocus(false);
        engine::Preferences::Save();
        engine::Analytics::WaitForChecks();  // no worker outlives the game
        if (report_first_frame_) ReportMeasures(frames_end);
        if (!timeline_.Close())
            status = Fail(1, "the timeline \"" + options_.timeline + "\" was not written in full");
        if (!events_.Close()) status = Fail(1, "the events \"" + options_.events + "\" were not written in full");
        return status;
    }

    engine::World& world() { return world_; }

  private:
    // The peak memory, the renderer and the processor time of a frame after the second (all threads,
    // waits for the frame pace excluded), for bench/window.
    void ReportMeasures(std::clock_t frames_end) const {
        ReportPeakMemory();
        if (window_) std::fprintf(stderr, "holdline: renderer %s\n", window_->renderer_name());
        if (frame_ > 2 && processor_after_first_ != static_cast<std::clock_t>(-1)) {
            const double ms = 1000.0 * static_cast<double>(frames_end - processor_after_first_) /
                              CLOCKS_PER_SEC / static_cast<double>(frame_ - 2);
            std::fprintf(stderr, "holdline: processor per frame %.3f ms\n", ms);
        }
    }

    // For scripts that tap the zombies (tools/screens.sh): where they are, twice a game second.
    void ReportZombies() {
        const double now = world_.time().time();
        if (now < next_report_) return;
        next_report_ = (std::floor(now / kReportEvery) + 1) * kReportEvery;
        std::printf("zombies %.1f", now);
        for (const engine::Vec2& at : holdline::autoplay::ZombiesOnScreen(world_))
            std::printf(" %d,%d", static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(at.y)));
        std::putchar('\n');
        std::fflush(stdout);
    }
    static constexpr double kReportEvery = 0.5;

    std::unique_ptr<HeadlessGameBackend> headless_;
    std::unique_ptr<engine::sdl::SdlBackend> window_;
    // The autoplay player's pointer events join the backend's own, in a window as headless.
    holdline::autoplay::InjectedInput input_;
    engine::World world_;
    std::optional<holdline::autoplay::AutoplayPlayer> player_;
    holdline::autoplay::Timeline timeline_;
    holdline::autoplay::EventLog events_;
    holdline::Options options_;
    long frames_ = -1;
    long frame_ = 0;
    double next_report_ = 0;
    bool report_first_frame_ = false;
    std::clock_t processor_after_first_ = static_cast<std::clock_t>(-1);
};

}  // namespace

int main(int argc, char** argv) {
    engine::UseCompactAllocator();
    std::vector<std::string> args(argv + 1, argv + argc);
    holdline::Options options;
    std::string error;
    if (!holdline::ParseOptions(args, options, error)) return Fail(2, error);
    if (options.help) {
        std::fputs(holdline::UsageText(), stdout);
        return 0;
    }

    if (!options.content_dir.empty()) {
        std::error_code ec;
        if (!std::filesystem::is_directory(options.content_dir, ec))
            return Fail(2, "no content folder \"" + options.content_dir + "\"");
        engine::Content::SetDir(std::filesystem::absolute(options.content_dir, ec));
    }

    holdline::RegisterGameSceneTypes();
    holdline::demo::RegisterDemoTypes();  // the demo scenes add theirs

    if (!engine::SceneLoader::Exists(options.scene))
        return Fail(2,
                    "no scene \"" + options.scene + "\" in " + (engine::Content::Dir() / "scenes").string());

    // The data folder (engine::DataFolder decides): --data-dir, else HOLDLINE_DATA_DIR, else the
    // platform's preference folder.
    if (!options.data_dir.empty()) {
        std::error_code ec;
        const std::filesystem::path named = std::filesystem::absolute(options.data_dir, ec);
        std::filesystem::create_directories(named, ec);
        if (!std::filesystem::is_directory(named, ec))
            return Fail(1, "cannot use the data folder \"" + options.data_dir + "\"");
        engine::DataFolder::SetNamedDir(named);
    }
    else
        engine::DataFolder::SetDir(engine::sdl::PreferenceFolder());

    std::unique_ptr<HeadlessGameBackend> headless;
    std::unique_ptr<engine::sdl::SdlBackend> window;
    engine::Backend* backend = nullptr;
    if (options.headless) {
        headless = std::make_unique<HeadlessGameBackend>();
        if (options.window)
            headless->SetScreenPoints(
                {static_cast<float>(options.window->first), static_cast<float>(options.window->second)});
        backend = headless.get();
        std::signal(SIGINT, OnStopSignal);
        std::signal(SIGTERM, OnStopSignal);
    } else {
        engine::sdl::SdlOptions sdl_options;
        sdl_options.software = options.software;
        sdl_options.screenshots = !options.screenshot.empty();
        if (options.window) std::tie(sdl_options.window_width, sdl_options.window_height) = *options.window;
        window = engine::sdl::SdlBackend::Create(sdl_options, error);
        if (!window) return Fail(1, error);
        backend = window.get();
    }

    auto run = std::make_unique<GameRun>(*backend, std::move(headless), std::move(window), options);
    if (!run->Load(error)) return Fail(1, error);
#ifdef __EMSCRIPTEN__
    // The browser calls each frame; the run lives on with the page after main returns.
    holdline::web::SetProbeWorld(&run->world());
    engine::sdl::web::RunFrameLoop([r = run.release()] { return r->Frame(); });
    return 0;
#else
    while (run->Frame()) {
    }
    return run->Finish();
#endif
}
