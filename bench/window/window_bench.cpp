// The window's cost. BM_Frame*: one whole frame (game step, drawing in software, presenting) with 200
// animated sprites over the scenery and a HUD document, at 1280 x 720; target under 8 ms. BM_StartUp:
// the game binary from launch until it reports its first frame shown (target under 150 ms), with its
// peak memory (target under 64 MB), for each way of choosing the renderer: `software` (--software),
// `auto` (as a player starts it) and `probe` (HOLDLINE_SOFTWARE_RENDERER=0: an accelerated renderer is
// tried first, as on a machine with a graphics device). The binary reports its first frame, peak
// memory, renderer and processor time per frame when HOLDLINE_MEASURE is set. BM_Resident: the
// binary's peak resident memory over two seconds of the sprites scene, and over half a minute of the
// main scene played by the autoplay player (target under 64 MB). BM_MainSceneProcessor: the processor
// time of one frame of the main scene in a window, paced to 60 a second, per way of choosing; BM_EmptyWindowProcessor
// the same for a window that only clears and presents (the main scene's target). BM_CrowdedSoftwareFrame: the crowded
// fight drawn in software (target under 1.5 ms); BM_CrowdedOpenGlFrame the same through OpenGL (llvmpipe here).
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/holdline/demo/register_demo_types.h"
#include "bench/combat/crowded_fight.h"
#include "engine/backend/sdl/sdl_backend.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/scene_loader.h"
#include "engine/render/animator.h"
#include "engine/render/sprite_renderer.h"
#include "engine/setup/engine_setup.h"
#include "engine/system/allocator.h"
#include "engine/system/log.h"
#include "engine/system/random.h"
#include "engine/time/world.h"
#include "engine/ui/text_element.h"
#include "engine/ui/ui_document.h"
#include "engine/system/data_folder.h"
#include "game/economy/save_and_load.h"
#include "game/state/game_state.h"

extern char** environ;

namespace {

// Xvfb for the run when there is no display.
struct Display {
    pid_t pid = -1;
    Display() {
        if (std::getenv("DISPLAY")) return;
        int fds[2];
        if (pipe(fds) != 0) return;
        std::string fd = std::to_string(fds[1]);
        const char* argv[] = {"Xvfb",        "-displayfd", fd.c_str(), "-screen", "0",
                              "1280x720x24", "-nolisten",  "tcp",      nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        if (posix_spawnp(&pid, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ) != 0) pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        std::string number;
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (!number.empty()) setenv("DISPLAY", (":" + number).c_str(), 1);
    }
    ~Display() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
};

Display& TheDisplay() {
    static Display display;
    return display;
}

// A data folder with nothing in it for each run: every figure is a first start's, whatever ran
// before it in this process; the folder goes when the benchmark ends.
struct DataFolder {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("holdline-bench-" + std::to_string(getpid()));
    ~DataFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

std::string DataDir() {
    static DataFolder folder;
    std::error_code ec;
    std::filesystem::remove_all(folder.path, ec);
    return folder.path.string();
}

// A window drawn by the software renderer, silent and unthrottled; without one the case is skipped.
std::unique_ptr<engine::sdl::SdlBackend> SoftwareWindow(benchmark::State& state) {
    engine::sdl::SdlOptions options;
    options.software = true;
    options.sound = false;
    options.max_fps = 0;
    options.screenshots = false;  // as the game runs when no screenshot is asked for
    std::string error;
    auto backend = engine::sdl::SdlBackend::Create(options, error);
    if (!backend) state.SkipWithError(error.c_str());
    return backend;
}

void Frame(benchmark::State& state, const char* hud_file, bool changing_text) {
    TheDisplay();
    // The main scene's components keep process-wide lists (the figures, the zombies in play): a case
    // that starts on the last one's leftovers follows handles into a scene that is gone.
    engine::ResetEngineState();
    game::ResetGameState();
    engine::Log::SetPrinting(false);
    holdline::demo::RegisterEveryType();
    engine::Random::Seed(7);
    // The main scene reads and writes a save: never the player's own.
    const std::string data = DataDir();
    engine::DataFolder::SetDir(data);
    auto backend = SoftwareWindow(state);
    if (!backend) return;
    {
        engine::World world(*backend);
        engine::AddStandardSystems(world);
        const auto loaded = engine::SceneLoader::LoadNamed(world.scene(), "main");
        if (!loaded.ok) {
            state.SkipWithError(loaded.error.c_str());
            return;
        }
        // 200 figures spread over the view, each walking, running or shooting on its own clock.
        const char* tables[] = {"zombie", "zombie2", "boss", "human_0", "human_1", "gold"};
        const char* states[] = {"Zombie_Walk",       "Zombie_Attack", "Zombie_Walk",
                                "Human_RunAndShoot", "Human_Shoot",   "Gold_Idle"};
        for (int i = 0; i < 200; ++i) {
            const int k = i % 6;
            engine::GameObject& o = world.scene().CreateObject("figure");
            o.SetLocalPosition({engine::Random::Range(-8.5f, 8.5f), engine::Random::Range(-4.5f, 1.5f), 0});
            auto& sprite = o.AddComponent<engine::SpriteRenderer>();
            sprite.sortingOrder = i;
            sprite.size = k == 2 ? engine::Vec2{2.6f, 2.3f} : engine::Vec2{};
            auto& animator = o.AddComponent<engine::Animator>();
            animator.controller = tables[k];
            animator.speed = engine::Random::Range(0.7f, 1.3f);
            animator.Play(states[k]);
        }
        engine::GameObject& hud = world.scene().CreateObject("HUD");
        auto& doc = hud.AddComponent<engine::ui::UIDocument>();
        doc.source = hud_file;
        doc.sortingOrder = 10;
        engine::ui::Label* counter = doc.rootVisualElement()->Q<engine::ui::Label>("Text_EnemyKill");
        for (int i = 0; i < 10; ++i) world.Step();  // every image and string loaded once

        long frame = 0;
        for (auto _ : state) {
            if (changing_text && counter) counter->text = std::to_string(++frame % 50) + "/50";
            world.Step();
        }
        state.SetLabel(std::string("renderer ") + backend->renderer_name() + ", " +
                       std::to_string(backend->draw_list_renderer().CachedTextures()) + " images");
    }
    engine::ResetEngineState();
}

// The crowded fight of bench/combat (300 zombies, 3,000 gold pieces lifted every tenth of a second,
// those arrived stacked at the counter until they pay) stepped headless and drawn in a window by the
// software renderer: the game's step, drawing and presenting. Target under 1.5 ms.
void BM_CrowdedSoftwareFrame(benchmark::State& state) {
    TheDisplay();
    engine::UseCompactAllocator();  // as the game's main sets it up
    bench::Fight fight(300, 3000);
    auto backend = SoftwareWindow(state);
    if (!backend) return;
    int frame = 0;
    size_t sprites = 0;
    for (auto _ : state) {
        if (frame % 6 == 0) {
            state.PauseTiming();
            fight.TopUpGold();
            state.ResumeTiming();
        }
        fight.Tap(frame++);
        fight.run->Frame();
        const engine::DrawList& list = fight.run->backend().LastFrame();
        backend->Present(list);
        sprites += list.commands.size();
    }
    state.counters["drawn"] = benchmark::Counter(static_cast<double>(sprites), benchmark::Counter::kAvgIterations);
    state.counters["zombies"] = static_cast<double>(game::SpawnEnemy2::EnemyOnScene.size());
    // The whole process's peak: run this case alone (--benchmark_filter=Crowded) for the scene's own.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_resident_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    state.SetLabel(std::string("renderer ") + backend->renderer_name());
}

// The same fight drawn through SDL's OpenGL renderer, whatever the driver (on a virtual display
// Mesa's llvmpipe, which the game itself never keeps: renderer_choice.h); for comparing with other
// ways of drawing the scene on the same machine. Skipped where OpenGL cannot start.
void BM_CrowdedOpenGlFrame(benchmark::State& state) {
    TheDisplay();
    bench::Fight fight(300, 3000);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");  // as the game's window draws: SdlBackend asks for it
    SDL_Window* window = SDL_CreateWindow("crowd", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1280, 720,
                                          SDL_WINDOW_SHOWN | SDL_WINDOW_OPENGL);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    SDL_RendererInfo info{};
    if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0 || std::string(info.name) != "opengl") {
        state.SkipWithError("no OpenGL renderer");
    } else {
        SDL_RenderSetLogicalSize(renderer, 1280, 720);
        const char* gl_renderer = reinterpret_cast<const char*>(
            reinterpret_cast<const unsigned char* (*)(unsigned)>(SDL_GL_GetProcAddress("glGetString"))(0x1F01));
        {
            engine::sdl::DrawListRenderer drawer(renderer);
            int frame = 0;
            for (auto _ : state) {
                if (frame % 6 == 0) {
                    state.PauseTiming();
                    fight.TopUpGold();
                    state.ResumeTiming();
                }
                fight.Tap(frame++);
                fight.run->Frame();
                drawer.Draw(fight.run->backend().LastFrame());
                SDL_RenderPresent(renderer);
            }
        }
        state.SetLabel(std::string("OpenGL on ") + (gl_renderer ? gl_renderer : "?"));
    }
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "");
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void BM_FrameWithHud(benchmark::State& state) {
    Frame(state, "play_screen.xml", true);
}
void BM_FrameWithFullScreenUi(benchmark::State& state) {
    Frame(state, "ui-gallery.xml", false);
}

struct Child {
    int exit_code = -1;
    double seconds = 0;               // launch to exit
    double first_frame_seconds = -1;  // launch to its report of the first frame shown
    long max_rss_kb = 0;
    std::string renderer;
    double processor_ms_per_frame = -1;
};

// How the game is told to choose its renderer.
enum class Choice { Software, Auto, Probe };

const char* Name(Choice c) {
    return c == Choice::Software ? "software" : c == Choice::Auto ? "auto" : "probe";
}

Child RunGame(std::vector<std::string> args, Choice choice) {
    if (choice == Choice::Software) args.push_back("--software");
    if (choice == Choice::Probe)
        setenv("HOLDLINE_SOFTWARE_RENDERER", "0", 1);
    else
        unsetenv("HOLDLINE_SOFTWARE_RENDERER");
    std::vector<char*> argv;
    std::string binary = HOLDLINE_BINARY;
    argv.push_back(binary.data());
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int fds[2];
    Child child;
    if (pipe(fds) != 0) return child;
    setenv("HOLDLINE_MEASURE", "1", 1);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    pid_t pid;
    const auto start = std::chrono::steady_clock::now();
    const bool spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (spawned) {
        std::string line;
        char c;
        while (read(fds[0], &c, 1) == 1) {
            if (c != '\n') {
                line += c;
                continue;
            }
            if (line == "holdline: first frame" && child.first_frame_seconds < 0)
                child.first_frame_seconds =
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            // The child's own figure: what wait4 reports would count the benchmark's memory too.
            if (line.rfind("holdline: peak resident", 0) == 0)
                child.max_rss_kb = std::atol(line.c_str() + 23);
            if (line.rfind("holdline: renderer ", 0) == 0) child.renderer = line.substr(19);
            if (line.rfind("holdline: processor per frame ", 0) == 0)
                child.processor_ms_per_frame = std::atof(line.c_str() + 30);
            line.clear();
        }
        int status = 0;
        if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) child.exit_code = WEXITSTATUS(status);
    }
    close(fds[0]);
    child.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return child;
}

void BM_StartUp(benchmark::State& state) {
    TheDisplay();
    const auto choice = static_cast<Choice>(state.range(0));
    long rss = 0;
    std::string renderer;
    for (auto _ : state) {
        const Child c = RunGame({"--scene", "main", "--frames", "1", "--data-dir", DataDir()}, choice);
        if (c.exit_code != 0 || c.first_frame_seconds < 0) {
            state.SkipWithError("holdline failed");
            return;
        }
        state.SetIterationTime(c.first_frame_seconds);
        rss = std::max(rss, c.max_rss_kb);
        renderer = c.renderer;
    }
    state.counters["peak_resident_MB"] = static_cast<double>(rss) / 1024.0;
    state.SetLabel(std::string(Name(choice)) + ": renderer " + renderer);
}

void BM_MainSceneProcessor(benchmark::State& state) {
    TheDisplay();
    const auto choice = static_cast<Choice>(state.range(0));
    for (auto _ : state) {
        const Child c = RunGame({"--scene", "main", "--frames", "300", "--data-dir", DataDir()}, choice);
        if (c.exit_code != 0 || c.processor_ms_per_frame < 0) {
            state.SkipWithError("holdline failed");
            return;
        }
        state.SetIterationTime(c.processor_ms_per_frame / 1000.0);
        state.SetLabel(std::string(Name(choice)) + ": renderer " + c.renderer);
    }
}

// What the main scene's processor time per frame is held against: an SDL window with the software
// renderer (as the game takes it on this display) that only clears and presents, paced to 60 frames
// a second as the game paces itself, its processor time counted the same way (std::clock, all threads,
// after its first frame; the game counts from its second, once its sound device has been tried).
void BM_EmptyWindowProcessor(benchmark::State& state) {
    TheDisplay();
    // As the game's software window: its surface shown by X11 itself, not through an OpenGL texture
    // (Mesa's llvmpipe on a virtual display). Set here, not left to whichever case ran before.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    SDL_Window* window = SDL_CreateWindow("empty", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1280, 720,
                                          SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    if (!renderer) {
        state.SkipWithError(SDL_GetError());
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return;
    }
    const auto frame = [&] {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        SDL_SetRenderDrawColor(renderer, 12, 14, 30, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
    };
    constexpr int kFrames = 300;
    for (auto _ : state) {
        frame();
        const std::clock_t start = std::clock();
        auto due = std::chrono::steady_clock::now();
        for (int i = 0; i < kFrames; ++i) {
            frame();
            due += std::chrono::microseconds(16667);
            const auto wait = due - std::chrono::steady_clock::now();
            if (wait > std::chrono::milliseconds(1))
                SDL_Delay(static_cast<Uint32>(std::chrono::duration_cast<std::chrono::milliseconds>(wait).count()));
        }
        const double ms = 1000.0 * static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC / kFrames;
        state.SetIterationTime(ms / 1000.0);
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Resident(benchmark::State& state, const std::vector<std::string>& args) {
    TheDisplay();
    long rss = 0;
    for (auto _ : state) {
        std::vector<std::string> all = args;
        all.insert(all.end(), {"--data-dir", DataDir()});
        const Child c = RunGame(all, Choice::Software);
        if (c.exit_code != 0) {
            state.SkipWithError("holdline failed");
            return;
        }
        if (c.max_rss_kb <= 0) {
            state.SkipWithError("holdline did not report its memory");
            return;
        }
        rss = c.max_rss_kb;
        state.SetIterationTime(c.seconds);
    }
    state.counters["peak_resident_MB"] = static_cast<double>(rss) / 1024.0;
}

void BM_Resident(benchmark::State& state) {
    Resident(state, {"--scene", "sprites", "--frames", "120"});
}

// The game as a player has it: the main scene, half a minute played by the autoplay player.
void BM_ResidentMainScene(benchmark::State& state) {
    Resident(state, {"--scene", "main", "--frames", "1800", "--autoplay", "--seed", "3"});
}

}  // namespace

BENCHMARK(BM_CrowdedSoftwareFrame)->Unit(benchmark::kMillisecond)->Iterations(600);
BENCHMARK(BM_CrowdedOpenGlFrame)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_FrameWithHud)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FrameWithFullScreenUi)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_StartUp)
    ->ArgName("choice")
    ->Arg(static_cast<int>(Choice::Software))
    ->Arg(static_cast<int>(Choice::Auto))
    ->Arg(static_cast<int>(Choice::Probe))
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);
BENCHMARK(BM_MainSceneProcessor)
    ->ArgName("choice")
    ->Arg(static_cast<int>(Choice::Software))
    ->Arg(static_cast<int>(Choice::Auto))
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);
BENCHMARK(BM_EmptyWindowProcessor)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_Resident)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_ResidentMainScene)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
