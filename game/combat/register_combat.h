#pragma once
// Names the scene files use for the combat loop: level cycle, spawner, zombie parts, kill counter.
namespace game {

void RegisterCombatTypes();

}  // namespace game
