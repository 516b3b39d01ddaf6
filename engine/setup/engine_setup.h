#pragma once
// The engine's own component types and systems, in one place.
namespace engine {

class World;

// Registers every engine component type by name for scene files. Safe to call more than once.
void RegisterEngineTypes();

// Adds the standard systems to a world: physics and pointer, tweens, sprite animation and drawing,
// the UI. Their order here is the order of their hooks within each frame phase.
void AddStandardSystems(World& world);

// Puts every engine-wide static back to its initial value (between tests): the services and the caches
// of content read from disk. It leaves three process-wide tables as they are, on purpose: the type
// registry and the UI element registry (registering again under a name replaces its entry, so a run
// that registers its types gets the same tables; a handle keeps its type's entry for good), and the
// interned sprite names (only ever added to, they hold no world's state, and dropping them would make
// the names still held unequal to the same names made afresh).
void ResetEngineState();

}  // namespace engine
