#pragma once
// SDL key codes to the engine's key codes (engine/input/input.h).
#include <SDL.h>

namespace engine::sdl {

// The engine key code, or -1 for keys the game has no code for.
int EngineKey(SDL_Keycode key);

}  // namespace engine::sdl
