#include "engine/backend/sdl/sdl_backend.h"

#include <SDL_ttf.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/backend/sdl/image_library.h"
#include "engine/backend/sdl/renderer_choice.h"
#include "engine/backend/sdl/sdl_keys.h"
#include "engine/backend/sdl/web_page.h"
#include "engine/system/log.h"

namespace engine::sdl {

namespace {

int EngineButton(Uint8 sdl_button) {
    switch (sdl_button) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

// Whether an OpenGL renderer runs on a software rasteriser (llvmpipe, softpipe, swrast): there SDL's
// own software renderer draws the same frame for a fraction of the processor time.
bool OnSoftwareGl(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return false;
    if (std::strncmp(info.name, "opengl", 6) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned int);
    auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!get_string) return false;
    constexpr unsigned int kGlRenderer = 0x1F01;
    const unsigned char* name = get_string(kGlRenderer);
    if (!name) return false;
    const char* text = reinterpret_cast<const char*>(name);
    return std::strstr(text, "llvmpipe") || std::strstr(text, "softpipe") || std::strstr(text, "swrast") ||
           std::strstr(text, "Software Rasterizer");
}

// SDL's video, the font library and the image library belong to the process, shared by every window
// open at once: the first backend starts the video and the last one to go shuts them all down.
int live_backends = 0;

}  // namespace

SdlBackend::SdlBackend() {
    ++live_backends;
}

std::unique_ptr<SdlBackend> SdlBackend::Create(const SdlOptions& options, std::string& error) {
    // Touch is handled as touch; the mouse is not turned into touches and back.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // SDL queues draw calls only while no driver is named; a driver named in SDL_RENDER_DRIVER would
    // otherwise send every sprite to OpenGL on its own (an eighth of a crowded frame on llvmpipe).
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    // A game that closes by itself on focus loss would lose the player's place on a phone.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    // The game takes no typed text, yet SDL opens X's input method, which parses the locale's whole
    // table of compose sequences (about 6 ms, a tenth of the start). A player's own choice stands.
    setenv("XCOMPOSEFILE", "/dev/null", 0);
#endif
    if (live_backends == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot start the video system: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<SdlBackend> b(new SdlBackend());
    b->counter_start_ = SDL_GetPerformanceCounter();
    b->counter_period_ = 1.0 / static_cast<double>(SDL_GetPerformanceFrequency());
    b->max_fps_ = options.max_fps;
    b->screenshots_ = options.screenshots;

    // An OpenGL driver is loaded only where it may draw in hardware (renderer_choice.h). Mostly that
    // is known before the window opens; then SDL must not present the software window through an
    // OpenGL texture either, which would load a driver just to copy pixels.
    RendererFacts facts = GatherRendererFacts(options.software);
    if (ChooseRenderer(facts) == RendererChoice::Software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
#ifdef __EMSCRIPTEN__
    // The page sizes the canvas on screen; its backing store follows that box (web::FitCanvas).
    Uint32 flags = 0;
#else
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
#endif
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    b->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  options.window_width, options.window_height, flags);
    if (!b->window_) {
        error = std::string("cannot open the window: ") + SDL_GetError();
        return nullptr;
    }
    // A driver that turns out to draw in software stays mapped: SDL keeps OpenGL loaded on X11.
    facts.direct_rendering = XServerOffersDirectRendering(b->window_);
    if (ChooseRenderer(facts) == RendererChoice::Accelerated) {
        b->renderer_ =
            SDL_CreateRenderer(b->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!b->renderer_) {
            Log::Info(std::string("No accelerated renderer, drawing in software: ") + SDL_GetError());
        } else if (OnSoftwareGl(b->renderer_)) {
            // Quietly: this is the expected case on a virtual display with a graphics device.
            SDL_DestroyRenderer(b->renderer_);
            b->renderer_ = nullptr;
        }
    }
    if (!b->renderer_) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        b->renderer_ = SDL_CreateRenderer(b->window_, -1, SDL_RENDERER_SOFTWARE);
        b->software_ = true;
    }
    if (!b->renderer_) {
        error = std::string("cannot draw in the window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(b->renderer_, &info) == 0) {
        b->renderer_name_ = info.name ? info.name : "";
        b->vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        b->software_ = b->software_ || (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    }
    b->UpdateView();
    b->drawer_ = std::make_unique<DrawListRenderer>(b->renderer_);
    SdlBackend* raw = b.get();
    b->audio_ = std::make_unique<SdlAudioDevice>([raw] { return raw->Now(); }, options.sound);
    return b;
}

SdlBackend::~SdlBackend() {
    audio_.reset();
    drawer_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    // Another window's fonts and images would be freed under it.
    if (--live_backends > 0) return;
    if (TTF_WasInit()) TTF_Quit();
    QuitImages();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

double SdlBackend::Now() {
    return static_cast<double>(SDL_GetPerformanceCounter() - counter_start_) * counter_period_;
}

void SdlBackend::PollEvents(std::vector<InputEvent>& out) {
#ifdef __EMSCRIPTEN__
    web::FitCanvas(window_);
#endif
    UpdateView();
    SDL_Event e;
    while (SDL_PollEvent(&e)) Translate(e, out);
}

void SdlBackend::UpdateView() {
    Vec2 points;
    Insets insets;
#ifdef __EMSCRIPTEN__
    points = web::CanvasCssSize();
    insets = web::SafeAreaInsets();
#else
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    points = {static_cast<float>(w), static_cast<float>(h)};
#endif
    const Vec2 view = ViewForScreen(points);
    points_per_view_pixel_ = engine::PointsPerViewPixel(points, view);
    safe_area_ = ViewInsets(points, view, insets);
    int logical_w = 0, logical_h = 0;
    SDL_RenderGetLogicalSize(renderer_, &logical_w, &logical_h);
    if (view.x == view_.x && view.y == view_.y && logical_w > 0) return;
    view_ = view;
    SDL_RenderSetLogicalSize(renderer_, static_cast<int>(view_.x), static_cast<int>(view_.y));
}

void SdlBackend::Translate(const SDL_Event& e, std::vector<InputEvent>& out) {
    InputEvent ev;
    switch (e.type) {
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;  // touches arrive as finger events
            ev.kind = InputEvent::Kind::PointerMove;
            ev.position = {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)};
            out.push_back(ev);
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return;
            const int button = EngineButton(e.button.button);
            if (button < 0) return;
            ev.kind =
                e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::PointerDown : InputEvent::Kind::PointerUp;
            ev.position = {static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
            ev.button = button;
            out.push_back(ev);
            return;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // The renderer has already mapped finger positions onto the logical view, as shares of it.
            ev.position = {e.tfinger.x * view_.x, e.tfinger.y * view_.y};
            if (e.type == SDL_FINGERDOWN) {
                if (finger_) return;
                finger_ = e.tfinger.fingerId;
                out.push_back(InputEvent{InputEvent::Kind::PointerMove, ev.position, 0, 0});
                ev.kind = InputEvent::Kind::PointerDown;
            } else {
                if (!finger_ || *finger_ != e.tfinger.fingerId) return;
                if (e.type == SDL_FINGERMOTION) {
                    ev.kind = InputEvent::Kind::PointerMove;
                } else {
                    out.push_back(InputEvent{InputEvent::Kind::PointerMove, ev.position, 0, 0});
                    ev.kind = InputEvent::Kind::PointerUp;
                    finger_.reset();
                }
            }
            out.push_back(ev);
            return;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (e.key.repeat) return;
            const int key = EngineKey(e.key.keysym.sym);
            if (key < 0) return;
            ev.kind = e.type == SDL_KEYDOWN ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
            ev.key = key;
            out.push_back(ev);
            return;
        }
        case SDL_WINDOWEVENT:
            // The window's pixels may be gone: the next frame is drawn whole.
            if (drawer_ && e.window.event != SDL_WINDOWEVENT_FOCUS_LOST && e.window.event != SDL_WINDOWEVENT_FOCUS_GAINED &&
                e.window.event != SDL_WINDOWEVENT_ENTER && e.window.event != SDL_WINDOWEVENT_LEAVE)
                drawer_->Invalidate();
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                ev.kind = InputEvent::Kind::FocusLost;
                out.push_back(ev);
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                ev.kind = InputEvent::Kind::FocusGained;
                out.push_back(ev);
            }
            return;
        case SDL_APP_WILLENTERBACKGROUND:
            ev.kind = InputEvent::Kind::FocusLost;
            out.push_back(ev);
            return;
        case SDL_APP_DIDENTERFOREGROUND:
            ev.kind = InputEvent::Kind::FocusGained;
            out.push_back(ev);
            return;
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            ev.kind = InputEvent::Kind::Quit;
            out.push_back(ev);
            return;
        default:
            return;
    }
}

void SdlBackend::Present(const DrawList& list) {
    if (screenshots_) last_ = list;
    // The sound device opens once the first frame shows, so that the window does not wait for it.
    if (frames_presented_++ == 1) audio_->OpenDevice();
    audio_->StartArrived();
    drawer_->Draw(list);
    PresentDrawn();
#ifdef __EMSCRIPTEN__
    web::NotePresented();
#endif
    Pace();
}

void SdlBackend::PresentDrawn() {
#ifndef __EMSCRIPTEN__
    // Most frames change a small part of the window, and showing all of it is an image of 3.6 MB for
    // the X server at 1280 x 720: what the renderer redrew on the window's surface is all that is new.
    // (The browser's canvas takes the whole surface whatever it is given.)
    if (!drawer_->DrewWhole()) {
        SDL_RenderFlush(renderer_);  // what SDL's renderer still holds of the frame is drawn first
        const std::vector<SDL_Rect>& parts = drawer_->DrawnParts();
        if (parts.empty()) {
            presented_ = Presented::Nothing;
            return;
        }
        if (SDL_UpdateWindowSurfaceRects(window_, parts.data(), static_cast<int>(parts.size())) == 0) {
            presented_ = Presented::Parts;
            return;
        }
        // The surface holds the whole frame: shown whole instead, and the next one is drawn whole.
        drawer_->Invalidate();
    }
#endif
    SDL_RenderPresent(renderer_);
    presented_ = Presented::Whole;
}

void SdlBackend::Pace() {
    // Paced even when the renderer claims vertical sync: virtual displays (and some drivers) claim it
    // and return at once, which would spin the loop as fast as it can go.
    // In the browser the page's animation frames pace the loop.
    if (max_fps_ <= 0 || web::kInBrowser) return;
    const double period = 1.0 / max_fps_;
    const double now = Now();
    if (frame_start_ >= 0) {
        const double wait = frame_start_ + period - now;
        if (wait > 0.001) SDL_Delay(static_cast<Uint32>(wait * 1000.0));
    }
    // Behind by more than a frame: start counting afresh rather than rushing to catch up.
    frame_start_ = (frame_start_ >= 0 && Now() - frame_start_ < 2 * period) ? frame_start_ + period : Now();
}

bool SdlBackend::Screenshot(const std::string& png_path) {
    // What was presented is gone on many renderers, so the last frame is drawn again and read back
    // before it is shown, over the whole output rather than the letterboxed view alone.
    if (!screenshots_) {
        Log::Warning("The screenshot was not written: this window keeps no copy of its frames");
        return false;
    }
    drawer_->Draw(last_);
    SDL_RenderSetLogicalSize(renderer_, 0, 0);
    int w = 0, h = 0;
    bool ok = SDL_GetRendererOutputSize(renderer_, &w, &h) == 0 && w > 0 && h > 0;
    SDL_Surface* surface = ok ? SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24) : nullptr;
    ok = surface && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB24, surface->pixels,
                                         surface->pitch) == 0;
    const ImageLibrary* images = ok ? Images() : nullptr;
    ok = images && images->SavePNG(surface, png_path.c_str()) == 0;
    if (!ok) Log::Warning(std::string("The screenshot was not written: ") + SDL_GetError());
    if (surface) SDL_FreeSurface(surface);
    SDL_RenderSetLogicalSize(renderer_, static_cast<int>(view_.x), static_cast<int>(view_.y));
    SDL_RenderPresent(renderer_);
    return ok;
}

}  // namespace engine::sdl
