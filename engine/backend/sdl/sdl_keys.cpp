#include "engine/backend/sdl/sdl_keys.h"

#include "engine/input/input.h"

namespace engine::sdl {

int EngineKey(SDL_Keycode key) {
    if (key == SDLK_LCTRL) return Key::LeftControl;
    // SDL's codes for printable keys and a few controls are ASCII already (letters lower-case).
    if (key >= 0 && key < 128) return static_cast<int>(key);
    return -1;
}

}  // namespace engine::sdl
