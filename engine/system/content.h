#pragma once
// Where the authored content lives: the folder set at start (the game's --content-dir), else the
// environment variable HOLDLINE_CONTENT_DIR, else the source tree's content/ folder.
#include <cstdint>
#include <filesystem>
#include <string>

namespace engine {

class Content {
public:
    static std::filesystem::path Dir();
    static void SetDir(std::filesystem::path dir);
    // A path below the content folder; refuses names that climb out of it ("..", absolute paths) and
    // paths where something other than a file or a folder sits (a pipe, a device).
    static bool Resolve(const std::string& relative, std::filesystem::path& out);
    // Changes whenever the content folder does, so that what was read from it can tell it is stale
    // without building or comparing paths. A changed environment is noticed at the next Dir().
    static uint32_t Generation() { return generation_; }
    static void ResetForTests();

private:
    static inline uint32_t generation_ = 1;  // read on every cached look-up: no function-local static
};

}  // namespace engine
