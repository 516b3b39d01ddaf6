#pragma once
// What the display server shows of a window, read back from the server itself: only what was
// presented, where the window's surface holds every pixel drawn. X11 only (the window tests' Xvfb).
#include <SDL.h>

namespace window_testing {

// The window's pixels on the screen as a new RGB24 surface (the caller frees it); null where they
// cannot be read (not an X11 window, not fully on the screen).
SDL_Surface* ReadScreenOfWindow(SDL_Window* window);

}  // namespace window_testing
