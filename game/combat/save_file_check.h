#pragma once
// Whether a saved game exists: a new game (no save) starts the spawner at once and shows the
// first-play hint.
namespace engine {
class Scene;
}

namespace game {

// Looks in the data folder of the scene's save file access, or the application's data folder.
bool SaveFileExists(const engine::Scene& scene);

}  // namespace game
