// The game binary in a real window on a virtual display: each demo scene draws a full, varied frame
// whose screenshot has the window's size and shows the scene's background where nothing is drawn.
#include <SDL.h>
#include <SDL_image.h>

#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "engine/backend/sdl/renderer_choice.h"
#include "engine/backend/sdl/sdl_backend.h"
#include "tests/app/window/child_process.h"

namespace {

using window_testing::RunProcess;
using window_testing::VirtualDisplay;

struct SceneCase {
    const char* scene;
    int min_colours;
    // A patch of the view that shows only the camera's background, and that colour; x < 0: none.
    int patch_x, patch_y;
    Uint8 r, g, b;
};

std::ostream& operator<<(std::ostream& os, const SceneCase& c) {
    return os << c.scene;
}

class ScreenshotTest : public ::testing::TestWithParam<SceneCase> {
  protected:
    static void SetUpTestSuite() { display_ = new VirtualDisplay(); }
    static void TearDownTestSuite() {
        delete display_;
        display_ = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(display_->ok()) << display_->error();
        dir_ = std::filesystem::temp_directory_path() /
               ("holdline-shot-" + std::to_string(::getpid()) + "-" + GetParam().scene);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    static VirtualDisplay* display_;
    std::filesystem::path dir_;
};

VirtualDisplay* ScreenshotTest::display_ = nullptr;

Uint32 PixelAt(SDL_Surface* s, int x, int y) {
    const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
    Uint32 p = 0;
    std::memcpy(&p, row + x * s->format->BytesPerPixel, s->format->BytesPerPixel);
    return p;
}

TEST_P(ScreenshotTest, DrawsTheSceneAtTheWindowsSize) {
    const SceneCase& c = GetParam();
    const std::string png = (dir_ / "out.png").string();
    const auto run = RunProcess({HOLDLINE_BINARY, "--scene", c.scene, "--frames", "30", "--screenshot", png,
                                 "--software", "--data-dir", (dir_ / "data").string()});
    ASSERT_EQ(run.exit_code, 0) << run.err;

    SDL_Surface* loaded = IMG_Load(png.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->w, 1280);
    EXPECT_EQ(shot->h, 720);

    std::set<Uint32> colours;
    for (int y = 0; y < shot->h; y += 2)
        for (int x = 0; x < shot->w; x += 2) colours.insert(PixelAt(shot, x, y));
    EXPECT_GE(static_cast<int>(colours.size()), c.min_colours);

    if (c.patch_x >= 0) {
        for (int y = c.patch_y; y < c.patch_y + 8; ++y) {
            for (int x = c.patch_x; x < c.patch_x + 8; ++x) {
                Uint8 r, g, b;
                SDL_GetRGB(PixelAt(shot, x, y), shot->format, &r, &g, &b);
                ASSERT_EQ((std::array<int, 3>{r, g, b}), (std::array<int, 3>{c.r, c.g, c.b}))
                    << "at " << x << "," << y;
            }
        }
    }
    SDL_FreeSurface(shot);
}

INSTANTIATE_TEST_SUITE_P(DemoScenes, ScreenshotTest,
                         ::testing::Values(SceneCase{"ui-gallery", 500, 4, 710, 0x16, 0x1a, 0x2e},
                                           SceneCase{"sprites", 500, 1200, 680, 0x1b, 0x21, 0x33},
                                           SceneCase{"scenery", 500, -1, 0, 0, 0, 0},
                                           SceneCase{"main", 500, -1, 0, 0, 0, 0}),
                         [](const auto& scene_info) {
                             std::string n = scene_info.param.scene;
                             for (char& ch : n)
                                 if (ch == '-') ch = '_';
                             return n;
                         });

}  // namespace

namespace {

// These two open the virtual display's own OpenGL driver, which keeps memory that the leak checker
// cannot attribute (the driver is unloaded at exit); they run in the optimised build.
#if defined(__SANITIZE_ADDRESS__)
#define SKIP_UNDER_SANITIZER() GTEST_SKIP() << "the OpenGL driver's own memory is not the game's"
#else
#define SKIP_UNDER_SANITIZER() (void)0
#endif

// A first start on a machine like a CI runner: a virtual display whose only OpenGL driver draws in
// software, and no sound card. The game picks the software renderer by itself and the terminal shows
// nothing but the one line that it plays silently (none at all where a sound device exists).
TEST(FirstRun, IsQuietAndDrawsInSoftwareOnAVirtualDisplay) {
    SKIP_UNDER_SANITIZER();
    VirtualDisplay display;
    ASSERT_TRUE(display.ok()) << display.error();
    const auto dir = std::filesystem::temp_directory_path() / ("holdline-first-" + std::to_string(::getpid()));
    const auto run = RunProcess({HOLDLINE_BINARY, "--frames", "30", "--data-dir", (dir / "data").string()});
    std::filesystem::remove_all(dir);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_TRUE(run.err.empty() || run.err == "[info] No sound device: the game plays silently\n") << run.err;
}

// A silent window that is never shown, with the renderer chosen as the game chooses it.
std::unique_ptr<engine::sdl::SdlBackend> HiddenWindow(std::string& error) {
    engine::sdl::SdlOptions options;
    options.sound = false;
    options.hidden = true;
    return engine::sdl::SdlBackend::Create(options, error);
}

// Whether an OpenGL driver is mapped into this process.
bool OpenGlDriverLoaded() {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find("_dri.so") != std::string::npos || line.find("libGLX_") != std::string::npos ||
            line.find("libEGL_") != std::string::npos)
            return true;
    return false;
}

// On a virtual display OpenGL could only draw in software: its server offers no direct rendering (and
// a server machine may have no graphics device at all). The window never loads a driver to find that out.
TEST(FirstRun, LoadsNoOpenGlDriverWhereOnlySoftwareCouldDraw) {
    VirtualDisplay display;
    ASSERT_TRUE(display.ok()) << display.error();
    if (OpenGlDriverLoaded()) GTEST_SKIP() << "an earlier test in this process loaded a driver";
    for (const char* name : {"LD_PRELOAD", "LIBGL_ALWAYS_INDIRECT"})
        if (const char* v = std::getenv(name); v && *v) GTEST_SKIP() << name << " may draw elsewhere";
    unsetenv("HOLDLINE_SOFTWARE_RENDERER");
    std::string error;
    auto backend = HiddenWindow(error);
    ASSERT_NE(backend, nullptr) << error;
    EXPECT_EQ(engine::sdl::XServerOffersDirectRendering(backend->window()), std::optional<bool>(false));
    EXPECT_TRUE(backend->software()) << backend->renderer_name();
    EXPECT_FALSE(OpenGlDriverLoaded());
}

// Tried first (as where a graphics device exists), the virtual display's OpenGL turns out to draw
// in software and the window still draws with SDL's software renderer.
TEST(FirstRun, ASoftwareOpenGlDriverGivesTheSoftwareRenderer) {
    SKIP_UNDER_SANITIZER();
    VirtualDisplay display;
    ASSERT_TRUE(display.ok()) << display.error();
    setenv("HOLDLINE_SOFTWARE_RENDERER", "0", 1);
    std::string error;
    auto backend = HiddenWindow(error);
    unsetenv("HOLDLINE_SOFTWARE_RENDERER");
    ASSERT_NE(backend, nullptr) << error;
    EXPECT_TRUE(backend->software()) << backend->renderer_name();
}

}  // namespace
