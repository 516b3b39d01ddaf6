#pragma once
// Names the scene files and UI documents use for presentation: sound, scenery, analytics start-up
// and the custom UI elements.
namespace game {

void RegisterPresentationTypes();

}  // namespace game
