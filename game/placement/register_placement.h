#pragma once
// Makes the drag-and-snap components loadable by name.

namespace game {

void RegisterPlacementTypes();

}  // namespace game
