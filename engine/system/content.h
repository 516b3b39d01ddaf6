#pragma once
// Where the authored content lives: the folder set at start (the game's --content-dir), else the
// environment variable HOLDLINE_CONTENT_DIR, else the source tree's content/ folder.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class Content {
public:
    static std::filesystem::path Dir();
    // Notices a changed folder (the environment, SetDir) as Dir() does, without making a copy of it:
    // caches look at it for every look-up.
    static void Notice();
    static void SetDir(std::filesystem::path dir);
    // A path below the content folder; refuses names that climb out of it ("..", absolute paths) and
    // paths where something other than a file or a folder sits (a pipe, a device).
    static bool Resolve(const std::string& relative, std::filesystem::path& out);
    // Where the picture of sprite `id` lies below the content folder.
    static std::string SpriteFile(std::string_view id) { return "assets/sprites/" + std::string(id) + ".png"; }
    // Changes whenever the content folder does, so that what was read from it can tell it is stale
    // without building or comparing paths. A changed environment is noticed at the next Dir() or Notice().
    static uint32_t Generation() { return generation_; }
    static void ResetForTests();

    // Files that arrive after the game has started (the web build downloads a second content package
    // after its first frame). The content folder's "later.json" lists them, each picture with its size,
    // so that the game lays them out as usual and waits where it would show one that is not here yet:
    //   {"files": [{"path": "assets/sprites/boss/walk_0.png", "size": [w, h]}, {"path": "..."}]}
    struct AwaitedFile {
        int width = 0, height = 0;  // pixels, for a picture
        bool looked = false;        // whether it is here after all was looked at
    };
    // The entry of a file listed there that has not arrived; null for any other.
    static const AwaitedFile* Awaited(std::string_view relative);
    static bool AnyAwaited();
    // Files have arrived: those now in the folder stop being awaited, and Arrivals() moves on, so that
    // what missed a file can look for it again (a miss is kept for good only between arrivals).
    static void Arrived();
    static uint32_t Arrivals() { return arrivals_; }

private:
    static inline uint32_t generation_ = 1;  // read on every cached look-up: no function-local static
    static inline uint32_t arrivals_ = 0;
};

}  // namespace engine
