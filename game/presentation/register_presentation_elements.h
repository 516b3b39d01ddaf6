#pragma once
// The game's own UI element types, for documents: "HudElement.HealthBar" and "ButtonThatCanBeDisabled".
// The game and every test that loads the game's documents call this once; calling it again is harmless.
namespace game {

void RegisterPresentationElements();

}  // namespace game
