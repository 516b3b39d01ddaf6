#pragma once
// What each character's damage and the damage total were at the save, kept beside the save file. A
// buff raises the damage of the characters it reaches, and their later purchases multiply that share
// too, so the damage depends on the order of every purchase ever made; the save (whose format others
// read) keeps only how often each character was bought. A short text file:
//
//   holdline damage 1
//   total 52361.5                 the damage total
//   0 57 31250.25 0               character (button) number, purchases, damage, buff it gives
//   4 3 47000 4700
//
// A return replays the purchases and then gives every listed character its damage back; a file that
// is missing, malformed or does not fit the restored purchases is passed over, and the damage is
// what the replayed purchases give.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

inline constexpr const char* kLineDamageFileName = "damage.txt";
inline constexpr size_t kMaxLineDamageBytes = 16384;

struct CardDamage {
    int32_t character = 0;
    int32_t purchases = 0;
    float damage = 0;
    float buff = 0;  // what the character's own buff gives the others (0 for a character that buffs none)
    friend bool operator==(const CardDamage&, const CardDamage&) = default;
};

struct LineDamage {
    float total = 0;
    std::vector<CardDamage> cards;
    friend bool operator==(const LineDamage&, const LineDamage&) = default;
};

// Floats in their shortest text that reads back bit for bit.
std::string LineDamageText(const LineDamage& damage);
// Nothing for a text that is not one (no header, numbers that do not read, a damage that is negative
// or not finite, junk after the numbers).
std::optional<LineDamage> ParseLineDamage(std::string_view text);

// Empty when the kept damage belongs to the purchases restored: `restored` holds (character,
// purchases) for every character on the panel; each kept character must be among them with the same
// purchases, listed once, and every bought one must be kept. Otherwise why not, for the log.
std::string LineDamageMismatch(const LineDamage& damage, const std::vector<std::pair<int32_t, int32_t>>& restored);

// The file beside the save. Reading: nothing (with the reason) when missing, not a regular file,
// too large or malformed. Writing: replaced atomically; empty on success, else why it failed.
std::optional<LineDamage> ReadLineDamage(const std::filesystem::path& file, std::string& error);
std::string WriteLineDamage(const std::filesystem::path& file, const LineDamage& damage);

}  // namespace game
