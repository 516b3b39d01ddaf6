/*
 * Turns the places of characters on the line into text and back, and checks them against the game
 * being restored. ParseLineOrder accepts whatever integers are well formed, even a negative point.
 * LineOrderMismatch then applies the rules on range, repeats and known characters, so an order
 * needs both steps before it is used.
 */
#include "game/model/line_order.h"

#include <algorithm>
#include <set>

#include "game/model/text_words.h"

namespace game {
namespace {
constexpr std::string_view kHeader = "holdline line 1";
}  // namespace

std::string LineOrderText(const LineOrder& order) {
    std::string out(kHeader);
    out += "\npoints " + std::to_string(order.points) + "\n";
    for (const LinePlace& p : order.places) out += std::to_string(p.point) + " " + std::to_string(p.character) + "\n";
    return out;
}

std::optional<LineOrder> ParseLineOrder(std::string_view text) {
    if (!text.starts_with(kHeader) || text.size() == kHeader.size() ||
        (text[kHeader.size()] != '\n' && text[kHeader.size()] != '\r'))
        return std::nullopt;
    size_t at = kHeader.size();
    LineOrder order;
    if (NextWord(text, at) != "points" || !ReadInt(NextWord(text, at), order.points)) return std::nullopt;
    // Each round takes a pair of words, and an empty word ends the list. A point without its
    // character makes the whole text invalid.
    for (std::string_view word = NextWord(text, at); !word.empty(); word = NextWord(text, at)) {
        LinePlace place;
        if (!ReadInt(word, place.point) || !ReadInt(NextWord(text, at), place.character)) return std::nullopt;
        order.places.push_back(place);
    }
    return order;
}

std::string LineOrderMismatch(const LineOrder& order, int32_t points, const std::vector<int32_t>& restored) {
    // Compared before the places, since point numbers kept for a line of another length would mean
    // nothing on this one.
    if (order.points != points)
        return "it was kept for " + std::to_string(order.points) + " places, the line has " + std::to_string(points);
    std::set<int32_t> seen_points, seen_characters;
    for (const LinePlace& p : order.places) {
        if (p.point < 0 || p.point >= points) return "place " + std::to_string(p.point) + " is not on the line";
        if (!seen_points.insert(p.point).second) return "place " + std::to_string(p.point) + " is listed twice";
        if (!seen_characters.insert(p.character).second)
            return "character " + std::to_string(p.character) + " is listed twice";
        if (std::find(restored.begin(), restored.end(), p.character) == restored.end())
            return "character " + std::to_string(p.character) + " is not in the saved game";
    }
    // Restored characters without a place are no mismatch: an order listing two of three
    // characters still fits.
    return {};
}

std::optional<LineOrder> ReadLineOrder(const std::filesystem::path& file, std::string& error) {
    const std::optional<std::string> text = ReadTextFile(file, kMaxLineOrderBytes, error);
    if (!text) return std::nullopt;
    std::optional<LineOrder> order = ParseLineOrder(*text);
    if (!order) error = "not a line order";
    return order;
}

std::string WriteLineOrder(const std::filesystem::path& file, const LineOrder& order) {
    return WriteTextFile(file, LineOrderText(order));
}

}  // namespace game
