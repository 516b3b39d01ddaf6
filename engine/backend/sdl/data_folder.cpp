#include "engine/backend/sdl/data_folder.h"

#include <SDL.h>

namespace engine::sdl {

std::filesystem::path PreferenceFolder() {
    char* path = SDL_GetPrefPath("HoldTheLine", "holdline");
    if (!path) return {};
    std::filesystem::path out(path);
    SDL_free(path);
    return out;
}

}  // namespace engine::sdl
