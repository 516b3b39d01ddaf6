/*
 * Gives fuzz targets a repeatable starting state and a fixed script of frames and pointer input.
 * SetUpProcess does the one-time work and points the data folder at a private one; ResetForInput
 * clears process-wide state before an input and comes second, because it deletes the save from
 * that folder. The private folders are kept in one list, which an exit handler walks to remove
 * them.
 */
#include "fuzz/support/fuzz_world.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <vector>

#include "app/holdline/demo/register_demo_types.h"
#include "engine/setup/engine_setup.h"
#include "engine/system/analytics.h"
#include "engine/system/data_folder.h"
#include "engine/system/log.h"
#include "engine/system/main_thread.h"
#include "engine/system/preferences.h"
#include "engine/system/random.h"
#include "game/economy/save_and_load.h"
#include "game/state/game_state.h"

namespace fuzz_support {
namespace {

std::vector<std::filesystem::path>& Folders() {
    static std::vector<std::filesystem::path> folders;
    return folders;
}

void RemoveFolders() {
    std::error_code ec;
    for (const auto& f : Folders()) std::filesystem::remove_all(f, ec);
}

}  // namespace

std::filesystem::path PrivateFolder(const std::string& name) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("holdline-fuzz-" + name + "-" + std::to_string(::getpid()));
    std::error_code ec;
    // Asking twice for one name in a process empties the folder handed out the first time.
    std::filesystem::remove_all(folder, ec);
    std::filesystem::create_directories(folder);
    // Calling Folders() here builds the static list before the handler is registered, so at exit
    // the handler runs before the list is destroyed.
    if (Folders().empty()) std::atexit(RemoveFolders);
    Folders().push_back(folder);
    return folder;
}

void WriteFile(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

void SetUpProcess() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::ResetEngineState();
    engine::Log::SetPrinting(false);
    holdline::demo::RegisterEveryType();
    engine::DataFolder::SetDir(PrivateFolder("data"));
}

void ResetForInput() {
    engine::Log::ResetForTests();
    engine::Log::SetPrinting(false);
    engine::Random::ResetForTests();
    // The fixed seed lets a replayed input draw the same random numbers.
    engine::Random::Seed(1);
    engine::Analytics::ResetForTests();
    engine::MainThread::ResetForTests();
    engine::Preferences::ResetForTests();
    game::ResetGameState();
    // Every input starts as a new game.
    std::error_code ec;
    std::filesystem::remove(engine::DataFolder::Dir() / game::SaveAndLoad::kFileName, ec);
}

void PlayALittle(engine::HeadlessRunner& run) {
    run.Frames(3);
    run.Click({640, 360});
    run.Frame(0.5);
    run.PointerDown({1100, 400});
    run.PointerMove({700, 420});
    run.PointerMove({150, 500});
    run.PointerUp({150, 500});
    run.Click({200, 620});
    run.Frame(1.0);
    run.Click({1180, 80});
    run.Frames(2);
    run.Focus(false);
    run.Frame();
}

}  // namespace fuzz_support
