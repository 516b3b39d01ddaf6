#pragma once

#include <SDL.h>

namespace engine::sdl {

// SDL2_image's calls as the game makes them. The game's own reader takes every picture it ships, so on
// Linux the library, with the codecs it brings (JPEG, TIFF, WebP), is loaded only when a picture our
// reader declines is read or a screenshot is written: most runs never load it. Elsewhere (the browser
// build) it is linked in.
struct ImageLibrary {
    SDL_Surface* (*Load)(const char* file);
    int (*SavePNG)(SDL_Surface* surface, const char* file);
    void (*Quit)();
};

// The library, loaded on the first call; null (with SDL's error set) where it cannot be.
const ImageLibrary* Images();
// Quits the library if it was loaded.
void QuitImages();

}  // namespace engine::sdl
