#pragma once
// The engine's own component types and systems, in one place.
namespace engine {

class World;

// Registers every engine component type by name for scene files. Safe to call more than once.
void RegisterEngineTypes();

// Adds the standard systems to a world: physics and pointer, tweens, sprite animation and drawing,
// the UI. Their order here is the order of their hooks within each frame phase.
void AddStandardSystems(World& world);

// Puts every engine-wide static back to its initial value (between tests).
void ResetEngineState();

}  // namespace engine
