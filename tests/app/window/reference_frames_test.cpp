// The software renderer draws recorded frames (frames/: a crowded fight early and late, with thousands
// of gold pieces stacked at the counter, the main scene and the sprites scene with its tints) exactly
// as the renderer they were recorded with did, pixel for pixel. The frames carry copies of the images
// they name, so only the renderer can change what comes out. bench/window/record_frames.cpp makes them.
#include <SDL.h>
#include <SDL_image.h>

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/backend/sdl/draw_list_renderer.h"
#include "engine/backend/sdl/sdl_backend.h"
#include "engine/render/asset_catalog.h"
#include "engine/setup/engine_setup.h"
#include "engine/system/content.h"
#include "engine/system/log.h"
#include "tests/app/window/child_process.h"
#include "tests/app/window/screen_of_window.h"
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

engine::DrawList Recorded(const std::string& name) {
    std::ifstream file(kFrames / (name + ".json"));
    return draw_list_file::FromJson(nlohmann::json::parse(file));
}

std::unique_ptr<engine::sdl::SdlBackend> SoftwareWindow() {
    engine::sdl::SdlOptions options;
    options.software = true;
    options.sound = false;
    options.max_fps = 0;
    std::string error;
    auto backend = engine::sdl::SdlBackend::Create(options, error);
    EXPECT_NE(backend, nullptr) << error;
    return backend;
}

using ImageLoading = ReferenceFrames;

TEST_F(ImageLoading, FirstFrameDecodesOnlyTheImagesItShows) {
    engine::DrawList list = Recorded("main");
    // The main scene's overlay is drawn clear until a boss comes; one figure stands beyond the right
    // edge, another is clipped away.
    const engine::SpriteName overlay("scenery/overlay"), beyond("human_0/idle_0"), clipped("human_1/idle_0");
    ASSERT_TRUE(std::any_of(list.commands.begin(), list.commands.end(),
                            [&](const engine::DrawCommand& c) { return c.sprite == overlay && c.color.a == 0; }));
    engine::DrawCommand far;
    far.kind = engine::DrawCommand::Kind::Sprite;
    far.sprite = beyond;
    far.dst = {1300, 400, 100, 100};
    list.commands.push_back(far);
    engine::DrawCommand hidden = far;
    hidden.sprite = clipped;
    hidden.dst = {100, 400, 100, 100};
    hidden.clip = {400, 0, 100, 100};
    list.commands.push_back(hidden);
    const engine::SpriteName sky("scenery/sky");

    auto backend = SoftwareWindow();
    ASSERT_NE(backend, nullptr);
    backend->Present(list);
    const auto& drawer = backend->draw_list_renderer();
    EXPECT_EQ(drawer.Decodes(sky), 1);
    EXPECT_EQ(drawer.Decodes(overlay), 0);
    EXPECT_EQ(drawer.Decodes(beyond), 0);
    EXPECT_EQ(drawer.Decodes(clipped), 0);
    // Once it shows, it is decoded.
    list.commands.back().clip = {};
    backend->Present(list);
    EXPECT_EQ(drawer.Decodes(clipped), 1);
}

TEST_F(ImageLoading, NoImageIsDecodedTwiceWhileItsSizesStay) {
    auto backend = SoftwareWindow();
    ASSERT_NE(backend, nullptr);
    // The main scene and the sprites scene in turn, again and again (more images than the decoded ones
    // kept), each round in other tints and fades (a boss level tints the whole scenery): a tint needs
    // no image of its own.
    for (int round = 0; round < 4; ++round) {
        for (const char* name : {"main", "sprites"}) {
            engine::DrawList list = Recorded(name);
            for (engine::DrawCommand& c : list.commands) {
                c.color.g *= 1.0f - 0.2f * static_cast<float>(round);
                if (round == 3) c.color.a *= 0.6f;
            }
            backend->Present(list);
        }
    }
    EXPECT_EQ(backend->draw_list_renderer().MostDecodes(), 1);
}

// What the backend's window shows now; null when it cannot be read.
Surface Captured(engine::sdl::SdlBackend& backend) {
    const fs::path shot = fs::temp_directory_path() / ("holdline-frames-" + std::to_string(::getpid()) + ".png");
    if (!backend.Screenshot(shot.string())) return nullptr;
    Surface got = LoadRgb(shot);
    fs::remove(shot);
    return got;
}

// The window as a backend shows it after presenting `frames` in turn.
Surface Shown(const std::vector<engine::DrawList>& frames) {
    auto backend = SoftwareWindow();
    if (!backend) return nullptr;
    for (const engine::DrawList& f : frames) backend->Present(f);
    return Captured(*backend);
}

long Differing(SDL_Surface* a, SDL_Surface* b) {
    if (a->w != b->w || a->h != b->h) return -1;
    long differ = 0;
    for (int y = 0; y < a->h; ++y)
        differ += std::memcmp(static_cast<const Uint8*>(a->pixels) + y * a->pitch,
                              static_cast<const Uint8*>(b->pixels) + y * b->pitch, static_cast<size_t>(a->w) * 3) != 0;
    return differ;
}

TEST_F(ImageLoading, CopiesNotDrawnForTenSecondsAreLetGoAndMadeAgainWhenShown) {
    auto backend = SoftwareWindow();
    ASSERT_NE(backend, nullptr);
    const engine::DrawList main = Recorded("main"), sprites = Recorded("sprites");
    const auto& drawer = backend->draw_list_renderer();
    backend->Present(main);
    backend->Present(sprites);
    const size_t both = drawer.CachedTextures();
    // Nine seconds of the sprites scene alone: the main scene's copies stay.
    for (int frame = 0; frame < 540; ++frame) backend->Present(sprites);
    EXPECT_EQ(drawer.CachedTextures(), both);
    // Past ten seconds they go; the sprites scene's own stay.
    for (int frame = 0; frame < 120; ++frame) backend->Present(sprites);
    const size_t kept = drawer.CachedTextures();
    EXPECT_LT(kept, both);
    backend->Present(sprites);
    EXPECT_EQ(drawer.CachedTextures(), kept);
    // Shown again, the main scene is drawn as recorded.
    backend->Present(main);
    backend->Present(main);
    const Surface got = Captured(*backend), want = LoadRgb(kFrames / "main.png");
    ASSERT_NE(got, nullptr);
    ASSERT_NE(want, nullptr);
    EXPECT_EQ(Differing(got.get(), want.get()), 0);
}

TEST_F(ImageLoading, AStripsOtherWidthStaysWhileTheStripShowsAndGoesWithIt) {
    auto backend = SoftwareWindow();
    ASSERT_NE(backend, nullptr);
    const auto& drawer = backend->draw_list_renderer();
    const engine::SpriteName ground("scenery/ground"), hills("scenery/far_hills");
    const engine::DrawList main = Recorded("main"), sprites = Recorded("sprites");
    // The strips' first tiles half a pixel on, the second tiles gone: 1281 pixels wide instead of 1280.
    engine::DrawList moved = main;
    for (const engine::SpriteName& strip : {ground, hills}) {
        auto tile = std::find_if(moved.commands.begin(), moved.commands.end(),
                                 [&](const engine::DrawCommand& c) { return c.sprite == strip; });
        ASSERT_NE(tile, moved.commands.end());
        tile->dst.x += 0.5f;
        moved.commands.erase(std::find_if(tile + 1, moved.commands.end(),
                                          [&](const engine::DrawCommand& c) { return c.sprite == strip; }));
    }
    // The clear colour (under the sky) changes each frame, so that each is drawn whole.
    engine::DrawList moved_again = moved;
    moved_again.clear.r += 0.01f;
    backend->Present(main);
    // Twelve seconds at the other width: the first width's copy is not drawn, yet stays.
    for (int frame = 0; frame < 720; ++frame) backend->Present(frame % 2 ? moved : moved_again);
    EXPECT_EQ(drawer.Decodes(ground), 2);
    EXPECT_EQ(drawer.Decodes(hills), 2);
    backend->Present(main);
    backend->Present(main);
    EXPECT_EQ(drawer.Decodes(ground), 2);
    EXPECT_EQ(drawer.Decodes(hills), 2);
    const Surface got = Captured(*backend), want = LoadRgb(kFrames / "main.png");
    ASSERT_NE(got, nullptr);
    ASSERT_NE(want, nullptr);
    EXPECT_EQ(Differing(got.get(), want.get()), 0);
    // Neither width drawn for ten seconds: both go, and the strip is decoded again when it shows.
    engine::DrawList sprites_again = sprites;
    sprites_again.clear.r += 0.01f;
    for (int frame = 0; frame < 660; ++frame) backend->Present(frame % 2 ? sprites : sprites_again);
    backend->Present(main);
    EXPECT_EQ(drawer.Decodes(ground), 3);
    EXPECT_EQ(drawer.Decodes(hills), 3);
}

TEST_F(ImageLoading, APictureOfOneColourOverTheWholeWindowKeepsOneRow) {
    auto backend = SoftwareWindow();
    ASSERT_NE(backend, nullptr);
    const auto& drawer = backend->draw_list_renderer();
    backend->Present(Recorded("main"));
    const size_t before = drawer.SizedBytes();
    // A boss comes: the veil (one white pixel stretched to 1281 x 721, tinted dark) shows over the
    // scenery. Kept pixel for pixel its copy would take 3.7 MB.
    backend->Present(Recorded("main-boss"));
    EXPECT_GT(drawer.SizedBytes(), before);
    EXPECT_LT(drawer.SizedBytes() - before, size_t{64} << 10);
}

TEST_F(ImageLoading, LongRunsOfOneColourInTheSceneryAreKeptAsOnePixel) {
    // The sky is rows of one colour, the ground much the same: kept pixel for pixel, the main scene's
    // copies took 6.5 MB (the sky alone 3.7 MB; now 1.6 MB in all); drawn from runs, they give the same
    // picture.
    auto backend = SoftwareWindow();
    ASSERT_NE(backend, nullptr);
    backend->Present(Recorded("main"));
    EXPECT_LT(backend->draw_list_renderer().SizedBytes(), size_t{3} << 20);
    const Surface got = Captured(*backend), want = LoadRgb(kFrames / "main.png");
    ASSERT_TRUE(got && want);
    EXPECT_EQ(Differing(got.get(), want.get()), 0);
}

struct Change {
    const char* name;
    const char* frame;
    void (*apply)(engine::DrawList&);
};

engine::DrawCommand* NthSprite(engine::DrawList& list, size_t n) {
    for (engine::DrawCommand& c : list.commands)
        if (c.kind == engine::DrawCommand::Kind::Sprite && !c.sliced && n-- == 0) return &c;
    return nullptr;
}

TEST_F(ImageLoading, AScreenThatStandsStillKeepsItsCopies) {
    // A paused game: nothing on the window changes for twelve seconds, then a figure moves. What it
    // uncovers is drawn from the copies made before, not from the pictures decoded once more.
    const engine::DrawList main = Recorded("main");
    engine::DrawList moved = main;
    NthSprite(moved, 7)->dst.x += 37;
    auto backend = SoftwareWindow();
    ASSERT_NE(backend, nullptr);
    const auto& drawer = backend->draw_list_renderer();
    for (int frame = 0; frame < 720; ++frame) backend->Present(main);
    backend->Present(moved);
    for (const char* id : {"scenery/sky", "scenery/ground", "human_1/idle_3"})
        EXPECT_EQ(drawer.Decodes(engine::SpriteName(id)), 1) << id;
    const Surface got = Captured(*backend);
    backend.reset();  // one window at a time
    const Surface alone = Shown({moved});
    ASSERT_TRUE(got && alone);
    EXPECT_EQ(Differing(got.get(), alone.get()), 0);
}

// Frames that differ from the one before in a few places: the window shows what drawing the second
// from scratch shows, row for row.
const Change kChanges[] = {
    {"nothing", "main", [](engine::DrawList&) {}},
    {"a figure moves", "main", [](engine::DrawList& l) { NthSprite(l, 7)->dst.x += 37; }},
    {"a text changes", "main",
     [](engine::DrawList& l) {
         for (engine::TextData& t : l.texts)
             if (!t.text.empty()) {
                 t.text += "0";
                 break;
             }
     }},
    {"one goes from the middle", "main",
     [](engine::DrawList& l) { l.commands.erase(l.commands.begin() + static_cast<ptrdiff_t>(l.commands.size() / 2)); }},
    {"one comes at the end", "main",
     [](engine::DrawList& l) {
         engine::DrawCommand c = *NthSprite(l, 8);
         c.dst.x -= 300;
         l.commands.push_back(c);
     }},
    {"a tint changes", "sprites", [](engine::DrawList& l) { NthSprite(l, 3)->color = {0.5f, 0.9f, 0.4f, 0.7f}; }},
    {"a clip changes", "sprites",
     [](engine::DrawList& l) {
         engine::DrawCommand* c = NthSprite(l, 5);
         c->clip = {c->dst.x + 5, c->dst.y + 5, c->dst.w / 2, c->dst.h / 2};
     }},
    {"the boss's veil darkens", "main-boss",
     [](engine::DrawList& l) {
         for (engine::DrawCommand& c : l.commands)
             if (c.sprite == engine::SpriteName("scenery/overlay")) c.color.a = 0.7f;
     }},
    {"a figure moves under the veil", "main-boss", [](engine::DrawList& l) { NthSprite(l, 5)->dst.x -= 23; }},
    {"the clear colour changes", "crowd-early", [](engine::DrawList& l) { l.clear = {0.3f, 0.1f, 0.1f, 1}; }},
    {"a gold piece moves in the crowd", "crowd-early", [](engine::DrawList& l) { NthSprite(l, 40)->dst.y -= 60; }},
};

class ChangedFrames : public ReferenceFrames {};

TEST_F(ChangedFrames, WindowShowsEachFrameAsIfDrawnAlone) {
    for (const Change& change : kChanges) {
        const engine::DrawList before = Recorded(change.frame);
        engine::DrawList after = before;
        change.apply(after);
        const Surface alone = Shown({after});
        const Surface following = Shown({before, after});
        const Surface back = Shown({before, after, before});
        const Surface first = Shown({before});
        ASSERT_TRUE(alone && following && back && first) << change.name;
        EXPECT_EQ(Differing(following.get(), alone.get()), 0) << change.name << ": rows differ";
        EXPECT_EQ(Differing(back.get(), first.get()), 0) << change.name << ", and back: rows differ";
    }
}

TEST_F(ChangedFrames, EveryFrameOfTheCrowdInTurn) {
    const engine::DrawList early = Recorded("crowd-early"), late = Recorded("crowd-late"), main = Recorded("main");
    const Surface alone = Shown({late});
    const Surface after = Shown({early, main, late});
    ASSERT_TRUE(alone && after);
    EXPECT_EQ(Differing(after.get(), alone.get()), 0);
}

// The clear is left out only where the first opaque copies cover every row: scenery drawn twice over the
// top half still leaves the bottom half to the clear colour, not to the frame before.
TEST_F(ChangedFrames, TheClearShowsUnderRowsThatWideCopiesDrawnTwiceLeaveOpen) {
    const engine::DrawList main = Recorded("main");
    ASSERT_FALSE(main.commands.empty());
    engine::DrawCommand scenery = main.commands[0];
    ASSERT_EQ(scenery.kind, engine::DrawCommand::Kind::Sprite);
    ASSERT_LE(scenery.dst.x, 0);
    ASSERT_GE(scenery.dst.x + scenery.dst.w, 1280) << "the first copy spans the window";
    scenery.dst.y = 0;
    scenery.dst.h = 360;
    engine::DrawList half = main;
    half.commands = {scenery, scenery};
    half.clear = {0.9f, 0.1f, 0.6f, 1};
    const Surface alone = Shown({half});
    const Surface after = Shown({main, half});
    ASSERT_TRUE(alone && after);
    EXPECT_EQ(Differing(after.get(), alone.get()), 0);
}

// Sprites one after another skip the pixels that later opaque ones cover. The same frame with a clear
// rect between every two sprites skips nothing (and stacks nothing), so the two must look the same.
engine::DrawList WithNothingHidden(const engine::DrawList& list) {
    engine::DrawList out = list;
    out.commands.clear();
    engine::DrawCommand clear;
    clear.kind = engine::DrawCommand::Kind::Rect;
    clear.dst = {0, 0, 1, 1};
    clear.color = {1, 1, 1, 0};
    for (const engine::DrawCommand& c : list.commands) {
        out.commands.push_back(c);
        if (c.kind == engine::DrawCommand::Kind::Sprite) out.commands.push_back(clear);
    }
    return out;
}

// A heap of gold and zombies over one another: small and large copies, some flipped, clipped, tinted,
// faded, half off the window, stacked on the one before or repeating one further back.
engine::DrawList Heap(unsigned seed) {
    std::mt19937 random(seed);
    const auto uniform = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(random); };
    const auto chance = [&](float p) { return uniform(0, 1) < p; };
    const char* const golds[] = {"gold/idle_0", "gold/idle_1", "gold/idle_2", "gold/pick_4"};
    engine::DrawList list;
    list.clear = {0.1f, 0.2f, 0.3f, 1};
    for (int i = 0; i < 900; ++i) {
        engine::DrawCommand c;
        c.kind = engine::DrawCommand::Kind::Sprite;
        if (i > 0 && chance(0.08f)) {
            c = list.commands[chance(0.5f) ? list.commands.size() - 1
                                            : static_cast<size_t>(random() % list.commands.size())];
        } else if (chance(0.8f)) {
            c.sprite = engine::SpriteName(golds[random() % 4]);
            const float size = chance(0.7f) ? 32 : uniform(6, 60);
            c.dst = {uniform(-50, 1290), uniform(-50, 730), size, size * uniform(0.8f, 1.2f)};
        } else {
            c.sprite = engine::SpriteName("zombie/walk_3");
            c.dst = {uniform(-100, 1250), uniform(300, 650), 144, 129.6f};
        }
        c.flip_x = chance(0.2f);
        if (chance(0.1f)) c.clip = {c.dst.x + uniform(-10, 20), c.dst.y + uniform(-10, 20), uniform(5, 40), uniform(5, 40)};
        if (chance(0.08f)) c.color = {uniform(0, 1), uniform(0, 1), uniform(0, 1), 1};
        if (chance(0.05f)) c.color.a = uniform(0, 1);
        list.commands.push_back(c);
    }
    return list;
}

TEST_F(ChangedFrames, PixelsHiddenByLaterOpaqueCopiesAreSkippedWithoutChangingTheFrame) {
    std::vector<std::pair<std::string, engine::DrawList>> frames = {{"crowd-early", Recorded("crowd-early")},
                                                                      {"crowd-late", Recorded("crowd-late")}};
    for (unsigned seed : {1u, 2u, 3u}) frames.emplace_back("heap " + std::to_string(seed), Heap(seed));
    for (const auto& [name, list] : frames) {
        const Surface skipping = Shown({list});
        const Surface whole = Shown({WithNothingHidden(list)});
        ASSERT_TRUE(skipping && whole) << name;
        EXPECT_EQ(Differing(skipping.get(), whole.get()), 0) << name << ": rows differ";
    }
}

// What the X server shows in the backend's window; null where it cannot be read.
Surface OnScreen(engine::sdl::SdlBackend& backend) {
    return Surface(window_testing::ReadScreenOfWindow(backend.window()));
}

engine::DrawCommand* NthOf(engine::DrawList& list, const char* sprite, size_t n) {
    for (engine::DrawCommand& c : list.commands)
        if (c.sprite == engine::SpriteName(sprite) && n-- == 0) return &c;
    return nullptr;
}

// Frames that redraw only what changed show only that: the screen after each of a run of such frames
// is what drawing the frame whole and showing all of it gives, and a frame like the one before is
// not shown at all.
TEST_F(ChangedFrames, TheScreenShowsEachFrameThoughOnlyItsChangedPartsArePresented) {
    using Presented = engine::sdl::SdlBackend::Presented;
    struct Step {
        const char* name;
        void (*apply)(engine::DrawList&);
        Presented presented;
        size_t parts;  // at least this many
    };
    const Step steps[] = {
        {"nothing changes", [](engine::DrawList&) {}, Presented::Nothing, 0},
        {"a figure moves", [](engine::DrawList& l) { NthSprite(l, 7)->dst.x += 37; }, Presented::Parts, 1},
        {"a figure below and a text above change",
         [](engine::DrawList& l) {
             NthSprite(l, 8)->dst.x -= 21;
             l.texts.front().text += "0";
         },
         Presented::Parts, 2},
        {"the scenery strips slide on, more than half the window",
         [](engine::DrawList& l) {
             for (const char* strip : {"scenery/far_hills", "scenery/ground"})
                 for (size_t tile = 0; tile < 2; ++tile) NthOf(l, strip, tile)->dst.x -= 9.5f;
         },
         Presented::Parts, 1},
        {"the veil darkens all of it",
         [](engine::DrawList& l) { NthOf(l, "scenery/overlay", 0)->color.a = 0.6f; }, Presented::Whole, 0},
        {"the veil lifts", [](engine::DrawList& l) { NthOf(l, "scenery/overlay", 0)->color.a = 0; },
         Presented::Whole, 0},
        {"a gold piece falls", [](engine::DrawList& l) { NthOf(l, "gold/idle_1", 3)->dst.y += 14; }, Presented::Parts,
         1},
    };
    auto backend = SoftwareWindow();
    ASSERT_NE(backend, nullptr);
    engine::DrawList frame = Recorded("main");
    ASSERT_FALSE(frame.texts.empty());
    backend->Present(frame);
    ASSERT_EQ(backend->LastPresented(), Presented::Whole);
    if (!OnScreen(*backend)) GTEST_SKIP() << "the window's screen cannot be read here";
    for (const Step& step : steps) {
        step.apply(frame);
        backend->Present(frame);
        EXPECT_EQ(backend->LastPresented(), step.presented) << step.name;
        EXPECT_GE(backend->draw_list_renderer().DrawnParts().size(), step.parts) << step.name;
        const Surface shown = OnScreen(*backend);
        backend->draw_list_renderer().Invalidate();
        backend->Present(frame);
        ASSERT_EQ(backend->LastPresented(), Presented::Whole);
        const Surface whole = OnScreen(*backend);
        ASSERT_TRUE(shown && whole) << step.name;
        EXPECT_EQ(Differing(shown.get(), whole.get()), 0) << step.name << ": rows differ";
    }
}

// A picture that arrives after it was first asked for (the web build's later download) is drawn once
// it is here: its miss holds only until content arrives, and the partial redraw draws it.
TEST_F(ChangedFrames, APictureThatArrivesLateIsDrawnOnceItIsHere) {
    engine::DrawList list = Recorded("main");
    const engine::SpriteName figure = NthSprite(list, 7)->sprite;
    const Surface whole = Shown({list});
    ASSERT_TRUE(whole);

    // The frames' content without that picture, which is listed as on its way.
    const fs::path dir = fs::temp_directory_path() / ("holdline-later-frames-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::copy(kFrames / "content", dir, fs::copy_options::recursive);
    const fs::path file = dir / "assets" / "sprites" / (figure.str() + ".png"), away = dir / "away.png";
    int w = 0, h = 0;
    ASSERT_TRUE(engine::AssetCatalog::ReadPngSize(file, w, h));
    fs::rename(file, away);
    std::ofstream(dir / "later.json") << "{\"files\": [{\"path\": \"assets/sprites/" << figure.str()
                                      << ".png\", \"size\": [" << w << ", " << h << "]}]}";
    engine::Content::SetDir(dir);

    auto backend = SoftwareWindow();
    ASSERT_NE(backend, nullptr);
    backend->Present(list);
    backend->Present(list);
    EXPECT_EQ(backend->draw_list_renderer().Decodes(figure), 1) << "looked for once until content arrives";
    const Surface without = Captured(*backend);
    ASSERT_TRUE(without);
    EXPECT_GT(Differing(without.get(), whole.get()), 0) << "the picture is not there yet";

    fs::rename(away, file);
    engine::Content::Arrived();
    backend->Present(list);
    EXPECT_EQ(backend->draw_list_renderer().Decodes(figure), 2);
    const Surface with = Captured(*backend);
    ASSERT_TRUE(with);
    EXPECT_EQ(Differing(with.get(), whole.get()), 0) << "rows differ from the frame drawn whole";
    for (const engine::LogLine& line : engine::Log::Captured())
        EXPECT_NE(line.level, engine::LogLevel::Warning) << line.text;
    backend.reset();
    engine::Content::SetDir(kFrames / "content");
    fs::remove_all(dir);
}

TEST_F(ChangedFrames, OpaqueFillsLandWhereSdlsOwnFillPutsThem) {
    // Bars and borders at fractional places and sizes, some clipped, some off the edges, opaque and
    // not, drawn on the window and by SDL's software renderer on a surface of its own.
    std::mt19937 random(11);
    const auto uniform = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(random); };
    engine::DrawList list;
    list.clear = {0.2f, 0.1f, 0.3f, 1};
    for (int i = 0; i < 400; ++i) {
        const engine::Color colour{uniform(0, 1), uniform(0, 1), uniform(0, 1), i % 5 == 0 ? uniform(0.1f, 1) : 1};
        const engine::Rect place{uniform(-30, 1290), uniform(-30, 730), uniform(0.2f, 60), uniform(0.2f, 12)};
        engine::DrawCommand* c = nullptr;
        if (i % 3 == 0) {
            engine::BorderData border;
            for (int k = 0; k < 4; ++k) {
                border.widths[k] = uniform(0.5f, 3);
                border.colors[k] = colour;
            }
            c = &list.AddBorder(border);
        } else {
            list.commands.emplace_back();
            c = &list.commands.back();
            c->kind = engine::DrawCommand::Kind::Rect;
            c->color = colour;
        }
        c->dst = place;
        if (i % 4 == 0) c->clip = {place.x + uniform(-5, 10), place.y + uniform(-3, 3), uniform(1, 40), uniform(1, 10)};
    }
    const Surface window = Shown({list});
    ASSERT_TRUE(window);
    Surface own(SDL_CreateRGBSurfaceWithFormat(0, window->w, window->h, 32, SDL_PIXELFORMAT_RGB888));
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(own.get());
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    {
        engine::sdl::DrawListRenderer sdl_only(renderer);  // no window: every fill goes through SDL
        sdl_only.Draw(list);
    }
    SDL_DestroyRenderer(renderer);
    const Surface sdl(SDL_ConvertSurfaceFormat(own.get(), SDL_PIXELFORMAT_RGB24, 0));
    ASSERT_TRUE(sdl);
    EXPECT_EQ(Differing(window.get(), sdl.get()), 0) << "rows differ";
}

INSTANTIATE_TEST_SUITE_P(Recorded, ReferenceFrames, ::testing::Values("crowd-early", "crowd-late", "main", "sprites", "main-boss"),
                         [](const auto& param_info) {
                             std::string n = param_info.param;
                             std::erase(n, '-');
                             return n;
                         });

}  // namespace
