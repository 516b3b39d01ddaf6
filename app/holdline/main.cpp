// holdline: the game. Opens the main scene in a window, or any scene of content/scenes/; see --help.
// Exit status: 0 done, 1 the window, the scene or the screenshot failed, 2 a bad command line.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "app/holdline/autoplay/autoplay_player.h"
#include "app/holdline/autoplay/injected_input.h"
#include "app/holdline/autoplay/timeline.h"
#include "app/holdline/demo/register_demo_types.h"
#include "app/holdline/options.h"
#include "engine/backend/headless/headless_backend.h"
#include "engine/backend/sdl/data_folder.h"
#include "engine/backend/sdl/sdl_backend.h"
#include "engine/core/scene_loader.h"
#include "engine/setup/engine_setup.h"
#include "engine/system/analytics.h"
#include "engine/system/content.h"
#include "engine/system/data_folder.h"
#include "engine/system/preferences.h"
#include "engine/system/random.h"
#include "engine/time/world.h"
#include "game/economy/save_and_load.h"
#include "game/register_game_types.h"
#include "gridmap/behaviours/grid_map_types.h"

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

}  // namespace

int main(int argc, char** argv) {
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

    engine::RegisterEngineTypes();
    game::RegisterGameTypes();
    GridMap::RegisterTypes();
    holdline::demo::RegisterDemoTypes();

    if (!engine::SceneLoader::Exists(options.scene))
        return Fail(2,
                    "no scene \"" + options.scene + "\" in " + (engine::Content::Dir() / "scenes").string());

    // The data folder: --data-dir, else HOLDLINE_DATA_DIR, else the platform's preference folder.
    std::filesystem::path data_dir;
    const char* env_dir = std::getenv("HOLDLINE_DATA_DIR");
    if (!options.data_dir.empty()) {
        std::error_code ec;
        data_dir = std::filesystem::absolute(options.data_dir, ec);
        std::filesystem::create_directories(data_dir, ec);
        if (!std::filesystem::is_directory(data_dir, ec))
            return Fail(1, "cannot use the data folder \"" + options.data_dir + "\"");
        unsetenv("HOLDLINE_DATA_DIR");  // the command line says where, over the environment
    } else if (env_dir && *env_dir) {
        data_dir = env_dir;
    } else {
        data_dir = engine::sdl::PreferenceFolder();
        if (data_dir.empty()) return Fail(1, "the platform gives no data folder; use --data-dir DIR");
    }
    engine::DataFolder::SetDir(data_dir);
    game::SaveAndLoad::AppDataFolder = engine::DataFolder::Dir();

    std::unique_ptr<HeadlessGameBackend> headless;
    std::unique_ptr<engine::sdl::SdlBackend> window;
    engine::Backend* backend = nullptr;
    if (options.headless) {
        headless = std::make_unique<HeadlessGameBackend>();
        backend = headless.get();
        std::signal(SIGINT, OnStopSignal);
        std::signal(SIGTERM, OnStopSignal);
    } else {
        engine::sdl::SdlOptions sdl_options;
        sdl_options.software = options.software;
        window = engine::sdl::SdlBackend::Create(sdl_options, error);
        if (!window) return Fail(1, error);
        backend = window.get();
    }

    if (options.seed) engine::Random::Seed(*options.seed);
    holdline::autoplay::InjectedInput input(*backend);
    std::optional<holdline::autoplay::AutoplayPlayer> player;
    if (options.autoplay) player.emplace(options.seed ? *options.seed : std::random_device{}());
    holdline::autoplay::Timeline timeline;
    if (!options.timeline.empty() && !timeline.Open(options.timeline, error)) return Fail(1, error);

    int status = 0;
    {
        engine::World world(input);
        engine::AddStandardSystems(world);
        const engine::SceneLoadResult loaded = engine::SceneLoader::LoadNamed(world.scene(), options.scene);
        if (!loaded.ok) return Fail(1, "scene \"" + options.scene + "\": " + loaded.error);

        // A screenshot alone means one frame.
        const long frames = options.frames ? *options.frames : (options.screenshot.empty() ? -1 : 1);
        // For measurements (bench/window): a line on standard error once the first frame shows, and the
        // peak resident memory at the end.
        const bool report_first_frame = std::getenv("HOLDLINE_MEASURE") != nullptr;
        for (long frame = 0; (frames < 0 || frame < frames) && !world.QuitRequested(); ++frame) {
            if (headless) headless->Advance(1.0 / 60.0);
            if (player) {
                std::vector<engine::InputEvent> taps;
                player->Act(world, taps);
                for (const engine::InputEvent& e : taps) input.Push(e);
            }
            world.Step();
            timeline.Sample(world);
            if (window && options.screenshot_every && (frame + 1) % *options.screenshot_every == 0) {
                // For documentation and checks by eye: the window now, as FILE-<frame>.png.
                char suffix[32];
                std::snprintf(suffix, sizeof suffix, "-%06ld.png", frame + 1);
                window->Screenshot(options.screenshot.substr(0, options.screenshot.size() - 4) + suffix);
            }
            if (frame == 0 && report_first_frame) {
                std::fputs("holdline: first frame\n", stderr);
                std::fflush(stderr);
            }
        }
        if (!options.screenshot.empty() && !world.QuitRequested() && !window->Screenshot(options.screenshot))
            status = Fail(1, "cannot write the screenshot \"" + options.screenshot + "\"");
        // Stopping after the last frame ends the game like closing it does: it loses focus and saves.
        if (world.HasFocus()) world.scene().BroadcastFocus(false);
        engine::Preferences::Save();
        engine::Analytics::WaitForChecks();  // no worker outlives the game
        if (report_first_frame) ReportPeakMemory();
    }
    if (!timeline.Close()) status = Fail(1, "the timeline \"" + options.timeline + "\" was not written in full");
    return status;
}
