/*
 * Tells whether a save exists, asking the scene's save access for the path first.
 */
#include "game/combat/save_file_check.h"

#include <filesystem>
#include <system_error>

#include "engine/core/scene.h"
#include "engine/system/data_folder.h"
#include "game/economy/save_and_load.h"

namespace game {

bool SaveFileExists(const engine::Scene& scene) {
    std::filesystem::path file;
    if (const SaveAndLoad* access = scene.FindFirst<SaveAndLoad>())
        file = access->SavePath();
    else
        file = engine::DataFolder::Dir() / SaveAndLoad::kFileName;
    // An empty folder would leave a bare file name, which would be looked up in the working
    // directory.
    if (file.empty() || file.parent_path().empty()) return false;  // no data folder: nothing is saved
    std::error_code error;
    // With an error code, a failed query yields false instead of throwing.
    return std::filesystem::exists(file, error);
}

}  // namespace game
