// The software renderer draws recorded frames (frames/: a crowded fight early and late, with thousands
// of gold pieces stacked at the counter, the main scene and the sprites scene with its tints) exactly
// as the renderer they were recorded with did, pixel for pixel. The frames carry copies of the images
// they name, so only the renderer can change what comes out. bench/window/record_frames.cpp makes them.
#include <SDL.h>
#include <SDL_image.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/backend/sdl/sdl_backend.h"
#include "engine/setup/engine_setup.h"
#include "engine/system/content.h"
#include "engine/system/log.h"
#include "tests/app/window/child_process.h"
#include "tests/support/draw_list_file.h"

namespace {

namespace fs = std::filesystem;

const fs::path kFrames = fs::path(HOLDLINE_SOURCE_DIR) / "tests" / "app" / "window" / "frames";

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

Surface LoadRgb(const fs::path& png) {
    Surface loaded(IMG_Load(png.string().c_str()));
    if (!loaded) return nullptr;
    return Surface(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGB24, 0));
}

class ReferenceFrames : public ::testing::TestWithParam<const char*> {
  protected:
    static void SetUpTestSuite() { display_ = new window_testing::VirtualDisplay(); }
    static void TearDownTestSuite() {
        delete display_;
        display_ = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(display_->ok()) << display_->error();
        engine::ResetEngineState();
        engine::Log::StartCapture();
        engine::Content::SetDir(kFrames / "content");
    }
    void TearDown() override { engine::ResetEngineState(); }

    static window_testing::VirtualDisplay* display_;
};

window_testing::VirtualDisplay* ReferenceFrames::display_ = nullptr;

TEST_P(ReferenceFrames, SoftwareRendererDrawsEveryPixelAsRecorded) {
    const std::string name = GetParam();
    std::ifstream file(kFrames / (name + ".json"));
    ASSERT_TRUE(file) << name;
    const engine::DrawList list = draw_list_file::FromJson(nlohmann::json::parse(file));
    const Surface want = LoadRgb(kFrames / (name + ".png"));
    ASSERT_NE(want, nullptr) << IMG_GetError();

    engine::sdl::SdlOptions options;
    options.software = true;
    options.sound = false;
    options.max_fps = 0;
    std::string error;
    auto backend = engine::sdl::SdlBackend::Create(options, error);
    ASSERT_NE(backend, nullptr) << error;
    // The first frame makes every sized copy, the later ones draw from the caches: both must agree.
    backend->Present(list);
    backend->Present(list);
    const fs::path shot = fs::temp_directory_path() / ("holdline-frame-" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(backend->Screenshot(shot.string()));
    const Surface got = LoadRgb(shot);
    fs::remove(shot);
    ASSERT_NE(got, nullptr);
    ASSERT_EQ(got->w, want->w);
    ASSERT_EQ(got->h, want->h);

    long differ = 0;
    int first_x = -1, first_y = -1;
    for (int y = 0; y < want->h; ++y) {
        const auto* a = static_cast<const Uint8*>(got->pixels) + y * got->pitch;
        const auto* b = static_cast<const Uint8*>(want->pixels) + y * want->pitch;
        for (int x = 0; x < want->w * 3; x += 3) {
            if (a[x] == b[x] && a[x + 1] == b[x + 1] && a[x + 2] == b[x + 2]) continue;
            if (differ++ == 0) {
                first_x = x / 3;
                first_y = y;
            }
        }
    }
    EXPECT_EQ(differ, 0) << name << ": first at (" << first_x << ", " << first_y << ")";
    for (const engine::LogLine& line : engine::Log::Captured())
        EXPECT_NE(line.level, engine::LogLevel::Warning) << name << ": " << line.text;
}

INSTANTIATE_TEST_SUITE_P(Recorded, ReferenceFrames, ::testing::Values("crowd-early", "crowd-late", "main", "sprites"),
                         [](const auto& param_info) {
                             std::string n = param_info.param;
                             std::erase(n, '-');
                             return n;
                         });

}  // namespace
