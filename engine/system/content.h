#pragma once
// Where the authored content lives: the environment variable HOLDLINE_CONTENT_DIR, else the folder
// set at start (the game's --content-dir), else the source tree's content/ folder.
#include <filesystem>
#include <string>

namespace engine {

class Content {
public:
    static std::filesystem::path Dir();
    static void SetDir(std::filesystem::path dir);
    // A path below the content folder; refuses names that climb out of it ("..", absolute paths).
    static bool Resolve(const std::string& relative, std::filesystem::path& out);
    static void ResetForTests();
};

}  // namespace engine
