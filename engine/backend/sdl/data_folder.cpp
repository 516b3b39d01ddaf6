#include "engine/backend/sdl/data_folder.h"

#include <SDL.h>

#include "engine/backend/sdl/web_page.h"

namespace engine::sdl {

std::filesystem::path PreferenceFolder() {
#ifdef __EMSCRIPTEN__
    // SDL's folder would be forgotten with the page; the page keeps this one in the browser's storage.
    return web::kDataFolder;
#else
    char* path = SDL_GetPrefPath("HoldTheLine", "holdline");
    if (!path) return {};
    std::filesystem::path out(path);
    SDL_free(path);
    return out;
#endif
}

}  // namespace engine::sdl
