/*
 * Hands out a table of three SDL2_image calls, looked up with dlopen and dlsym on Linux and bound
 * at link time elsewhere. Images() builds the table once and sets a flag that QuitImages() reads
 * before it calls into the library.
 */
#include "engine/backend/sdl/image_library.h"

#include <SDL_image.h>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#endif

#include <atomic>

namespace engine::sdl {

namespace {
std::atomic<bool> loaded{false};
}

const ImageLibrary* Images() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    // Decode threads may ask at once: the first one loads it.
    static const ImageLibrary* library = []() -> const ImageLibrary* {
        void* handle = dlopen("libSDL2_image-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!handle) return nullptr;  // it stays loaded for the process once it is
        static ImageLibrary calls{};
        calls.Load = reinterpret_cast<decltype(calls.Load)>(dlsym(handle, "IMG_Load"));
        calls.SavePNG = reinterpret_cast<decltype(calls.SavePNG)>(dlsym(handle, "IMG_SavePNG"));
        calls.Quit = reinterpret_cast<decltype(calls.Quit)>(dlsym(handle, "IMG_Quit"));
        return calls.Load && calls.SavePNG && calls.Quit ? &calls : nullptr;
    }();
    // A failed load is kept as null and not tried again, but the error is set anew on each call.
    if (!library) SDL_SetError("the image library (SDL2_image) is not there");
#else
    static const ImageLibrary linked{&IMG_Load, &IMG_SavePNG, &IMG_Quit};
    const ImageLibrary* library = &linked;
#endif
    if (library) loaded = true;
    return library;
}

void QuitImages() {
    // Without the flag, Images() would load the library here just to quit it.
    if (loaded) Images()->Quit();
}

}  // namespace engine::sdl
