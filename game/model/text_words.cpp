#include "game/model/text_words.h"

#include <charconv>

namespace game {
namespace {
bool Blank(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

template <class Number>
bool ReadWhole(std::string_view word, Number& out) {
    if (word.empty()) return false;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
    return ec == std::errc() && end == word.data() + word.size();
}
}  // namespace

std::string_view NextWord(std::string_view text, size_t& at) {
    while (at < text.size() && Blank(text[at])) ++at;
    const size_t start = at;
    while (at < text.size() && !Blank(text[at])) ++at;
    return text.substr(start, at - start);
}

bool ReadInt(std::string_view word, int32_t& out) {
    return ReadWhole(word, out);
}

bool ReadFloat(std::string_view word, float& out) {
    return ReadWhole(word, out);
}

}  // namespace game
