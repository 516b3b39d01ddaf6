// The SDL backend in a window on a virtual display: synthetic SDL events reach the game as pointer,
// key and focus input (through the letterbox mapping), and the draw list comes out as pixels.
#include <SDL.h>
#include <SDL_image.h>

#include <unistd.h>
#include <array>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/backend/sdl/sdl_backend.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/setup/engine_setup.h"
#include "engine/system/log.h"
#include "engine/time/world.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_asset.h"
#include "engine/ui/ui_document.h"
#include "engine/ui/ui_system.h"
#include "tests/app/window/child_process.h"
#include "tests/support/test_content.h"

namespace {

using engine::sdl::SdlBackend;

// A button 80 x 40 at (600, 300) in view pixels, over the whole screen.
constexpr const char* kButtonDocument = R"(<UI>
  <Button name="Go" text="Go" style="position: absolute; left: 600px; top: 300px; width: 80px; height: 40px"/>
</UI>)";

class FocusProbe : public engine::Component {
  public:
    std::vector<bool>* seen = nullptr;
    void OnFocus(bool has_focus) override { seen->push_back(has_focus); }
};

class SdlWindowTest : public ::testing::Test {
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
        engine::RegisterEngineTypes();
        engine::sdl::SdlOptions options;
        options.software = true;
        options.sound = false;
        options.max_fps = 0;
        std::string error;
        backend_ = SdlBackend::Create(options, error);
        ASSERT_NE(backend_, nullptr) << error;
        world_ = std::make_unique<engine::World>(*backend_);
        engine::AddStandardSystems(*world_);
        world_->Step();
    }
    void TearDown() override {
        world_.reset();
        backend_.reset();
        engine::ResetEngineState();
    }

    // A document with the button; returns how many clicks it has seen so far.
    void AddButton() {
        engine::GameObject& o = world_->scene().CreateObject("HUD");
        auto& doc = o.AddComponent<engine::ui::UIDocument>();
        auto asset = engine::ui::UIAsset::FromString(kButtonDocument, "button test");
        ASSERT_NE(asset, nullptr);
        doc.LoadAsset(*asset);
        engine::ui::Button* button = doc.rootVisualElement()->Q<engine::ui::Button>("Go");
        ASSERT_NE(button, nullptr);
        button->clicked.Add([this] { ++clicks_; });
        world_->Step();  // laid out
    }

    void PushMouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = SDL_GetWindowID(backend_->window());
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.windowID = SDL_GetWindowID(backend_->window());
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = x;
            e.button.y = y;
        }
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    // Press and release one frame apart, as a player's click.
    void Click(int x, int y) {
        PushMouse(SDL_MOUSEMOTION, x, y);
        PushMouse(SDL_MOUSEBUTTONDOWN, x, y);
        world_->Step();
        PushMouse(SDL_MOUSEBUTTONUP, x, y);
        world_->Step();
    }
    void PushFinger(Uint32 type, SDL_FingerID finger, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = y;
        e.tfinger.pressure = 1;
        e.tfinger.windowID = SDL_GetWindowID(backend_->window());
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    void PushSimple(Uint32 type) {
        SDL_Event e{};
        e.type = type;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    void PushWindowEvent(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        e.window.windowID = SDL_GetWindowID(backend_->window());
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    void PushKey(Uint32 type, SDL_Keycode key) {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = key;
        e.key.windowID = SDL_GetWindowID(backend_->window());
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }

    // Resizes the window and waits for the display server to report it (the size arrives as an event).
    void ResizeWindow(int w, int h) {
        SDL_SetWindowSize(backend_->window(), w, h);
        int ow = 0, oh = 0;
        for (int tries = 0; tries < 200 && (ow != w || oh != h); ++tries) {
            SDL_PumpEvents();
            SDL_FlushEvents(SDL_WINDOWEVENT, SDL_WINDOWEVENT);
            world_->Step();
            SDL_GetRendererOutputSize(backend_->renderer(), &ow, &oh);
        }
        ASSERT_EQ(ow, w);
        ASSERT_EQ(oh, h);
    }

    // The window as the last frame shows it, through the backend's own screenshot.
    SDL_Surface* Shot() {
        const std::string png = (std::filesystem::temp_directory_path() /
                                 ("holdline-backend-" + std::to_string(::getpid()) + ".png"))
                                    .string();
        EXPECT_TRUE(backend_->Screenshot(png));
        SDL_Surface* loaded = IMG_Load(png.c_str());
        std::filesystem::remove(png);
        if (!loaded) return nullptr;
        SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
        SDL_FreeSurface(loaded);
        return rgb;
    }
    static std::array<int, 3> Rgb(SDL_Surface* s, int x, int y) {
        const auto* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 3;
        return {p[0], p[1], p[2]};
    }

    static window_testing::VirtualDisplay* display_;
    std::unique_ptr<SdlBackend> backend_;
    std::unique_ptr<engine::World> world_;
    int clicks_ = 0;
};

window_testing::VirtualDisplay* SdlWindowTest::display_ = nullptr;

TEST_F(SdlWindowTest, MouseClickOnAButtonRunsItsHandler) {
    AddButton();
    Click(595, 320);  // just beside and above the button: nothing
    Click(640, 296);
    Click(300, 100);
    EXPECT_EQ(clicks_, 0);
    Click(640, 320);
    EXPECT_EQ(clicks_, 1);
    EXPECT_EQ(world_->input().mousePosition().x, 640);
    EXPECT_EQ(world_->input().mousePosition().y, 320);
}

TEST_F(SdlWindowTest, ClicksInALetterboxedWindowLandInTheView) {
    AddButton();
    // Square, narrower than 4:3: the 960 x 720 view is drawn 1280 x 960 with bars of 160 pixels above
    // and below; a view pixel is 4/3 window pixels. The UI is laid out 1280 wide and drawn at 3/4, so
    // the button's middle (640, 320) is at (480, 240) in the view and (640, 160 + 320) in the window.
    ResizeWindow(1280, 1280);
    EXPECT_EQ(backend_->ScreenSize(), (engine::Vec2{960, 720}));
    EXPECT_FLOAT_EQ(backend_->PointsPerViewPixel(), 4.0f / 3.0f);
    Click(640, 320);  // the button's place, were there no bars: above it
    EXPECT_EQ(clicks_, 0);
    Click(640, 160 + 320);
    EXPECT_EQ(clicks_, 1);
    EXPECT_NEAR(world_->input().mousePosition().x, 480, 1);
    EXPECT_NEAR(world_->input().mousePosition().y, 240, 1);
}

// From 4:3 to 21:9 the view takes the window's shape, 720 high: wider windows show more, with no bars.
TEST_F(SdlWindowTest, TheViewTakesTheWindowsShapeFromFourThirdsToTwentyOneNinths) {
    AddButton();
    struct Case {
        int w, h;
        engine::Vec2 view;
    };
    for (const Case c : {Case{1680, 720, {1680, 720}}, Case{1024, 768, {960, 720}},
                         Case{844, 390, {1558, 720}}, Case{1280, 720, {1280, 720}}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        ResizeWindow(c.w, c.h);
        EXPECT_EQ(backend_->ScreenSize(), c.view);
        const float scale = static_cast<float>(c.h) / 720;
        EXPECT_NEAR(backend_->PointsPerViewPixel(), scale, 1e-3);
        const int before = clicks_;
        // The button's middle, (640, 320) in panel pixels, in the view and then on the window, no bars.
        const float panel = engine::ui::UISystem::PanelScale(c.view);
        Click(static_cast<int>(640 * panel * scale), static_cast<int>(320 * panel * scale));
        EXPECT_EQ(clicks_, before + 1);
        EXPECT_NEAR(world_->input().mousePosition().x, 640 * panel, 2);
    }
}

TEST_F(SdlWindowTest, TheFirstFingerIsThePointerAndOthersAreIgnored) {
    AddButton();
    PushFinger(SDL_FINGERDOWN, 7, 640 / 1280.0f, 320 / 720.0f);
    PushFinger(SDL_FINGERDOWN, 8, 100 / 1280.0f, 100 / 720.0f);  // a second finger elsewhere
    world_->Step();
    PushFinger(SDL_FINGERUP, 8, 100 / 1280.0f, 100 / 720.0f);
    world_->Step();
    EXPECT_EQ(clicks_, 0);
    EXPECT_TRUE(world_->input().GetMouseButton(0));
    PushFinger(SDL_FINGERUP, 7, 640 / 1280.0f, 320 / 720.0f);
    world_->Step();
    EXPECT_EQ(clicks_, 1);
    EXPECT_FALSE(world_->input().GetMouseButton(0));
}

TEST_F(SdlWindowTest, ClosingTheWindowLosesFocusBeforeTheGameEnds) {
    std::vector<bool> seen;
    world_->scene().CreateObject("probe").AddComponent<FocusProbe>().seen = &seen;
    world_->Step();
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    world_->Step();
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    world_->Step();
    PushSimple(SDL_APP_WILLENTERBACKGROUND);
    world_->Step();
    PushSimple(SDL_APP_DIDENTERFOREGROUND);
    world_->Step();
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false, true}));
    EXPECT_FALSE(world_->QuitRequested());

    PushSimple(SDL_QUIT);
    world_->Step();
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false, true, false}));
    EXPECT_TRUE(world_->QuitRequested());
}

TEST_F(SdlWindowTest, KeysReachTheGameByEngineKeyCode) {
    PushKey(SDL_KEYDOWN, SDLK_a);
    PushKey(SDL_KEYDOWN, SDLK_LCTRL);
    world_->Step();
    EXPECT_TRUE(world_->input().GetKey(engine::Key::A));
    EXPECT_TRUE(world_->input().GetButton("Fire1"));
    PushKey(SDL_KEYUP, SDLK_a);
    PushKey(SDL_KEYUP, SDLK_LCTRL);
    world_->Step();
    EXPECT_FALSE(world_->input().GetKey(engine::Key::A));
    EXPECT_FALSE(world_->input().GetButton("Fire1"));
}

TEST_F(SdlWindowTest, DrawsRectsBordersSpritesAndTextWhereTheListSays) {
    engine::DrawList list;
    list.clear = engine::Color::FromRgba8(10, 20, 30);
    engine::DrawCommand rect;
    rect.kind = engine::DrawCommand::Kind::Rect;
    rect.dst = {100, 100, 50, 50};
    rect.color = engine::Color::FromRgba8(200, 0, 0);
    list.commands.push_back(rect);

    engine::BorderData border;
    for (float& w : border.widths) w = 10;
    border.colors[0] = engine::Color::FromRgba8(255, 255, 0);
    border.colors[1] = engine::Color::FromRgba8(0, 255, 0);
    border.colors[2] = engine::Color::FromRgba8(0, 0, 255);
    border.colors[3] = engine::Color::FromRgba8(255, 0, 255);
    list.AddBorder(border).dst = {300, 100, 100, 100};

    // A white-ish frame tinted pure red: no green or blue can come through.
    engine::DrawCommand sprite;
    sprite.kind = engine::DrawCommand::Kind::Sprite;
    sprite.sprite = "ui/frame";
    sprite.dst = {500, 100, 300, 100};
    const float slice[4] = {16, 16, 16, 16};
    list.SetSlice(sprite, slice);
    sprite.color = engine::Color::FromRgba8(255, 0, 0);
    list.commands.push_back(sprite);

    engine::DrawCommand& text = list.AddText("HOLD", 40, 1);
    text.dst = {100, 400, 600, 60};
    text.color = engine::Color::FromRgba8(255, 255, 255);

    // A sprite cut to its top-left quarter.
    engine::DrawCommand clipped;
    clipped.kind = engine::DrawCommand::Kind::Sprite;
    clipped.sprite = "ui/panel";
    clipped.dst = {900, 500, 96, 96};
    clipped.clip = {900, 500, 48, 48};
    list.commands.push_back(clipped);

    // Clipped away entirely.
    engine::DrawCommand hidden = rect;
    hidden.dst = {100, 600, 50, 50};
    hidden.clip = {0, 0, 10, 10};
    list.commands.push_back(hidden);

    backend_->Present(list);
    SDL_Surface* s = Shot();
    ASSERT_NE(s, nullptr);
    const std::array<int, 3> background{10, 20, 30};
    EXPECT_EQ(Rgb(s, 5, 5), background);
    EXPECT_EQ(Rgb(s, 125, 125), (std::array<int, 3>{200, 0, 0}));
    EXPECT_EQ(Rgb(s, 350, 104), (std::array<int, 3>{255, 255, 0}));
    EXPECT_EQ(Rgb(s, 395, 150), (std::array<int, 3>{0, 255, 0}));
    EXPECT_EQ(Rgb(s, 350, 195), (std::array<int, 3>{0, 0, 255}));
    EXPECT_EQ(Rgb(s, 304, 150), (std::array<int, 3>{255, 0, 255}));
    EXPECT_EQ(Rgb(s, 350, 150), background);  // a border leaves its inside alone
    EXPECT_EQ(Rgb(s, 125, 625), background);
    EXPECT_NE(Rgb(s, 930, 530), background);
    EXPECT_EQ(Rgb(s, 970, 570), background);

    // The tinted frame: some red pixels, never green or blue ones, and its corners kept their size
    // while the box stretched.
    int red = 0, other = 0;
    for (int y = 100; y < 200; ++y)
        for (int x = 500; x < 800; ++x) {
            const auto p = Rgb(s, x, y);
            if (p == background) continue;
            if (p[1] > background[1] || p[2] > background[2])
                ++other;  // the tint let green or blue through
            else if (p[0] > 40)
                ++red;
        }
    EXPECT_GT(red, 1000);
    EXPECT_EQ(other, 0);
    // Across the middle of the left edge, the border is as thick as in the 64-pixel image (16 at most),
    // not stretched by 300 / 64.
    int edge = 0;
    for (int x = 500; x < 580; ++x) edge += Rgb(s, x, 150) != background;
    EXPECT_GT(edge, 2);
    EXPECT_LE(edge, 16);

    // Right-aligned text lies in the right part of its box, and only there.
    int left_half = 0, right_part = 0;
    for (int y = 400; y < 460; ++y)
        for (int x = 100; x < 700; ++x) {
            const auto p = Rgb(s, x, y);
            if (p[0] > 128 && p[1] > 128 && p[2] > 128) (x < 400 ? left_half : right_part)++;
        }
    EXPECT_EQ(left_half, 0);
    EXPECT_GT(right_part, 100);
    SDL_FreeSurface(s);
}

// Images that fail to decode are drawn as nothing, with a warning, and (under the leak checker) leave
// nothing behind in the threads that decoded them; so do numbers far outside the window.
TEST_F(SdlWindowTest, BrokenImagesAndFarAwayNumbersDrawNothingAndLeakNothing) {
    testing_support::TestContent content;
    for (const char* id : {"broken/a", "broken/b"})
        content.Write(std::string("assets/sprites/") + id + ".png",
                      testing_support::TestContent::PngHeader(8, 8) + "not the rest of a PNG");
    // A few bytes that claim 60000 x 60000 pixels: never decoded.
    content.Write("assets/sprites/broken/c.png", testing_support::TestContent::PngHeader(60000, 60000));
    engine::DrawList list;
    list.clear = engine::Color::FromRgba8(10, 20, 30);
    for (const char* id : {"broken/a", "broken/b", "broken/c"}) {
        engine::DrawCommand sprite;
        sprite.kind = engine::DrawCommand::Kind::Sprite;
        sprite.sprite = id;
        sprite.dst = {100, 100, 64, 64};
        list.commands.push_back(sprite);
    }
    engine::DrawCommand far;
    far.kind = engine::DrawCommand::Kind::Rect;
    far.dst = {-3e38f, 1e30f, 3e38f, 1e38f};
    far.clip = {-1e30f, -1e30f, 3e38f, 3e38f};
    far.color = engine::Color::FromRgba8(200, 0, 0);
    list.commands.push_back(far);
    engine::DrawCommand& text = list.AddText("HOLD", 1e30f, 0);
    text.dst = {100, 400, 600, 60};
    text.color = engine::Color::FromRgba8(255, 255, 255);

    backend_->Present(list);
    backend_->Present(list);
    SDL_Surface* s = Shot();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(Rgb(s, 130, 130), (std::array<int, 3>{10, 20, 30}));
    SDL_FreeSurface(s);
    for (const char* id : {"broken/a", "broken/c"})
        EXPECT_TRUE(engine::Log::Contains("No sprite image \"" + std::string(id) + "\"", engine::LogLevel::Warning))
            << id;
}

TEST_F(SdlWindowTest, PicturesOurReaderDeclinesAreReadThroughTheImageLibrary) {
    // Our reader takes 8-bit RGBA only; these go to SDL2_image, which is loaded when first needed.
    testing_support::TestContent content;
    struct Case {
        const char* id;
        Uint32 format;
        int bits;
    };
    const Case cases[] = {{"plain/rgb", SDL_PIXELFORMAT_RGB24, 24}, {"plain/palette", SDL_PIXELFORMAT_INDEX8, 8}};
    engine::DrawList list;
    list.clear = engine::Color::FromRgba8(10, 20, 30);
    float x = 100;
    for (const Case& c : cases) {
        SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, c.bits, c.format);
        ASSERT_NE(picture, nullptr) << SDL_GetError();
        if (picture->format->palette) {
            const SDL_Color orange{230, 120, 40, 255};
            SDL_SetPaletteColors(picture->format->palette, &orange, 0, 1);
        }
        SDL_FillRect(picture, nullptr, SDL_MapRGB(picture->format, 230, 120, 40));
        const auto file = content.dir() / "assets" / "sprites" / (std::string(c.id) + ".png");
        std::filesystem::create_directories(file.parent_path());
        ASSERT_EQ(IMG_SavePNG(picture, file.string().c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(picture);
        engine::DrawCommand sprite;
        sprite.kind = engine::DrawCommand::Kind::Sprite;
        sprite.sprite = c.id;
        sprite.dst = {x, 100, 64, 64};
        list.commands.push_back(sprite);
        x += 200;
    }
    backend_->Present(list);
    SDL_Surface* s = Shot();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(Rgb(s, 130, 130), (std::array<int, 3>{230, 120, 40})) << "rgb";
    EXPECT_EQ(Rgb(s, 330, 130), (std::array<int, 3>{230, 120, 40})) << "palette";
    SDL_FreeSurface(s);
    EXPECT_FALSE(engine::Log::Contains("No sprite image", engine::LogLevel::Warning));
}

TEST_F(SdlWindowTest, LetterboxBarsAreBlackAndTheViewKeepsItsColour) {
    // Square: the 960 x 720 view at 4/3, bars of 160 above and below.
    ResizeWindow(1280, 1280);
    engine::DrawList list;
    list.clear = engine::Color::FromRgba8(40, 80, 120);
    // A sprite in the view's top-left corner, half of it pushed up into the bar, where it is cut.
    engine::DrawCommand panel;
    panel.kind = engine::DrawCommand::Kind::Sprite;
    panel.sprite = "ui/panel";
    panel.dst = {200, -48, 96, 96};
    list.commands.push_back(panel);
    backend_->Present(list);
    SDL_Surface* s = Shot();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 1280);
    EXPECT_EQ(s->h, 1280);
    EXPECT_EQ(Rgb(s, 640, 60), (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(Rgb(s, 640, 1220), (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(Rgb(s, 640, 640), (std::array<int, 3>{40, 80, 120}));
    EXPECT_EQ(Rgb(s, 2, 165), (std::array<int, 3>{40, 80, 120}));
    EXPECT_EQ(Rgb(s, 330, 150), (std::array<int, 3>{0, 0, 0}));
    EXPECT_NE(Rgb(s, 330, 180), (std::array<int, 3>{40, 80, 120}));
    EXPECT_NE(Rgb(s, 330, 180), (std::array<int, 3>{0, 0, 0}));
    SDL_FreeSurface(s);
}

// A window opened without screenshots keeps no copy of its frames: it still presents what it is
// given, and a screenshot asked of it fails with a warning and writes no file.
TEST_F(SdlWindowTest, AWindowWithoutScreenshotsPresentsButWritesNoScreenshot) {
    engine::sdl::SdlOptions options;
    options.software = true;
    options.sound = false;
    options.max_fps = 0;
    options.screenshots = false;
    std::string error;
    auto plain = SdlBackend::Create(options, error);
    ASSERT_NE(plain, nullptr) << error;
    engine::DrawList list;
    list.clear = engine::Color::FromRgba8(40, 80, 120);
    plain->Present(list);
    plain->Present(list);
    EXPECT_NE(plain->LastPresented(), SdlBackend::Presented::Whole);  // the second frame is the first's
    const std::filesystem::path png =
        std::filesystem::temp_directory_path() / ("holdline-noshot-" + std::to_string(::getpid()) + ".png");
    std::filesystem::remove(png);
    EXPECT_FALSE(plain->Screenshot(png.string()));
    EXPECT_FALSE(std::filesystem::exists(png));
    EXPECT_TRUE(engine::Log::Contains("The screenshot was not written: this window keeps no copy of its frames",
                                    engine::LogLevel::Warning));
    // The fixture's window, opened as before, still keeps its frames for screenshots.
    backend_->Present(list);
    SDL_Surface* s = Shot();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(Rgb(s, 640, 360), (std::array<int, 3>{40, 80, 120}));
    SDL_FreeSurface(s);
}

}  // namespace

// Two windows at once (a tool beside the game, a test opening a second): each closes without taking
// SDL's video, fonts or image library from under the other, whichever goes first, and the one left
// still draws its text.
TEST(SdlTwoWindows, EachClosesWithoutTakingWhatTheOtherStillUses) {
    window_testing::VirtualDisplay display;
    ASSERT_TRUE(display.ok()) << display.error();
    engine::ResetEngineState();
    engine::sdl::SdlOptions options;
    options.software = true;
    options.sound = false;
    options.max_fps = 0;
    engine::DrawList list;
    list.clear = engine::Color::FromRgba8(10, 20, 30);
    engine::DrawCommand& text = list.AddText("HOLD", 40, 0);
    text.dst = {100, 100, 600, 60};
    text.color = engine::Color::FromRgba8(255, 255, 255);
    const auto text_pixels = [](SdlBackend& backend) {
        const std::string png =
            (std::filesystem::temp_directory_path() / ("holdline-two-" + std::to_string(::getpid()) + ".png")).string();
        if (!backend.Screenshot(png)) return -1;
        SDL_Surface* loaded = IMG_Load(png.c_str());
        std::filesystem::remove(png);
        if (!loaded) return -1;
        SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
        SDL_FreeSurface(loaded);
        int bright = 0;
        for (int y = 100; y < 160; ++y)
            for (int x = 100; x < 700; ++x) bright += static_cast<const Uint8*>(s->pixels)[y * s->pitch + x * 3] > 128;
        SDL_FreeSurface(s);
        return bright;
    };
    for (const bool first_goes_first : {true, false}) {
        std::string error;
        auto first = SdlBackend::Create(options, error);
        ASSERT_NE(first, nullptr) << error;
        first->Present(list);
        auto second = SdlBackend::Create(options, error);
        ASSERT_NE(second, nullptr) << error;
        second->Present(list);
        std::unique_ptr<SdlBackend>& stays = first_goes_first ? second : first;
        (first_goes_first ? first : second).reset();
        EXPECT_TRUE(SDL_WasInit(SDL_INIT_VIDEO)) << first_goes_first;
        text.color = engine::Color::FromRgba8(250, 250, 250);  // a new string: drawn with the font now
        stays->Present(list);
        stays->Present(list);
        EXPECT_GT(text_pixels(*stays), 100) << first_goes_first;
        stays.reset();
        EXPECT_FALSE(SDL_WasInit(SDL_INIT_VIDEO)) << "the last window takes SDL's video with it";
        text.color = engine::Color::FromRgba8(255, 255, 255);
    }
    engine::ResetEngineState();
}
