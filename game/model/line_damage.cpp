/*
 * Turns a damage record into text and back, and checks a record against the purchases a restore
 * brought back. Reading goes from the file through ParseLineDamage, which judges only the form of
 * the text. Whether the numbers belong to the restored game is a separate question for
 * LineDamageMismatch, so a record that parses still has to pass it before use.
 */
#include "game/model/line_damage.h"

#include <charconv>
#include <algorithm>
#include <cmath>
#include <set>

#include "game/model/text_words.h"

namespace game {
namespace {

constexpr std::string_view kHeader = "holdline damage 1";

std::string Shortest(float value) {
    char buffer[32];
    // The shortest form of a float has at most nine digits plus sign, point and exponent, so 32
    // characters always hold it and the error code needs no look.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

bool ReadDamage(std::string_view word, float& out) {
    // The text can spell numbers that are no damage, so infinities, NaN and negatives are refused
    // here for the total, the damage and the buff alike.
    return ReadFloat(word, out) && std::isfinite(out) && out >= 0;
}

}  // namespace

std::string LineDamageText(const LineDamage& damage) {
    std::string out(kHeader);
    out += "\ntotal " + Shortest(damage.total) + "\n";
    for (const CardDamage& c : damage.cards)
        out += std::to_string(c.character) + " " + std::to_string(c.purchases) + " " + Shortest(c.damage) + " " +
               Shortest(c.buff) + "\n";
    return out;
}

std::optional<LineDamage> ParseLineDamage(std::string_view text) {
    // The header must end its line, so "holdline damage 12" is refused. The size is compared first
    // because the index after it needs a character there.
    if (!text.starts_with(kHeader) || text.size() == kHeader.size() ||
        (text[kHeader.size()] != '\n' && text[kHeader.size()] != '\r'))
        return std::nullopt;
    size_t at = kHeader.size();
    LineDamage damage;
    if (NextWord(text, at) != "total" || !ReadDamage(NextWord(text, at), damage.total)) return std::nullopt;
    for (std::string_view word = NextWord(text, at); !word.empty(); word = NextWord(text, at)) {
        CardDamage card;
        // The words are taken in order through the shared `at`, so a card is the next four words.
        // A record cut short fails on its missing word, and the whole text is refused, not just
        // that card.
        if (!ReadInt(word, card.character) || !ReadInt(NextWord(text, at), card.purchases) || card.purchases < 0 ||
            !ReadDamage(NextWord(text, at), card.damage) || !ReadDamage(NextWord(text, at), card.buff))
            return std::nullopt;
        damage.cards.push_back(card);
    }
    return damage;
}

std::string LineDamageMismatch(const LineDamage& damage, const std::vector<std::pair<int32_t, int32_t>>& restored) {
    std::set<int32_t> kept;
    for (const CardDamage& c : damage.cards) {
        // The set catches a repeated character here and tells the last loop which ones were kept.
        if (!kept.insert(c.character).second) return "character " + std::to_string(c.character) + " is listed twice";
        const auto on_panel = std::find_if(restored.begin(), restored.end(),
                                           [&c](const auto& r) { return r.first == c.character; });
        if (on_panel == restored.end()) return "character " + std::to_string(c.character) + " is not on the panel";
        if (on_panel->second != c.purchases)
            return "character " + std::to_string(c.character) + " was kept with " + std::to_string(c.purchases) +
                   " purchases, the save has " + std::to_string(on_panel->second);
    }
    // The other direction: a character with 0 purchases may be absent from the record, one with 1
    // or more may not.
    for (const auto& [character, purchases] : restored)
        if (purchases > 0 && !kept.contains(character))
            return "character " + std::to_string(character) + " is bought but not kept";
    return {};
}

std::optional<LineDamage> ReadLineDamage(const std::filesystem::path& file, std::string& error) {
    const std::optional<std::string> text = ReadTextFile(file, kMaxLineDamageBytes, error);
    if (!text) return std::nullopt;
    std::optional<LineDamage> damage = ParseLineDamage(*text);
    if (!damage) error = "not a damage record";
    return damage;
}

std::string WriteLineDamage(const std::filesystem::path& file, const LineDamage& damage) {
    return WriteTextFile(file, LineDamageText(damage));
}

}  // namespace game
