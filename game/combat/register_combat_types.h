#pragma once
// Names the scene files use for the combat loop: spawner, zombie parts, kill counter, gold and sound.
namespace game {

void RegisterCombatTypes();

}  // namespace game
