#pragma once
// The per-application data folder: the platform's preference path for the game, made if missing;
// in the browser, the folder the page keeps in the browser's storage.
#include <filesystem>

namespace engine::sdl {

// Empty when the platform gives none.
std::filesystem::path PreferenceFolder();

}  // namespace engine::sdl
