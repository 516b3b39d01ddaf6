#pragma once
// Makes the characters' components loadable by name.

namespace game {

void RegisterCharactersTypes();

}  // namespace game
