#include "game/model/float_text.h"

#include <charconv>
#include <cmath>

namespace game {

std::string FloatText(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

float TruncatedTo(float value, int32_t decimals) {
    const float scale = std::pow(10.0f, static_cast<float>(decimals));
    // Cut in floating point: damage outgrows the 32-bit integers long before it outgrows a float.
    return std::trunc(value * scale) / scale;
}

}  // namespace game
