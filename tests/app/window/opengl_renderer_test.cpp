// The renderer through SDL's OpenGL renderer (Mesa's software rasteriser on the test's own display):
// opaque pictures drawn without blending, translucent and faded ones blended, tints, and the clear
// left out only where the frame's first opaque pictures cover every pixel. Pictures are drawn at their
// own size on whole pixels with nearest sampling, so each pixel's expected colour is known exactly.
#include <SDL.h>
#include <SDL_image.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/backend/sdl/draw_list_renderer.h"
#include "engine/setup/engine_setup.h"
#include "engine/system/content.h"
#include "engine/system/log.h"
#include "tests/app/window/child_process.h"

namespace {

namespace fs = std::filesystem;

constexpr int kW = 96, kH = 64;

struct Rgb {
    int r = 0, g = 0, b = 0;
};

// Picture pixels that differ from one to the next, so that a shifted or scaled copy shows.
uint32_t Pattern(int x, int y, uint8_t a) {
    const auto r = static_cast<uint32_t>((x * 37 + y * 11) & 0xff), g = static_cast<uint32_t>((x * 5 + y * 53) & 0xff),
               b = static_cast<uint32_t>((x * 91 + y * 29 + 17) & 0xff);
    return (uint32_t{a} << 24) | (r << 16) | (g << 8) | b;
}

Rgb Unpacked(uint32_t p) {
    return {static_cast<int>((p >> 16) & 0xff), static_cast<int>((p >> 8) & 0xff), static_cast<int>(p & 0xff)};
}

void WritePicture(const fs::path& file, int w, int h, uint8_t alpha) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(s, nullptr);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            reinterpret_cast<uint32_t*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x] = Pattern(x, y, alpha);
    fs::create_directories(file.parent_path());
    EXPECT_EQ(IMG_SavePNG(s, file.string().c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(s);
}

engine::DrawCommand Sprite(const char* id, float x, float y, float w, float h, engine::Color color = {}) {
    engine::DrawCommand c;
    c.kind = engine::DrawCommand::Kind::Sprite;
    c.sprite = engine::SpriteName(id);
    c.dst = {x, y, w, h};
    c.color = color;
    return c;
}

class OpenGlRenderer : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { display_ = new window_testing::VirtualDisplay(); }
    static void TearDownTestSuite() {
        delete display_;
        display_ = nullptr;
    }
    void SetUp() override {
#if defined(__SANITIZE_ADDRESS__)
        GTEST_SKIP() << "Mesa's OpenGL driver, unloaded when the video system stops, leaves blocks the leak "
                        "checker cannot name";
#endif
        ASSERT_TRUE(display_->ok()) << display_->error();
        engine::ResetEngineState();
        engine::Log::StartCapture();
        dir_ = fs::temp_directory_path() / ("holdline-gl-" + std::to_string(::getpid()));
        WritePicture(dir_ / "assets/sprites/wall.png", 48, kH, 255);
        WritePicture(dir_ / "assets/sprites/glass.png", 32, 32, 128);
        WritePicture(dir_ / "assets/sprites/tile.png", 16, 16, 255);
        engine::Content::SetDir(dir_);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
        window_ = SDL_CreateWindow("gl", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kW, kH,
                                   SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
        renderer_ = window_ ? SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED) : nullptr;
        SDL_RendererInfo info{};
        if (!renderer_ || SDL_GetRendererInfo(renderer_, &info) != 0 || std::string(info.name) != "opengl")
            GTEST_SKIP() << "no OpenGL renderer here";
    }
    void TearDown() override {
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "");
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
        engine::ResetEngineState();
    }

    // Draws the list and reads the window's pixels back before they are shown.
    void Draw(engine::sdl::DrawListRenderer& drawer, const engine::DrawList& list) {
        drawer.Draw(list);
        pixels_.assign(static_cast<size_t>(kW) * kH, 0);
        // The whole window, bars and all: with a logical size SDL would read the view alone.
        int lw = 0, lh = 0;
        SDL_RenderGetLogicalSize(renderer_, &lw, &lh);
        SDL_RenderSetLogicalSize(renderer_, 0, 0);
        SDL_RenderSetViewport(renderer_, nullptr);
        ASSERT_EQ(SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels_.data(), kW * 4), 0)
            << SDL_GetError();
        if (lw > 0) SDL_RenderSetLogicalSize(renderer_, lw, lh);
        SDL_RenderPresent(renderer_);
    }
    Rgb At(int x, int y) const { return Unpacked(pixels_[static_cast<size_t>(y) * kW + x]); }
    static void ExpectNear(Rgb got, Rgb want, const char* what, int x, int y) {
        EXPECT_NEAR(got.r, want.r, 1) << what << " at " << x << "," << y;
        EXPECT_NEAR(got.g, want.g, 1) << what << " at " << x << "," << y;
        EXPECT_NEAR(got.b, want.b, 1) << what << " at " << x << "," << y;
    }

    static window_testing::VirtualDisplay* display_;
    fs::path dir_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::vector<uint32_t> pixels_;
};

window_testing::VirtualDisplay* OpenGlRenderer::display_ = nullptr;

TEST_F(OpenGlRenderer, OpaqueTranslucentFadedAndTintedPicturesOverAWallThatHidesTheClear) {
    engine::sdl::DrawListRenderer drawer(renderer_);
    engine::DrawList list;
    list.clear = engine::Color::FromRgba8(250, 0, 250);
    // Two halves of wall, edge to edge, cover the view; over them a translucent picture, an opaque
    // tile faded to half, and the tile tinted at full alpha.
    list.commands.push_back(Sprite("wall", 0, 0, 48, kH));
    list.commands.push_back(Sprite("wall", 48, 0, 48, kH));
    list.commands.push_back(Sprite("glass", 8, 8, 32, 32));
    list.commands.push_back(Sprite("tile", 56, 4, 16, 16, engine::Color::FromRgba8(255, 255, 255, 128)));
    list.commands.push_back(Sprite("tile", 76, 40, 16, 16, engine::Color::FromRgba8(255, 128, 0, 255)));
    // Twice: the second frame draws into a buffer that still holds the first.
    for (int round = 0; round < 2; ++round) {
        ASSERT_NO_FATAL_FAILURE(Draw(drawer, list));
        const auto blend = [](int src, int dst, int a) { return (src * a + dst * (255 - a) + 127) / 255; };
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                const Rgb wall = Unpacked(Pattern(x % 48, y, 255));
                Rgb want = wall;
                const char* what = "wall";
                if (x >= 8 && x < 40 && y >= 8 && y < 40) {
                    const Rgb g = Unpacked(Pattern(x - 8, y - 8, 128));
                    want = {blend(g.r, wall.r, 128), blend(g.g, wall.g, 128), blend(g.b, wall.b, 128)};
                    what = "translucent";
                } else if (x >= 56 && x < 72 && y >= 4 && y < 20) {
                    const Rgb f = Unpacked(Pattern(x - 56, y - 4, 255));
                    want = {blend(f.r, wall.r, 128), blend(f.g, wall.g, 128), blend(f.b, wall.b, 128)};
                    what = "faded";
                } else if (x >= 76 && x < 92 && y >= 40 && y < 56) {
                    const Rgb t = Unpacked(Pattern(x - 76, y - 40, 255));
                    want = {t.r, (t.g * 128 + 127) / 255, 0};
                    what = "tinted";
                }
                ExpectNear(At(x, y), want, what, x, y);
                if (HasFailure()) return;
            }
        }
    }
    for (const engine::LogLine& line : engine::Log::Captured())
        EXPECT_NE(line.level, engine::LogLevel::Warning) << line.text;
}

TEST_F(OpenGlRenderer, TheClearShowsWhereTheFirstOpaquePicturesLeaveAGapOrTheyAreNotFirst) {
    engine::sdl::DrawListRenderer drawer(renderer_);
    const Rgb clear{250, 0, 250};
    const engine::Color half = engine::Color::FromRgba8(255, 255, 255, 128);
    struct Case {
        const char* name;
        std::vector<engine::DrawCommand> commands;
        int gap_from, gap_to;  // columns where the clear colour shows
    };
    const std::vector<Case> cases = {
        {"a column between the halves", {Sprite("wall", 0, 0, 48, kH), Sprite("wall", 49, 0, 48, kH)}, 48, 49},
        {"a fraction of a column", {Sprite("wall", 0, 0, 48, kH), Sprite("wall", 48.75f, 0, 48, kH)}, 48, 49},
        {"short of the right edge", {Sprite("wall", 0, 0, 48, kH), Sprite("wall", 40, 0, 48, kH)}, 88, kW},
        {"faded halves", {Sprite("wall", 0, 0, 48, kH, half), Sprite("wall", 48, 0, 48, kH, half)}, 0, 0},
    };
    // A frame that covers everything first, so that a clear left out would show its pixels.
    engine::DrawList cover;
    cover.commands = {Sprite("wall", 0, 0, 48, kH), Sprite("wall", 48, 0, 48, kH)};
    for (const Case& c : cases) {
        ASSERT_NO_FATAL_FAILURE(Draw(drawer, cover));
        ASSERT_NO_FATAL_FAILURE(Draw(drawer, cover));
        engine::DrawList list;
        list.clear = engine::Color::FromRgba8(250, 0, 250);
        list.commands = c.commands;
        ASSERT_NO_FATAL_FAILURE(Draw(drawer, list));
        int clear_columns = 0;
        for (int x = 0; x < kW; ++x) {
            const Rgb p = At(x, kH / 2);
            if (p.r == clear.r && p.g == clear.g && p.b == clear.b) ++clear_columns;
        }
        EXPECT_EQ(clear_columns, c.gap_to - c.gap_from) << c.name;
        for (int x = c.gap_from; x < c.gap_to; ++x) ExpectNear(At(x, kH / 2), clear, c.name, x, kH / 2);
    }
    // The faded halves lie over the clear colour, not over the frame before.
    for (int x = 0; x < kW; ++x) {
        const Rgb w = Unpacked(Pattern(x % 48, kH / 2, 255));
        const auto blend = [](int src, int dst) { return (src * 128 + dst * 127 + 127) / 255; };
        ExpectNear(At(x, kH / 2), {blend(w.r, clear.r), blend(w.g, clear.g), blend(w.b, clear.b)}, "faded", x, kH / 2);
    }
}

TEST_F(OpenGlRenderer, LetterboxBarsStayBlackUnderACoveredView) {
    engine::sdl::DrawListRenderer drawer(renderer_);
    // A view twice as wide as high in a window of 3:2: bars above and below.
    engine::DrawList cover;
    cover.clear = engine::Color::FromRgba8(250, 0, 250);
    cover.commands = {Sprite("wall", 0, 0, 48, 24)};
    engine::DrawList first;  // draws into the bars' pixels
    first.commands = {Sprite("wall", 0, 0, 48, kH), Sprite("wall", 48, 0, 48, kH)};
    ASSERT_NO_FATAL_FAILURE(Draw(drawer, first));
    ASSERT_NO_FATAL_FAILURE(Draw(drawer, first));
    ASSERT_EQ(SDL_RenderSetLogicalSize(renderer_, 48, 24), 0);
    ASSERT_NO_FATAL_FAILURE(Draw(drawer, cover));
    // The view is 96x48 in the window, 8 rows of bar above and below.
    for (int x = 0; x < kW; x += 5) {
        ExpectNear(At(x, 2), {0, 0, 0}, "bar above", x, 2);
        ExpectNear(At(x, kH - 3), {0, 0, 0}, "bar below", x, kH - 3);
        const Rgb mid = At(x, kH / 2);
        EXPECT_FALSE(mid.r == 250 && mid.g == 0 && mid.b == 250) << "view at " << x;
    }
}

}  // namespace
