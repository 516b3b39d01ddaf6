#include "engine/backend/sdl/web_page.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

#include "engine/system/content.h"

namespace engine::sdl::web {

namespace {

struct Page {
    std::function<bool()> frame;
    // For the page and the speed report: frames run, and the milliseconds spent in them.
    uint64_t frames = 0;  // shown: a frame held for content still on its way is not one
    double busy_ms = 0;
    bool presented = false;  // by the frame running now
    bool waiting = false;    // the last frame was held
    double stored_fingerprint = 0;  // of the data folder as the browser's storage last got it
    Vec2 canvas_css;                  // the canvas's box on the page
    Insets safe_area;                 // the page's safe-area insets over the canvas, CSS pixels
};

// One page per process, reached from the browser's callbacks, which carry no context; it outlives main
// and nothing tears it down.
Page& ThePage() {
    static Page* page = new Page();
    return *page;
}

// Names, sizes and change times of the data folder's files, folded into one number. Read from the
// browser's file tree itself: asked each frame, a walk through the file system's calls cost a tenth of
// the game's frame on a slow phone.
// clang-format off
EM_JS(double, FolderFingerprint, (const char* folder), {
    var h = 5381, contents;
    try {
        contents = FS.lookupPath(UTF8ToString(folder)).node.contents || {};
    } catch (e) {
        return 0;
    }
    for (var name in contents) {
        var node = contents[name];
        var text = name + "/" + (node.usedBytes || 0) + "/" + (node.timestamp || 0) + ";";
        for (var i = 0; i < text.length; i++) h = (Math.imul(h, 33) + text.charCodeAt(i)) >>> 0;
    }
    return h;
});
// clang-format on

double DataFingerprint() {
    return FolderFingerprint(kDataFolder);
}

// One write-back at a time; a request during one runs again once it is done.
// clang-format off
EM_JS(void, StoreDataFolder, (), {
    var s = Module.holdlineStorage || (Module.holdlineStorage = {busy: false, again: false});
    if (s.busy) {
        s.again = true;
        return;
    }
    s.busy = true;
    FS.syncfs(false, function(err) {
        s.busy = false;
        if (err) console.warn("holdline: the save was not written to the browser's storage: " + err);
        if (Module.onStorageWritten) Module.onStorageWritten(err);
        if (s.again) {
            s.again = false;
            _holdline_store_again();
        }
    });
});
// clang-format on

void StoreNow() {
    Page& page = ThePage();
    page.stored_fingerprint = DataFingerprint();
    StoreDataFolder();
}

// The page hides its loading screen and notes the time.
EM_JS(void, TellFirstFrame, (), {
    if (Module.onFirstFrame) Module.onFirstFrame();
});

// The game waits for content still on its way (the page shows a note and makes sure it comes), or goes on.
EM_JS(void, TellWaiting, (int waiting), {
    if (Module.onContentWait) Module.onContentWait(!!waiting);
});

void RunFrame() {
    Page& page = ThePage();
    if (!page.frame) return;
    const double start = emscripten_get_now();
    page.presented = false;
    const bool go_on = page.frame();
    page.busy_ms += emscripten_get_now() - start;
    if (page.presented && ++page.frames == 1) TellFirstFrame();
    if (go_on && page.waiting == page.presented) {
        page.waiting = !page.presented;
        TellWaiting(page.waiting ? 1 : 0);
    }
    if (!go_on) {
        page.frame = nullptr;
        emscripten_cancel_main_loop();
    }
}

void Tick() {
    RunFrame();
    KeepStorage();
}

void PushFocus(bool gained) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&e);
}

}  // namespace

void RunFrameLoop(std::function<bool()> frame) {
    Page& page = ThePage();
    page.frame = std::move(frame);
    page.stored_fingerprint = DataFingerprint();  // as read back from the browser's storage
    emscripten_set_main_loop(Tick, 0, 0);
}

void FitCanvas(SDL_Window* window) {
    double css_w = 0, css_h = 0;
    if (emscripten_get_element_css_size("#canvas", &css_w, &css_h) != EMSCRIPTEN_RESULT_SUCCESS) return;
    if (css_w < 1 || css_h < 1) return;
    ThePage().canvas_css = {static_cast<float>(css_w), static_cast<float>(css_h)};
    const Vec2 view = ViewForScreen(ThePage().canvas_css);
    const double ratio = std::max(1.0, emscripten_get_device_pixel_ratio());
    const double fit = std::min({ratio, view.x / css_w, view.y / css_h});
    const int w = std::max(1, static_cast<int>(std::lround(css_w * fit)));
    const int h = std::max(1, static_cast<int>(std::lround(css_h * fit)));
    int cur_w = 0, cur_h = 0;
    SDL_GetWindowSize(window, &cur_w, &cur_h);
    if (w != cur_w || h != cur_h) SDL_SetWindowSize(window, w, h);
}

void NotePresented() {
    ThePage().presented = true;
}

Vec2 CanvasCssSize() {
    return ThePage().canvas_css;
}

Insets SafeAreaInsets() {
    return ThePage().safe_area;
}

void KeepStorage() {
    Page& page = ThePage();
    if (DataFingerprint() != page.stored_fingerprint) StoreNow();
}

}  // namespace engine::sdl::web

// Called by the page on visibilitychange and pagehide (hidden = 1) and when it shows again (0).
extern "C" EMSCRIPTEN_KEEPALIVE void holdline_page_visibility(int hidden) {
    using namespace engine::sdl::web;
    const Page& page = ThePage();
    PushFocus(!hidden);
    if (!hidden || !page.frame) return;
    RunFrame();
    StoreNow();
}

// Called by the page whenever its safe-area insets over the canvas may have changed (CSS pixels).
extern "C" EMSCRIPTEN_KEEPALIVE void holdline_set_safe_area(double top, double right, double bottom, double left) {
    auto clean = [](double v) { return std::isfinite(v) ? static_cast<float>(std::clamp(v, 0.0, 1000.0)) : 0.0f; };
    engine::sdl::web::ThePage().safe_area = {clean(top), clean(right), clean(bottom), clean(left)};
}

extern "C" EMSCRIPTEN_KEEPALIVE double holdline_frames() {
    return static_cast<double>(engine::sdl::web::ThePage().frames);
}

extern "C" EMSCRIPTEN_KEEPALIVE double holdline_frame_busy_ms() {
    return engine::sdl::web::ThePage().busy_ms;
}

// Called by the page once a later content package is unpacked into the content folder.
extern "C" EMSCRIPTEN_KEEPALIVE void holdline_content_arrived() {
    engine::Content::Arrived();
}

extern "C" EMSCRIPTEN_KEEPALIVE void holdline_store_again() {
    engine::sdl::web::StoreNow();
}
