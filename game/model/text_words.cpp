/*
 * Splits text into words, parses words as numbers, and passes whole files to and from the engine's
 * file helpers. A caller walks a text by handing NextWord the same position until an empty word
 * comes back.
 */
#include "game/model/text_words.h"

#include <charconv>
#include <span>
#include <vector>

#include "engine/system/files.h"

namespace game {
namespace {
bool Blank(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

template <class Number>
bool ReadWhole(std::string_view word, Number& out) {
    if (word.empty()) return false;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
    // Parsing must use up the word: "12px" stops at the p and fails although `out` already holds
    // 12, so `out` counts only on true.
    return ec == std::errc() && end == word.data() + word.size();
}
}  // namespace

std::string_view NextWord(std::string_view text, size_t& at) {
    while (at < text.size() && Blank(text[at])) ++at;
    const size_t start = at;
    while (at < text.size() && !Blank(text[at])) ++at;
    // At the end `start` equals the size, which substr accepts and answers with an empty view.
    return text.substr(start, at - start);
}

bool ReadInt(std::string_view word, int32_t& out) {
    return ReadWhole(word, out);
}

bool ReadFloat(std::string_view word, float& out) {
    return ReadWhole(word, out);
}

std::optional<std::string> ReadTextFile(const std::filesystem::path& file, size_t limit, std::string& error) {
    std::vector<uint8_t> bytes;
    if (!engine::Files::ReadRegular(file, limit, bytes, error)) return std::nullopt;
    return std::string(bytes.begin(), bytes.end());
}

std::string WriteTextFile(const std::filesystem::path& file, std::string_view text) {
    return engine::Files::ReplaceAtomically(
        file, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

}  // namespace game
