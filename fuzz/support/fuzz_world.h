#pragma once
// What the fuzz targets that load content share: the project's own content folder, a private data
// folder, every component type registered, and a short stretch of play (frames, taps, a drag) after
// an input is loaded. Content caches stay from one input to the next; the game's state does not.
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/backend/headless/headless_runner.h"
#include "tests/support/png_header.h"

namespace fuzz_support {

// Once per process; later calls do nothing.
void SetUpProcess();
// Clean process-wide state before one input.
void ResetForInput();
// A folder of this process under the temporary folder, removed at exit.
std::filesystem::path PrivateFolder(const std::string& name);
// Writes `bytes` to `file`, replacing it.
void WriteFile(const std::filesystem::path& file, const std::string& bytes);
using testing_support::PngHeader;
// A few frames with taps at fixed places, a drag across the screen, a long step for the timers, and a
// focus loss (which saves).
void PlayALittle(engine::HeadlessRunner& run);

}  // namespace fuzz_support
