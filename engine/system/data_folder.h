#pragma once
// The per-application data folder: the save file, preferences and the analytics log live here.
// Its location, decided here alone: the folder the command line names (the game's --data-dir), else
// the environment variable HOLDLINE_DATA_DIR when set, else the folder set at start (the platform's
// preference folder; tests and tools set theirs), else $XDG_DATA_HOME/holdline or ~/.local/share/holdline. Names are file names inside the folder; "/gamesave.data" (one leading
// slash) means "gamesave.data" in it. Names that are absolute or climb out ("..") are refused.
#include <filesystem>
#include <fstream>
#include <optional>
#include <string_view>

namespace engine {

class DataFolder {
  public:
    static std::filesystem::path Dir();
    // The folder to use unless the environment names another.
    static void SetDir(std::filesystem::path dir);
    // The folder the command line names: over the environment too. Empty: none named.
    static void SetNamedDir(std::filesystem::path dir);

    // The full path of a name inside the folder; nothing for a refused name.
    static std::optional<std::filesystem::path> Path(std::string_view name);
    // A regular file of that name exists.
    static bool Exists(std::string_view name);
    // Binary streams; not open when the name is refused or the file cannot be opened.
    static std::ifstream OpenRead(std::string_view name);
    // Replace empties the file first; InPlace keeps its bytes and writes from the first one.
    // Both create the folder and the file when missing.
    enum class WriteMode { Replace, InPlace };
    static std::fstream OpenWrite(std::string_view name, WriteMode mode = WriteMode::Replace);
    // Writes all of `bytes` to a temporary file beside it and renames it over the name, so that a
    // crash mid-write leaves the old file whole. False (with a warning) when it fails.
    static bool WriteAtomically(std::string_view name, std::string_view bytes);

    static void ResetForTests();
};

}  // namespace engine
