#pragma once
// Names the scene files use for the level cycle, the wallet and the save file access.

namespace game {

void RegisterStateTypes();

}  // namespace game
