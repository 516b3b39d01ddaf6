#pragma once
// Registers every game component type by name, so that scene files can name them.
namespace game {

// Safe to call more than once.
void RegisterGameTypes();

}  // namespace game
