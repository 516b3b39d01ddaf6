#pragma once
// Names the scene files use for the economy: wallet, save file access, gold drops, loading screen and
// bonus menu.
namespace game {

void RegisterEconomyTypes();

}  // namespace game
