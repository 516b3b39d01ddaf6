/*
 * Writes a float as text, ending the string at result.ptr because std::to_chars adds no
 * terminator.
 */
#include "game/combat/health_enemy.h"

#include <charconv>

namespace game {

std::string HealthEnemy::Text(float value) {
    char buf[32];
    const auto result = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, result.ptr);
}

}  // namespace game
