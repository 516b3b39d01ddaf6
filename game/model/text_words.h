#pragma once
// Reading and writing the small text files kept beside the save: words separated by blanks and line
// breaks, and numbers that must be the whole word.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace game {

// The next word of `text` from `at` (moved past it); empty at the end.
std::string_view NextWord(std::string_view text, size_t& at);
bool ReadInt(std::string_view word, int32_t& out);
// A float written by std::to_chars reads back bit for bit.
bool ReadFloat(std::string_view word, float& out);

// The whole file, or nothing (with the reason) when missing, not a regular file or over `limit` bytes.
std::optional<std::string> ReadTextFile(const std::filesystem::path& file, size_t limit, std::string& error);
// Replaced atomically; empty on success, else why it failed.
std::string WriteTextFile(const std::filesystem::path& file, std::string_view text);

}  // namespace game
