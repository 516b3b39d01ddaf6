#pragma once
// The game as a web page (the functions exist in the browser build only): the browser drives the frame loop,
// the canvas backing store follows the canvas's box on the page, and the data folder lives in the browser's
// storage.
//
// The page mounts the browser's storage (IndexedDB) at kDataFolder and reads it back before the game
// starts; from then on every change to a file there is written back after the frame that made it, and
// at once when the page is hidden or left.
#include <SDL.h>

#include <functional>

#include "engine/core/view_shape.h"

namespace engine::sdl::web {

#ifdef __EMSCRIPTEN__
inline constexpr bool kInBrowser = true;
#else
inline constexpr bool kInBrowser = false;
#endif

inline constexpr const char* kDataFolder = "/data";
// Canvas pixels at most: the game's own view (720 high, as wide as the canvas's shape). A 3x phone would
// otherwise draw 2000-pixel frames for art made for a 720-pixel view.

// Runs `frame` once per browser frame until it returns false, and returns at once: the page keeps the
// game going after main returns, so whatever `frame` uses must outlive main (keep it on the heap).
// When the page is hidden or left, a focus loss is queued and `frame` runs once more straight away,
// since a hidden page may draw no other frame: that is where the game saves.
void RunFrameLoop(std::function<bool()> frame);

// Sets the window (the canvas's backing store) to the canvas's size on the page times the device pixel
// ratio, scaled down to fit the view (ViewForScreen of the canvas's box); nothing when it is that size
// already.
void FitCanvas(SDL_Window* window);
// The canvas's box on the page in CSS pixels, as the last FitCanvas found it.
Vec2 CanvasCssSize();
// The page's safe-area insets over the canvas, in CSS pixels, as the page last handed them over.
Insets SafeAreaInsets();

// The frame running now was shown (SdlBackend::Present says so): the page's first frame is the first one
// shown, and a frame not shown is one the game holds while it waits for content.
void NotePresented();

// Writes the data folder back to the browser's storage if a file in it changed since the last write.
void KeepStorage();

}  // namespace engine::sdl::web
