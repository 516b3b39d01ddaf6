#pragma once
// The game binary's command line.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace holdline {

struct Options {
    bool headless = false;
    bool software = false;
    bool help = false;
    std::string scene = "main";
    std::optional<long> frames;  // stop after this many frames
    std::string data_dir;        // empty: the platform's preference folder
    std::string content_dir;     // empty: the built-in content folder
    std::string screenshot;      // PNG written after the last frame
    std::optional<long> screenshot_every;  // also FILE-<frame>.png every this many frames
    bool autoplay = false;       // the autoplay player plays
    std::string timeline;        // CSV written with one row per second of game time
    std::string events;          // CSV written with one row per event (unlocks, new kinds, scenery, bosses, falls)
    std::optional<long> stop_buying_at;  // autoplay: game seconds after which the player buys nothing
    std::optional<uint32_t> seed;  // the game's random draws and the autoplay player, repeatable
    bool report_zombies = false;   // where the zombies are, on standard output, twice a game second
    // The window's size in points (with --headless: the screen the view is made for); unset: 1280 x 720.
    std::optional<std::pair<int, int>> window;
};

// Parses the arguments after the program name. On a problem returns false with a one-line `error`.
// Both "--opt value" and "--opt=value" are understood.
bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string& error);

const char* UsageText();

}  // namespace holdline
