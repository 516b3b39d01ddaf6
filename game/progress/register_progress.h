#pragma once
// Names the scene files use for the progress: level advance, level and chapter numbers, progress saves.
namespace game {

void RegisterProgressTypes();

}  // namespace game
