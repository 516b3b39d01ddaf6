#pragma once
// Which character stands on which snap point, kept beside the save file: the save's format is read by
// others and has no room for it. A short text file:
//
//   holdline line 1
//   points 6                      the snap points the line had
//   2 0                           point index, character (button) number; one line per figure
//   0 3
//
// A return puts each listed figure back on its point; a file that is missing, malformed or does not
// fit the game being restored is passed over, and the figures stand as they are bought.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

inline constexpr const char* kLineOrderFileName = "line.txt";
inline constexpr size_t kMaxLineOrderBytes = 4096;

struct LinePlace {
    int32_t point = 0;
    int32_t character = 0;
    friend bool operator==(const LinePlace&, const LinePlace&) = default;
};

struct LineOrder {
    int32_t points = 0;
    std::vector<LinePlace> places;
    friend bool operator==(const LineOrder&, const LineOrder&) = default;
};

std::string LineOrderText(const LineOrder& order);
// Nothing for a text that is not a line order (no header, numbers that do not read, junk after them).
std::optional<LineOrder> ParseLineOrder(std::string_view text);

// Empty when the order fits a line of `points` snap points and the characters a restore brings back:
// the same number of points, each point and each character listed once, each point in range and each
// character among `restored`. Otherwise why not, for the log.
std::string LineOrderMismatch(const LineOrder& order, int32_t points, const std::vector<int32_t>& restored);

// The file beside the save. Reading: nothing (with the reason) when missing, not a regular file,
// too large or malformed. Writing: replaced atomically; empty on success, else why it failed.
std::optional<LineOrder> ReadLineOrder(const std::filesystem::path& file, std::string& error);
std::string WriteLineOrder(const std::filesystem::path& file, const LineOrder& order);

}  // namespace game
